/*
 * Takes the player from the limbo trigger to the next milestone. WhenEnabled starts C_Limbo, which
 * ticks the announcer's nag until the trigger handler sets playerInLimbo, then clears running
 * dialogue and sends Razoze to her spot. The handler also plays the ice-fly timeline, while
 * EveryFrame watches for Razoze's arrival. The ending is driven by outside calls:
 * AnimationComplete starts the headset's flight, and HeadsetComplete stops the timeline and loads.
 */
#include "game/chapters/plaza/aoa_new_sequence.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/base/log.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/apocalypse_timeline_controller.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/chapters/plaza/razoze_intro_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/vehicles/wearable/vp_headset.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

constexpr float kRazozeArrival = 0.5f;     // metres from her spot
constexpr float kTurnShare = 0.53f;        // of the first stage's length: the turn to the face
constexpr float kLastStageSeconds = 0.3f;  // the final approach
constexpr float kStepShare = 0.3f;         // of the way covered by the second and third stages
constexpr float kFirstStop = 1.0f;         // metres in front of the head
constexpr float kLastStop = 1.5f;          // metres in front of the head

void AbortIfPlaying(const Ref<VPScriptedSequence>& sequence) {
  if (sequence && sequence->playbackState == VPScriptedSequence::PlaybackState::Playing) {
    sequence->AbortSequence();
  }
}

Vec3 InFrontOfHead(float metres) {
  return VPHeadset::GetPlayerHeadPos() + VPHeadset::GetPlayerHeadForward() * metres;
}

}  // namespace

VP_DESCRIBE(AoANewSequence, Component) {
  VP_FIELDS(enterTrigger, hu_announcerLimbo, announcerNpc, loopingIntro, objectsToDeactivate,
            razoze, pos, completeRazoze, _controller, _abilities, iceFlyController,
            controllerTimeline, vpHeadset, timeBeforeAttach, loadMilestone, PlayerHasEntered);
  VP_OPERATIONS(PlayerIsInsideCheckLoopSpot, AnimationComplete, HeadsetComplete);
  VP_READOUT("playerInLimbo", self.playerInLimbo);
  VP_READOUT("animationContinue", self.animationContinue);
}

void AoANewSequence::WhenEnabled() {
  // The nag must exist before C_Limbo starts, since that routine ticks it while it waits.
  announcerNag = hu_announcerLimbo->MakeInstance();
  GlobalCoroutineContainer::AddThread(C_Limbo(), this);
  enterTrigger->OnPlayerEnter.AddUnique(*this, &AoANewSequence::OnPlayerEnterLimbo);
  if (loopingIntro) loopingIntro->PlayOnSelf();
  for (const Ref<SceneObject>& hidden : objectsToDeactivate) hidden->SetActive(false);
}

void AoANewSequence::WhenStarted() { iceFlyController->GetSceneObject()->SetActive(false); }

void AoANewSequence::EveryFrame() {
  // animationContinue doubles as a latch: once Razoze has come within 0.5 m the check stops, so
  // completeRazoze is hidden here once only.
  if (animationContinue || !razoze || !pos) return;
  if (Distance(razoze->GetTransform()->GetPosition(), pos->GetPosition()) < kRazozeArrival) {
    animationContinue = true;
    completeRazoze->SetActive(false);
  }
}

void AoANewSequence::OnPlayerEnterLimbo() {
  playerInLimbo = true;
  PlayerHasEntered.Raise();
  // WhenStarted switched this object off, so it goes on again before its timeline is run.
  iceFlyController->GetSceneObject()->SetActive(true);
  iceFlyController->RunTimeline();
  GlobalCoroutineContainer::AddThread(C_HideIceFlyWhenDone(), this);
}

Routine AoANewSequence::C_HideIceFlyWhenDone() {
  while (iceFlyController->IsPlaying()) co_yield Wait::NextFrame();
  iceFlyController->GetSceneObject()->SetActive(false);
}

