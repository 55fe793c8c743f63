/*
 * Runs a search-and-collect quest step, plus a small side sequence that barks when the player
 * comes back too early. Arming switches on the triggers, whose callbacks mostly just set flags;
 * SequenceBody polls those flags through three waits: Melba found, Melba collected, graveyard
 * left. Area talks run in a separate routine that shares _activeConversation with the body, so
 * either can cut off the other's speech. Collecting starts further routines for the heart, the
 * pieces and the messages, which run beside the body. A dialogue cue separately makes a rat appear
 * in a vent and speak.
 */
#include "game/chapters/redlight/citizens/zor_gazebo.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/redlight/citizens/zor_questline.h"
#include "game/characters/minor/patrol_and_remains.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/transform_helpers.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_nearby_and_looking_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(ZorSequnece_ReturnWithoutMelba, VPSequenceBigCoroutine) {
  VP_FIELDS(_returnWithoutMelbaBark, _startTrigger);
  VP_READOUT("isActive", self.IsArmed());
}

VP_DESCRIBE(ZorSequence_Gazebo, BaseRLDQuestSequenceBase) {
  VP_FIELDS(_melbaDeadNPC, _graveyardParent, _returnWithoutMelbaSequence, _nearGraveyardTrigger,
            _nearGazeboTrigger, _leaveGraveyardTrigger, _nearMelbaTrigger, _enterAreaConvo1,
            _enterAreaConvo2, _foundMelbaConversation, _findMelbaHurryUps, _collectMelbaHurryUps);
  VP_FIELDS(_leaveGraveyardHurryUps, _leavingAreaBarks, _zozivoSuckGooBarks, collectedSfx,
            collectedParticle, melbaLight, heartPos, completeHeart, zorMsgGotMelba,
            zorOfficiaGotMelba);
  VP_OPERATIONS(OnLookingAtMelbaTrigger, CollectMelba, ZozivoStartsBark);
  VP_READOUT("foundMelba", self.HasFoundMelba());
  VP_READOUT("hasCollectedMelba", self.HasCollectedMelba());
}

namespace {

using Tasks = AllTaksEnum;
using Steps = ZorQuestline::Steps;

const VPCustomDialogueActionHandle cda_ZozivoInterrupt("GAZEBO_ZozivoInterrupt",
                                                       "Zozivo Bark/Interrupt From Vent");

constexpr float kBetweenAreaTalks = 10.0f;  // seconds
constexpr float kHeartLook = 0.1f;          // seconds
constexpr float kLightGrow = 3.0f;          // seconds
constexpr float kLightRangePerT = 2.0f;     // metres
constexpr float kHeldPieceWait = 1.3f;      // seconds before a held piece is let go
constexpr float kHeldFlight = 0.5f;
constexpr float kFreeFlight = 2.0f;
constexpr float kAtHeart = 2.0f;
constexpr float kPieceAboveEye = 3.0f;     // metres
constexpr float kMessageSpacing = 5.0f;    // seconds
constexpr float kZozivoAppearWait = 1.0f;  // seconds

// Falls back to the world origin when there is no mech or eye, so callers get a usable point
// without a check, but one that may lie far from the player.
Vec3 MechEye() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->eyeCenter ? mech->eyeCenter->GetPosition() : Vec3::Zero();
}

// Without a notification system the message is dropped, not queued.
void PostFromZor(const std::string& text) {
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(text, Notification::Avatar::Zor, false);
  }
}

}  // namespace

// --- Coming back without Melba ---

void ZorSequnece_ReturnWithoutMelba::WhenWoken() {
  // The gazebo step may already have armed this sequence before it wakes; without the check,
  // waking would disarm it again.
  if (!_isActive) SetActive(false);
}

