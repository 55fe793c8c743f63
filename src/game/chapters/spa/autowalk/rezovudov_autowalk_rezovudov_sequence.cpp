/*
 * Counts repetitions from the heights of the player's data hands while a coroutine talks the
 * player through the exercise. Grab and release events keep the entries in WeightLiftingHands, and
 * the coroutine compares them with the hands' heights each frame while it is counting. Each
 * repetition raises numReps, which sets off the barks and ends the counting at its target.
 * PlayerLeft only sets flags, which the coroutine notices at its next test. The hands are
 * subscribed to before the body starts; cleanup undoes that and reports to the sequence manager.
 */
#include "game/chapters/spa/autowalk/rezovudov_autowalk_rezovudov_sequence.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_sequence_manager.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/vp_input.h"

namespace vp {

namespace {

constexpr float kRepPulse = 5.0f;  // haptic strength

Ref<VPPlayer> Player() { return VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr; }

}  // namespace

VP_DESCRIBE(RezovudovAutowalkRezovudovSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(DG_MyRoomIntro, DG_PickUpWeightsReminder, DG_PlayerPicksUpWeights, DG_PlayerLeft,
            DG_Beautiful, BC_WeightLiftingBarks, CB_RezovudovLiftingDialogue, RepSound,
            LeaveTrigger, Rezovudov, rezovudovAnimator, _weightLiftingDist);
  VP_OPERATIONS(StartSequenceTriggerHit, PlayerLeft);
  VP_READOUT("numReps", self.numReps);
  VP_READOUT("checkforReps", self.checkforReps);
}

void RezovudovAutowalkRezovudovSequence::StartSequenceTriggerHit() {
  // A start that the stage refuses spends nothing: walking in again must still begin the lifting.
  if (startSequenceTriggerHit) return;
  startSequenceTriggerHit = TryStartSequence(false);
}

// Clearing checkforReps ends the counting loop; playerForceLeave ends the wait for a grab and
// leads the body to the parting line. Neither cuts short a line the body is already waiting on.
void RezovudovAutowalkRezovudovSequence::PlayerLeft() {
  checkforReps = false;
  playerForceLeave = true;
}

Ref<VPScriptedSequence> RezovudovAutowalkRezovudovSequence::ExecuteSequenceStart() {
  // One bark instance serves the whole run, so DidRep asks the same one each time.
  if (BC_WeightLiftingBarks) bcRepsInstance = BC_WeightLiftingBarks->MakeInstance();
  SetDataHandsSubscribed(true);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Does nothing when the state is already as asked, so the handlers are not added twice and cleanup
// may call it even if nothing was subscribed. Without a player the flag keeps its value.
void RezovudovAutowalkRezovudovSequence::SetDataHandsSubscribed(bool subscribed) {
  const Ref<VPPlayer> player = Player();
  if (!player || subscribed == subscribedToHands) return;
  using Self = RezovudovAutowalkRezovudovSequence;
  if (subscribed) {
    player->OnAnyDataHandGrab.Add(*this, &Self::DataHandStartedGrabbing);
    player->OnAnyDataHandRelease.Add(*this, &Self::DataHandStopGrabbing);
  } else {
    player->OnAnyDataHandGrab.Remove(*this, &Self::DataHandStartedGrabbing);
    player->OnAnyDataHandRelease.Remove(*this, &Self::DataHandStopGrabbing);
  }
  subscribedToHands = subscribed;
}

// --- Counting ---

void RezovudovAutowalkRezovudovSequence::DataHandStartedGrabbing(IGrabber& grabber,
                                                                 Ref<VPObject> object) {
  if (!object) return;
  const Vec3 start = object->GetTransform()->GetPosition();
  // With the object at 1.0 m when grabbed and a distance of 0.2, the first goal is 1.2 m.
  WeightLiftingHands.push_back(
      {&grabber, start, start + Vec3::Up() * _weightLiftingDist, /*goingUp=*/true});
}

void RezovudovAutowalkRezovudovSequence::DataHandStopGrabbing(IGrabber& grabber,
                                                              Ref<VPObject> /*object*/) {
  // Runs backwards so that erasing an entry does not shift the ones still to be visited.
  for (size_t i = WeightLiftingHands.size(); i-- > 0;) {
    if (WeightLiftingHands[i].grabber.Get() == &grabber) {
      WeightLiftingHands.erase(WeightLiftingHands.begin() + static_cast<ptrdiff_t>(i));
    }
  }
}

// With d = 0.2 and a goal of 1.2, a hand at 1.21 scores a repetition and the goal drops to 1.0;
// once the hand is below 1.0 the goal is 1.2 again. Only the way up scores, but both turns pulse
// the hand.
void RezovudovAutowalkRezovudovSequence::CheckForRep() {
  const float d = _weightLiftingDist;
  for (DataHandWeightLifter& lifter : WeightLiftingHands) {
    if (!lifter.grabber) continue;
    const float y = lifter.grabber->GetGrabAnchor().position.y;
    if (lifter.goingUp) {
      if (y > lifter.goalPos.y) {
        DidRep(lifter);
        lifter.goingUp = false;
        lifter.goalPos.y -= d;
        Pulse(*lifter.grabber);
      } else if (y < lifter.goalPos.y - d) {
        // Sunk below where it started: a repetition counts from the lowest point.
        lifter.goalPos.y = y + d;
      }
    } else {
      if (y < lifter.goalPos.y) {
        lifter.goingUp = true;
        lifter.goalPos.y += d;
        Pulse(*lifter.grabber);
      } else if (y > lifter.goalPos.y + d) {
        // The way down is likewise measured from the highest point: with the goal at 1.0, a hand
        // that carries on up to 1.5 moves it to 1.3.
        lifter.goalPos.y = y - d;
      }
    }
  }
}

void RezovudovAutowalkRezovudovSequence::Pulse(const IGrabber& grabber) const {
  const VPInput::Hand hand =
      grabber.GetHandSide() == VPInput::Hand::right ? VPInput::Hand::right : VPInput::Hand::left;
  VPInput::TriggerHaptic(kRepPulse, hand, HapticsPriority::BackgroundAdd);
}

void RezovudovAutowalkRezovudovSequence::DidRep(const DataHandWeightLifter& lifter) {
  const VPTransform anchor = lifter.grabber->GetGrabAnchor();
  VPParticleManager::PlayParticle(this, ParticleTypes::Poof, anchor.position, Quat::Identity(),
                                  VPSpaces::MechInterior);
  if (RepSound) {
    const Ref<VPObject> held = lifter.grabber->GetGrabbedObject();
    if (held) RepSound->PlayEvent(held->GetTransform());
  }
  ++numReps;
  // Only multiples of five go on: repetition 5 asks for a bark, 6 returns here, and 60 stops the
  // conversation instead of barking.
  if (numReps <= 0 || numReps % kRepsPerBark != 0) return;
  if (numReps >= kRepsForSatisfaction) {
    if (rezovudovCB) rezovudovCB->Stop();
  } else if (bcRepsInstance) {
    currentInterrupt = bcRepsInstance->TryInterrupt();
  }
}

// Asks the hands themselves and not WeightLiftingHands, so an object held since before the
// subscription also ends the wait.
bool RezovudovAutowalkRezovudovSequence::CheckForGrab() const {
  const Ref<VPPlayer> player = Player();
  if (!player) return false;
  return std::ranges::any_of(player->AllDataHands, [](const Ref<IGrabber>& hand) {
    return hand && hand->GetGrabbedObject();
  });
}

// --- The body ---

void RezovudovAutowalkRezovudovSequence::SetRezovudovTrigger(std::string_view trigger) const {
  if (rezovudovAnimator) rezovudovAnimator->SetTrigger(trigger);
}

RoutineHandle RezovudovAutowalkRezovudovSequence::Say(Ref<VPDialogueData> line,
                                                      bool clearQueue) const {
  if (!Rezovudov || !Rezovudov->dialogueSource || !line) return {};
  return Rezovudov->dialogueSource->PlayAndAwaitDialogue(std::move(line), clearQueue);
}

void RezovudovAutowalkRezovudovSequence::StopLiftingTalk() const {
  if (rezovudovCB && rezovudovCB->IsActive()) rezovudovCB->Stop();
}

Routine RezovudovAutowalkRezovudovSequence::SequenceBody() {
  if (LeaveTrigger) LeaveTrigger->SetActive(true);
  SetRezovudovTrigger("PlayLoopingFlourish_6");
  playerHead = VPSpatialTarget(VPCameraAccess::Get().GetDataBodyHeadTransform());
  if (Rezovudov && Rezovudov->locomotion && Rezovudov->locomotion->GetLookAt()) {
    Rezovudov->locomotion->GetLookAt()->SetTarget(playerHead);
  }
  co_yield Say(DG_MyRoomIntro);

  if (!playerForceLeave) {
    float waited = 0.0f;
    while (!CheckForGrab() && !playerForceLeave) {
      // Only frames spent in this loop add up, not the time the reminder takes. The reminder plays
      // at most once; after it the loop waits without limit for a grab or a departure.
      waited += Time::Delta();
      if (waited >= TIME_WAIT_PLAYER_GRAB && !playedPickUpReminder) {
        co_yield Say(DG_PickUpWeightsReminder);
        playedPickUpReminder = true;
      }
      co_yield Wait::NextFrame();
    }
  }

  if (!playerForceLeave) {
    // Set before the line is spoken because PlayerLeft may clear it meanwhile; setting it
    // afterwards would undo that and let the counting start.
    checkforReps = true;
    co_yield Say(DG_PlayerPicksUpWeights);
    if (CB_RezovudovLiftingDialogue) rezovudovCB = CB_RezovudovLiftingDialogue->Play(this);
    while (numReps < kRepsForSatisfaction && checkforReps) {
      CheckForRep();
      co_yield Wait::NextFrame();
    }
    SetRezovudovTrigger("ExitLoopingFlourish");
    if (currentInterrupt && currentInterrupt->IsPlaying()) co_yield Wait::NextFrame();
    StopLiftingTalk();
    // Two hands that pass the last repetition together go beyond it: they still count as done.
    if (numReps >= kRepsForSatisfaction) co_yield Say(DG_Beautiful, true);
  }

  // Tested on its own and not as an else, since the player may leave at any point above, even
  // during the closing line.
  if (playerForceLeave) {
    StopLiftingTalk();
    SetRezovudovTrigger("ExitLoopingFlourish");
    co_yield Say(DG_PlayerLeft, true);
  }
}

void RezovudovAutowalkRezovudovSequence::CleanUpSequence() {
  // Reports without looking at how many repetitions were done. If the sidebar is already over,
  // this call also starts the meeting.
  if (const Ref<RezovudovAutowalkSequenceManager> manager =
          RezovudovAutowalkSequenceManager::Instance()) {
    manager->CompleteRezovudovRoomSequence();
  }
  SetDataHandsSubscribed(false);
  SetRezovudovTrigger("ExitLoopingFlourish");
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