Routine AoANewSequence::C_Limbo() {
  while (!playerInLimbo) {
    announcerNag->Tick(Time::Delta(), announcerNpc->dialogueSource);
    co_yield Wait::NextFrame();
  }
  // Tutorial talk is cut off at once, whereas Razoze's own line below may run to its next
  // interrupt point.
  if (const Ref<TutorialController> controller = TutorialController::instance) {
    controller->AbortAllSmallConvo();
    if (const Ref<NewRazozeConversationSequence> active = controller->currSmallConvoActive()) {
      active->AbortSequence();
    }
    AbortIfPlaying(controller->intro);
    AbortIfPlaying(controller->GetDating());
  }
  const Ref<VPDialogueSource> voice = razoze->dialogue;
  // Only a stop is requested here. The loop below holds the routine until it has taken effect, so
  // that Razoze does not change state and fly off in the middle of a phrase.
  if (voice->IsPlaying()) voice->StopCurrentAtNextInterruptPoint();
  while (voice->IsStopOrInterruptQueued()) co_yield Wait::NextFrame();
  razoze->SwitchState(Razoze::State::sequence);
  // From now on the timeline's loop signal raises its event instead of rewinding to the limbo
  // part.
  controllerTimeline->playerHasEntered = true;
  razoze->SetLookTarget(pos);
  razoze->GoToTransform(pos);
  Log::Info("Should be sending razoze position");
  _controller->SetRestrictions(_abilities);
  enterTrigger->OnPlayerEnter.Remove(*this, &AoANewSequence::OnPlayerEnterLimbo);
}

void AoANewSequence::PlayerIsInsideCheckLoopSpot() {
  if (loopingIntro) loopingIntro->Stop();
}

void AoANewSequence::AnimationComplete() {
  GlobalCoroutineContainer::AddThread(C_HeadsetFlight(timeBeforeAttach), this);
}

// Flies in three tweens, each starting where the one before left the headset. With a duration of 2
// s they take 2, 1.06 and 0.3 s, 3.36 s in all, and only then is the headset attached.
Routine AoANewSequence::C_HeadsetFlight(float duration) {
  VPHeadset::HeadsetAttachingToFace = true;
  const Ref<Transform> headset = vpHeadset->GetTransform();
  const Ref<VPObject> object = vpHeadset->GetBaseObjSafe();
  // The hand lets go first, then grabbing is barred and the body made kinematic, so that neither
  // the player nor physics moves the headset against the tweens.
  object->DropMe();
  object->ungrabbable = true;
  if (object->rb) object->rb->SetKinematic(true);
  const Vec3 start = headset->GetPosition();
  const Quat startRotation = headset->GetRotation();
  // Taken once, before the flight. The last stage looks at this fixed point, while the positions
  // in all three stages follow the live head.
  const Vec3 head = VPHeadset::GetPlayerHeadPos();

  co_yield zoTween(
      this,
      [headset, start](float t) {
        // The end point is worked out anew at each step, so the headset still arrives 1 m in front
        // of a player who walks or turns. The check covers a headset that is gone before the tween
        // ends.
        if (headset) headset->SetPosition(Slerp(start, InFrontOfHead(kFirstStop), t));
      },
      duration);

  const Vec3 turnFrom = headset->GetPosition();
  co_yield zoTween(
      this,
      [headset, turnFrom, startRotation](float t) {
        if (!headset) return;
        const Vec3 toHead = VPHeadset::GetPlayerHeadPos() - headset->GetPosition();
        headset->SetRotation(Slerp(startRotation, Quat::LookRotation(toHead), t));
        // The share rises from 0 to 0.3, so this stage closes at most 30% of the gap. If the point
        // in front of the head has shifted by 1 m since the first stage, the headset follows by
        // 0.3 m; if the head kept still, it only turns.
        const float share = kStepShare * Easing::easeInOutQuad(0.0f, 1.0f, t);
        headset->SetPosition(Lerp(turnFrom, InFrontOfHead(kFirstStop), share));
      },
      duration * kTurnShare);

  const Vec3 approachFrom = headset->GetPosition();
  co_yield zoTween(
      this,
      [headset, approachFrom, head](float t) {
        if (!headset) return;
        headset->LookAt(head);
        const float share = kStepShare * Easing::easeInOutQuad(0.0f, 1.0f, t);
        headset->SetPosition(Lerp(approachFrom, InFrontOfHead(kLastStop), share));
      },
      kLastStageSeconds);

  vpHeadset->AttachToFace(false);
}

void AoANewSequence::HeadsetComplete() {
  controllerTimeline->director->Stop();
  loadMilestone->LoadMilestone();
}

}  // namespace vp