// Without a trigger only the flag is recorded. Otherwise the old handler is removed first, so
// arming twice still leaves one handler and one call per entry.
void ZorSequnece_ReturnWithoutMelba::SetActive(bool isActive) {
  _isActive = isActive;
  if (!_startTrigger) return;
  _startTrigger->GetSceneObject()->SetActive(isActive);
  _startTrigger->OnPlayerEnter.RemoveAll(*this);
  if (!isActive) return;
  // The cooldown starts at arming, so the first bark has to wait for it as well.
  _lastCooldownTime = VPTimeInfo::Now();
  _startTrigger->OnPlayerEnter.Add(*this, &ZorSequnece_ReturnWithoutMelba::OnEnterStartTrigger);
}

void ZorSequnece_ReturnWithoutMelba::OnEnterStartTrigger() {
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) stage->TryStartSequence(this);
}

// With a cooldown of 20 and a last time of 100, a try at 119 is refused and one at 120 goes on to
// the base check.
bool ZorSequnece_ReturnWithoutMelba::ArePrerequisitesMet() {
  if (VPTimeInfo::Now() - _lastCooldownTime < _cooldownTime) return false;
  return VPSequenceBigCoroutine::ArePrerequisitesMet();
}

Routine ZorSequnece_ReturnWithoutMelba::SequenceBody() {
  // The bark instance is made on the first run and kept for later ones.
  if (!bark && _returnWithoutMelbaBark) bark = _returnWithoutMelbaBark->MakeInstance();
  const InterruptDataPtr said = bark ? bark->TryInterrupt(false, true) : nullptr;
  // The cooldown restarts when the bark begins, so the bark's own length counts towards it. It
  // restarts even if nothing could be said, in which case the wait below ends at once.
  _lastCooldownTime = VPTimeInfo::Now();
  while (said && said->IsPlaying()) co_yield Wait::NextFrame();
}

// --- Arming ---

void ZorSequence_Gazebo::OnSetActive() {
  if (_melbaDeadNPC) _melbaDeadNPC->GetSceneObject()->SetActive(true);
  if (_returnWithoutMelbaSequence) _returnWithoutMelbaSequence->SetActive(true);
  if (_melbaDeadNPC) {
    // Grabbing and vacuuming both lead to CollectMelba, which ignores the second of the two.
    // AddUnique keeps repeated arming from stacking handlers.
    _melbaDeadNPC->OnHasBeenGrabbed.AddUnique(*this, &ZorSequence_Gazebo::CollectMelba);
    _melbaDeadNPC->OnHasBeenVac.AddUnique(*this, &ZorSequence_Gazebo::CollectMelba);
  }
  if (_graveyardParent) _graveyardParent->SetActive(true);
  SetupTriggers();
  SetupZozivo();
}

// The grab and vacuum handlers are not removed here; CleanUpSequence does that.
void ZorSequence_Gazebo::OnSetInactive() {
  if (_melbaDeadNPC) _melbaDeadNPC->GetSceneObject()->SetActive(false);
  ClearTriggers();
}

void ZorSequence_Gazebo::WhenDisabled() {
  // The handlers are detached before the base class does its part, so a trigger no longer calls
  // into a disabled component.
  ClearTriggers();
  BaseRLDQuestSequence<ZorQuestline>::WhenDisabled();
}

// Any trigger may be left unset. ClearTriggers mirrors this method, so a trigger added here needs
// its matching removal there, or it keeps calling after the step ends.
void ZorSequence_Gazebo::SetupTriggers() {
  if (_nearGraveyardTrigger) {
    _nearGraveyardTrigger->GetSceneObject()->SetActive(true);
    _nearGraveyardTrigger->OnPlayerEnter.AddUnique(*this, &ZorSequence_Gazebo::OnNearGraveyard);
  }
  if (_nearGazeboTrigger) {
    _nearGazeboTrigger->GetSceneObject()->SetActive(true);
    _nearGazeboTrigger->OnPlayerEnter.AddUnique(*this, &ZorSequence_Gazebo::OnNearGazebo);
  }
  if (_nearMelbaTrigger) {
    _nearMelbaTrigger->GetSceneObject()->SetActive(true);
    _nearMelbaTrigger->GetOnMechNearbyAndLooking().AddUnique(
        *this, &ZorSequence_Gazebo::OnLookingAtMelbaTrigger);
  }
  if (_leaveGraveyardTrigger) {
    _leaveGraveyardTrigger->GetSceneObject()->SetActive(true);
    _leaveGraveyardTrigger->OnPlayerEnter.AddUnique(*this, &ZorSequence_Gazebo::OnLeaveGraveyard);
  }
}

void ZorSequence_Gazebo::ClearTriggers() {
  if (_nearGraveyardTrigger) {
    _nearGraveyardTrigger->GetSceneObject()->SetActive(false);
    _nearGraveyardTrigger->OnPlayerEnter.Remove(*this, &ZorSequence_Gazebo::OnNearGraveyard);
  }
  if (_nearGazeboTrigger) {
    _nearGazeboTrigger->GetSceneObject()->SetActive(false);
    _nearGazeboTrigger->OnPlayerEnter.Remove(*this, &ZorSequence_Gazebo::OnNearGazebo);
  }
  if (_nearMelbaTrigger) {
    _nearMelbaTrigger->GetSceneObject()->SetActive(false);
    _nearMelbaTrigger->GetOnMechNearbyAndLooking().Remove(
        *this, &ZorSequence_Gazebo::OnLookingAtMelbaTrigger);
  }
  if (_leaveGraveyardTrigger) {
    _leaveGraveyardTrigger->GetSceneObject()->SetActive(false);
    _leaveGraveyardTrigger->OnPlayerEnter.Remove(*this, &ZorSequence_Gazebo::OnLeaveGraveyard);
  }
}

void ZorSequence_Gazebo::SetupZozivo() {
  dgSubscriptions.AddGlobalSubscription(cda_ZozivoInterrupt, false,
                                        [this](const auto&) { ZozivoStartsBark(); });
  _roroRat = RoroRat::TakeToHangoutVents(_hangoutVents);
}

// Once Melba is found the sequence can no longer be started; a body that is already running is not
// affected by this check.
bool ZorSequence_Gazebo::ArePrerequisitesMet() {
  return !_foundMelba && BaseRLDQuestSequence<ZorQuestline>::ArePrerequisitesMet();
}

// --- The triggers ---

void ZorSequence_Gazebo::OnNearGraveyard() {
  // SequenceBody sets _hasStarted, not this handler, so an entry that failed to start the sequence
  // can be tried again at the next one.
  if (!_hasStarted) OnStartTrigger();
}

void ZorSequence_Gazebo::OnNearGazebo() {
  // The handle blocks a second copy of the routine. CancelAreaConversations clears it, so a player
  // who left after the first talk can come back and still hear the second.
  if (_foundMelba || (_hasHeardConvo1 && _hasHeardConvo2) || _introConvoRoutine) return;
  _introConvoRoutine = GlobalCoroutineContainer::AddThread(C_AreaConversations(), this);
}

// Leaving without having found Melba triggers a bark; leaving afterwards sets the flag that ends
// the body's last wait. The cancel also cuts short the found-Melba talk, since that is held in
// _activeConversation too.
void ZorSequence_Gazebo::OnLeaveGraveyard() {
  CancelAreaConversations();
  if (!_foundMelba) {
    if (_leavingAreaBarks) _leavingAreaBarks->TryInterrupt(false);
  } else {
    _leavingGraveyardFlag = true;
  }
}

void ZorSequence_Gazebo::OnAbort() { CancelAreaConversations(); }

// Both the routine and the talk have to be stopped. Stopping the talk alone would look to the
// routine like a normal end, and it would go on to the pause and the second talk.
void ZorSequence_Gazebo::CancelAreaConversations() {
  _introConvoRoutine.StopIfActive();
  _introConvoRoutine = {};
  if (_activeConversation && _activeConversation->IsPlaying()) _activeConversation->Stop();
}

Routine ZorSequence_Gazebo::C_AreaConversations() {
  // Lets the find hurry-ups in SequenceBody begin; before this the player has not reached the
  // gazebo and is not nagged.
  _startedConvosFlag = true;
  if (_foundMelba) co_return;
  if (!_hasHeardConvo1) {
    // Marked as heard before it plays, so a talk that is cut off is not repeated. On a return
    // visit the routine goes straight to the ten-second pause and then to the second talk.
    _hasHeardConvo1 = true;
    if (_enterAreaConvo1) {
      _activeConversation = _enterAreaConvo1->Play(this);
      while (_activeConversation->IsPlaying()) co_yield Wait::NextFrame();
    }
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBetweenAreaTalks, this);
  // Melba may have been found during the pause, so the check from the start is made again.
  if (_foundMelba || _hasHeardConvo2) co_return;
  _hasHeardConvo2 = true;
  if (_enterAreaConvo2) {
    _activeConversation = _enterAreaConvo2->Play(this);
    while (_activeConversation->IsPlaying()) co_yield Wait::NextFrame();
  }
}

// --- The rescue ---

Routine ZorSequence_Gazebo::SequenceBody() {
  _hasStarted = true;
  findHurryUp = _findMelbaHurryUps ? _findMelbaHurryUps->MakeInstance() : nullptr;
  while (!_foundMelba) {
    // The hurry-ups tick while no talk is playing, which includes the pause between the two area
    // talks. If no area talk was ever played, _activeConversation is empty and they stay silent.
    if (findHurryUp && _startedConvosFlag && _activeConversation &&
        !_activeConversation->IsPlaying()) {
      findHurryUp->Tick(Time::Delta());
    }
    co_yield Wait::NextFrame();
  }
  // Area talks and a running hurry-up are silenced first, so that they do not speak over the
  // found-Melba conversation.
  CancelAreaConversations();
  if (findHurryUp && findHurryUp->activeInterrupt) findHurryUp->activeInterrupt->Stop();
  if (_activeConversation && _activeConversation->IsPlaying()) _activeConversation->Stop();
  if (_foundMelbaConversation) {
    _activeConversation = _foundMelbaConversation->Play(this);
    while (_activeConversation->IsPlaying()) co_yield Wait::NextFrame();
  }

  collectHurryUp = _collectMelbaHurryUps ? _collectMelbaHurryUps->MakeInstance() : nullptr;
  // The flag may already be set if Melba was collected during the conversation; the loop is then
  // skipped and no collect hurry-up ticks.
  while (!_hasCollectedMelba) {
    if (collectHurryUp) collectHurryUp->Tick(Time::Delta());
    co_yield Wait::NextFrame();
  }
  leaveHurryUp = _leaveGraveyardHurryUps ? _leaveGraveyardHurryUps->MakeInstance() : nullptr;
  // OnLeaveGraveyard sets this flag once Melba is found, so leaving before the collecting is done
  // also counts and this wait then ends at once.
  while (!_leavingGraveyardFlag) {
    if (leaveHurryUp) leaveHurryUp->Tick(Time::Delta());
    co_yield Wait::NextFrame();
  }
}

void ZorSequence_Gazebo::OnLookingAtMelbaTrigger() {
  if (_foundMelba) return;
  // Set before the calls below, so that if one of them leads back here, the second call returns at
  // the top.
  _foundMelba = true;
  Questboard::SetFlag(ZorQuestDiagram::FoundMelba);
  // The questline step completes when Melba is seen, not when she is collected; the body carries
  // on with the collecting afterwards.
  if (const Ref<ZorQuestline> questline = GetQuestline()) questline->SetStepComplete(Steps::Gazebo);
  if (_returnWithoutMelbaSequence) _returnWithoutMelbaSequence->SetActive(false);
}

void ZorSequence_Gazebo::CollectMelba() {
  // Melba can be grabbed without the look trigger having fired. Treating that as finding her first
  // keeps the order found, then collected, and releases the body's first wait.
  if (!_foundMelba) OnLookingAtMelbaTrigger();
  if (_hasCollectedMelba) return;
  _hasCollectedMelba = true;
  GlobalCoroutineContainer::AddThread(C_Heart(), this);
  if (_melbaDeadNPC) {
    const std::vector<Ref<VPObject>>& pieces = _melbaDeadNPC->GetPieces();
    // Pieces and places are paired by index. With five pieces and three places, pieces 0 to 2 fly
    // and 3 and 4 stay put; spare places are simply not used.
    if (heartPos.size() < pieces.size()) {
      Log::Warning("{}: heartPos has {} places for Melba's {} pieces; the rest stay where they are",
                   GetSceneObject()->GetPath(), heartPos.size(), pieces.size());
    }
    for (size_t i = 0; i < pieces.size() && i < heartPos.size(); ++i) {
      if (pieces[i] && heartPos[i]) {
        GlobalCoroutineContainer::AddThread(C_Piece(pieces[i], heartPos[i]), this);
      }
    }
  }
  // This message goes out at once and the list follows at five-second steps: with two entries they
  // arrive 5 and 10 seconds later.
  PostFromZor(zorMsgGotMelba);
  GlobalCoroutineContainer::AddThread(C_MessageChain(0), this);
}

Routine ZorSequence_Gazebo::C_Heart() {
  if (collectedParticle && completeHeart) {
    collectedParticle->GetTransform()->SetPosition(completeHeart->GetPosition());
  }
  // The tasks change over before the first tween, so the task list does not wait for the
  // animation.
  TaskSystem::TaskWasCompleted(Tasks::Zor_Find_Melba, Time::Now());
  TaskSystem::AddTask(Tasks::Zor_Bring_Melba_back_to_Zor, Time::Now(), TaskSystem::kAppend);
  if (collectedParticle && !collectedParticle->IsPlaying()) collectedParticle->Play();
  if (completeHeart) {
    const Ref<Transform> heart = completeHeart;
    // The tween's value is ignored; it serves to turn the heart towards the mech's eye again on
    // each update, following the mech for a tenth of a second.
    co_yield ZoExtensions::zoTween(
        this, [heart](float) { heart->SetRotation(ZoExtensions::GetLookAt(*heart, MechEye())); },
        kHeartLook);
  }
  if (melbaLight) {
    const Ref<Light> light = melbaLight;
    // The range is set from t alone, whatever it was before: t = 0.5 gives 1 metre and t = 1 gives
    // 2.
    co_yield ZoExtensions::zoTween(
        this, [light](float t) { light->range = kLightRangePerT * t; }, kLightGrow);
  }
}

// Flies one piece to its place in the heart, holds it there, then shrinks it away above the mech's
// eye. The parameters are taken by value so that the routine keeps its own references after
// CollectMelba has returned.
Routine ZorSequence_Gazebo::C_Piece(Ref<VPObject> piece, Ref<Transform> heart) {
  const Ref<Transform> transform = piece->GetTransform();
  const Vec3 startPos = transform->GetPosition();
  const Quat startRot = transform->GetRotation();
  const Vec3 heartPosition = heart->GetPosition();
  const Quat heartRotation = heart->GetRotation();
  // Fixed before the waits and flights, so the pieces head for where the mech stood at the start,
  // even if it has moved since.
  const Vec3 end = MechEye() + Vec3::Up() * kPieceAboveEye;
  piece->isConsumable = false;
  float flight = kFreeFlight;
  // A held piece waits 1.3 seconds, is dropped and flies for 0.5, arriving after 1.8 seconds. A
  // free one flies for 2 seconds, so both kinds reach the heart at nearly the same time.
  if (piece->isGrabbed) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHeldPieceWait, this);
    piece->DropMe();
    flight = kHeldFlight;
  }
  // A kinematic body is not moved by gravity or collisions, which would otherwise pull against the
  // positions set by the tween.
  if (piece->rb) piece->rb->SetKinematic(true);
  piece->isGrabbed = false;
  co_yield ZoExtensions::zoTween(
      this,
      [transform, startPos, startRot, heartPosition, heartRotation](float t) {
        transform->SetPosition(LerpUnclamped(startPos, heartPosition, t));
        transform->SetRotation(Slerp(startRot, heartRotation, t));
      },
      flight);
  // The two-second hold covers the small difference in arrival, so the heart is seen whole before
  // it breaks up.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAtHeart, this);
  const Vec3 from = transform->GetPosition();
  const Vec3 scale = transform->GetLocalScale();
  // The random length, from 0.2 to 1 second, makes the pieces vanish one after another instead of
  // all together.
  co_yield ZoExtensions::zoTween(
      this,
      [transform, from, end, scale](float t) {
        transform->SetPosition(LerpUnclamped(from, end, t));
        transform->SetLocalScale(LerpUnclamped(scale, Vec3::Zero(), t));
      },
      Random::Range(0.2f, 1.0f));
  if (collectedSfx) {
    collectedSfx->GetTransform()->SetPosition(end);
    collectedSfx->PlayOnSelf();
  }
  // The piece is left at zero scale, so switching the object on again would not be enough to make
  // it visible.
  piece->GetSceneObject()->SetActive(false);
  // The effect is shared by all the pieces, so the first one to finish stops it for the rest.
  if (collectedParticle && collectedParticle->IsPlaying()) collectedParticle->Stop();
}

// Posts one message and starts a new routine for the next, so the spacing comes before each
// message. The index is checked after the wait; an empty list therefore waits once and posts
// nothing.
Routine ZorSequence_Gazebo::C_MessageChain(int index) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kMessageSpacing, this);
  if (index < 0 || index >= static_cast<int>(zorOfficiaGotMelba.size())) co_return;
  PostFromZor(zorOfficiaGotMelba[static_cast<size_t>(index)]);
  GlobalCoroutineContainer::AddThread(C_MessageChain(index + 1), this);
}

// Removes the two handlers that OnSetActive added, so a later grab no longer reaches this
// sequence.
void ZorSequence_Gazebo::CleanUpSequence() {
  if (_melbaDeadNPC) {
    _melbaDeadNPC->OnHasBeenGrabbed.Remove(*this, &ZorSequence_Gazebo::CollectMelba);
    _melbaDeadNPC->OnHasBeenVac.Remove(*this, &ZorSequence_Gazebo::CollectMelba);
  }
  BaseRLDQuestSequence<ZorQuestline>::CleanUpSequence();
}

// --- Zozivo ---

void ZorSequence_Gazebo::ZozivoStartsBark() {
  GlobalCoroutineContainer::AddThread(C_Zozivo(), this);
}

Routine ZorSequence_Gazebo::C_Zozivo() {
  // The nearest vent is chosen anew for each cue. If none is found, the vent used last time serves
  // again; if there is none of those either, the rat does not appear.
  const Ref<RatVent> nearest = RoroRat::NearestToPlayerHead(_hangoutVents);
  if (nearest && _roroRat) {
    // The rat has to be out of sight before it appears elsewhere, so the hiding is awaited before
    // the vent is changed.
    co_yield _roroRat->TryToHide();
    _currentVent = nearest;
  }
  if (!_currentVent || !_roroRat) co_return;
  co_yield _roroRat->AppearInVent(_currentVent);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kZozivoAppearWait, this);
  // The instance is kept between cues and not made afresh each time.
  if (!_zozivoBarkInstance && _zozivoSuckGooBarks) {
    _zozivoBarkInstance = _zozivoSuckGooBarks->MakeInstance();
  }
  if (_zozivoBarkInstance) {
    const InterruptDataPtr said = _zozivoBarkInstance->TryInterrupt(false);
    while (said && said->IsPlaying()) co_yield Wait::NextFrame();
  }
  // Reached whether or not a bark was played; if none was, the rat hides again right after the
  // one-second wait.
  co_yield _roroRat->TryToHide();
}

}  // namespace vp
