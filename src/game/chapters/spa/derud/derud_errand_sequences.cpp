/*
 * Plays Derud's locker story as coroutines that check flags once a frame; triggers such as
 * PlayerEnteredFunzone set the flags and the bodies move on when they see them. The two openings
 * share C_MeetDerud and the locker barks. The short one ends by switching on the next object,
 * while the full errand goes on through the trip, the rumble and the hand-over of the ice cream.
 * Locker barks must be attached after C_MeetDerud, because that routine itself waits for the
 * player to open the locker. The complaint stands apart and lasts as long as its conversation.
 */
#include "game/chapters/spa/derud/derud_errand_sequences.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/derud/ice_cream.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/chapters/spa/lockers/locker_sequence.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/components/visuals/play_animation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_crash_cinematic.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/claw/claw_manipulator.h"

namespace vp {
namespace {

using Tasks = AllTaksEnum;

const NameHash kOpen("open");
constexpr float kSecondNoticeDelay = 0.5f;  // seconds
constexpr float kPoolMusicFade = 0.2f;
constexpr float kAreaMusicFade = 1.0f;
constexpr float kRumbleLead = 1.0f;
constexpr float kWarningPause = 2.5f;
constexpr float kRumbleFade = 2.5f;
constexpr float kReactToWallDelay = 0.25f;

// Accepts a null speaker, so callers can pass an NPC that was not found and test only the result.
Ref<VPDialogueSource> SourceOf(const Ref<VPNpc>& speaker) {
  return speaker ? speaker->dialogueSource : nullptr;
}

void StopMusic(const Ref<VPMusicEvent>& music, float fade) {
  const Ref<VPMusicManager> manager = VPMusicManager::Find();
  if (manager && music) manager->StopMusic(music, fade);
}

/// The pool door: its animator, its sound and its animation.
void OpenDoor(const Ref<Animator>& door, const Ref<VPAudioEvent>& sound,
              const Ref<PlayAnimation>& animation) {
  // Each part is optional, so a door without a sound or an animation still opens with what it has.
  if (door) door->SetTrigger(kOpen);
  if (sound) sound->PlayOnSelf();
  if (animation) animation->Play();
}

}  // namespace

// InitSequence ties the first two actions to Derud's voice and the third to Daverud's, so each one
// fires only from a line spoken by that voice.
const VPCustomDialogueActionHandle DerudIceCreamSequence::cda_DerudCloseLocker(
    "DWY_DerudCloseLocker", "Derud closes his locker");
const VPCustomDialogueActionHandle DerudIceCreamSequence::cda_DerudOpenDoor(
    "DWY_DerudOpenDoor", "Derud opens break room door");
const VPCustomDialogueActionHandle DerudIceCreamSequence::cda_ActivateFunzoneDataEater(
    "FNZ_ActivateFunzoneDataEater", "Activate the funzone dataeater");

VP_DESCRIBE(BaseDerudLockerSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(dg_PRP_Foyer, dg_PRP_NoticeLocker1, dg_PRP_NoticeLocker2, dg_DWY_LeaveMeAlone,
            cb_HSWW_DerudIntroSequence, dg_PRP_PointUsToExit, dg_DWY_IllHelp, dg_DWY_YouWantOut,
            dg_PRP_GoFunzone, bc_OpenLockerBeforeLeft, firstLockerOpen, playingLockerConvo);
}

VP_DESCRIBE(DerudIceCreamSequence, BaseDerudLockerSequence) {
  VP_FIELDS(cb_HSWW_FirstTripConversationBeat, cb_HSWW_FirstTripConversationBeat_DataEaterWarning,
            bc_ApproachCart, bc_DropScoop, bc_GrabScoopNoCone, bc_dwy_NoScoopOnCone,
            dg_DWY_RejectNoCone, cb_HSWW_DerudAcceptFlavor, doorToPool, doorAnimator,
            DataEaterRumble, PoolMusic, FunzoneMusic, FunzoneCrashCinematic, LockersSequence,
            spaDoor, spaSave, cb_HSWW_FlavorRejection, hu_RejectedPlayerInBreakroom,
            flavorRejected);
  VP_FIELDS(_playerInBreakroom, _playerInFunzone, _playerNearDerudLocker, _playerInFunzoneHallway,
            _confrontFearTriggerHit);
  VP_OPERATIONS(PlayerEnteredBreakroom, PlayerLeftBreakroom, PlayerEnteredFunzoneHallway,
                PlayerLeftFunzoneHallway, PlayerNearDerudLocker, PlayerNotDerudLocker,
                ConfrontFearTriggerHit, PlayerEnteredFunzone, PlayerLeftFunzone, PlayerNearIceCream,
                DataEaterTrigger, OpenPoolDoor);
}

VP_DESCRIBE(DerudIntroSequence, BaseDerudLockerSequence) {
  VP_FIELDS(derudBrain, derud, doorToPool, doorAnimator, poolDoorOpenAudio, FirstIceCreamSequence,
            _playerEnteredBreakroom);
  VP_OPERATIONS(EnteredBreakRoom, LeftBreakRoom, OpenPoolDoor);
}

VP_DESCRIBE(DerudComplainSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(complainConvo, daverudReactToWall, endSequence, wallBlownOut);
  VP_OPERATIONS(EndSequence, ReactToWall);
}

// --- What both openings share ---

RoutineHandle BaseDerudLockerSequence::Say(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line,
                                           bool clearQueue) {
  const Ref<VPDialogueSource> source = SourceOf(speaker);
  // An empty coroutine stands in for a missing speaker or line, so a body that waits on Say goes
  // straight on instead of stalling.
  if (!source || !line) return GlobalCoroutineContainer::EmptyCoroutine();
  return source->PlayAndAwaitDialogue(line, clearQueue);
}

DialogueInstancePtr BaseDerudLockerSequence::SayNow(const Ref<VPNpc>& speaker,
                                                    Ref<VPDialogueData> line) {
  const Ref<VPDialogueSource> source = SourceOf(speaker);
  // Unlike Say this can return null, so callers test the instance before they ask whether it is
  // playing.
  if (!source || !line) return nullptr;
  return source->PlayDialogueImmediately(line);
}

void BaseDerudLockerSequence::StartShaking() {
  const Ref<DerudSpaBrain> brain = Brain();
  if (!brain) return;
  // Raised before the shaking routine starts; C_MeetDerud lowers it once the player has opened the
  // locker.
  brain->shakeLocker = true;
  Run(brain->ShakeLocker());
}

void BaseDerudLockerSequence::CloseLocker() {
  if (const Ref<DerudSpaBrain> brain = Brain()) brain->CloseLockerDoor();
}

Routine BaseDerudLockerSequence::C_MeetDerud(bool clearQueueForHelp) {
  const Ref<DerudSpaBrain> brain = Brain();
  const DialogueInstancePtr notice = SayNow(DaverudSpeaker(), dg_PRP_NoticeLocker1);
  // Ends as soon as Derud is found or the first line is over, whichever comes first. The second
  // hint is for a player who is still searching when the line ends.
  while (!brain->playerFoundDerud && notice && notice->IsPlayingOrInterrupted()) {
    co_yield Wait::NextFrame();
  }
  if (!brain->playerFoundDerud) {
    co_yield Delay(kSecondNoticeDelay);
    SayNow(DaverudSpeaker(), dg_PRP_NoticeLocker2);
  }
  while (!brain->playerFoundDerud) co_yield Wait::NextFrame();
  co_yield Say(DerudSpeaker(), dg_DWY_LeaveMeAlone);

  // Waits for the locker to be shut and then for it to open. If it already stands open when
  // Derud's line ends, it has to be closed first, so the introduction starts on a fresh opening.
  const Ref<LockerBehaviour> locker = brain->DerudLocker();
  while (locker->IsOpen()) co_yield Wait::NextFrame();
  while (!locker->IsOpen()) co_yield Wait::NextFrame();

  brain->shakeLocker = false;
  if (cb_HSWW_DerudIntroSequence) co_yield cb_HSWW_DerudIntroSequence->PlayAndAwait(this);
  // The hint towards the exit is skipped if the player has already walked out during the
  // introduction.
  if (PlayerInBreakroom()) co_yield Say(DaverudSpeaker(), dg_PRP_PointUsToExit);
  // The full errand passes true here and the short opening false.
  co_yield Say(DerudSpeaker(), dg_DWY_IllHelp, clearQueueForHelp);
}

void BaseDerudLockerSequence::AttachLockerBarks() {
  const Ref<DerudSpaBrain> brain = Brain();
  if (brain && brain->DerudLocker()) {
    brain->DerudLocker()->OnOpenLocker.AddUnique(
        *this, &BaseDerudLockerSequence::OpenedLockerBeforePlayerLeft);
  }
}

void BaseDerudLockerSequence::DetachLockerBarks() {
  const Ref<DerudSpaBrain> brain = Brain();
  // In the full errand this can run twice, once when the player leaves the break room and again in
  // CleanUpSequence, which covers an errand that ends in between.
  if (brain && brain->DerudLocker()) {
    brain->DerudLocker()->OnOpenLocker.Remove(
        *this, &BaseDerudLockerSequence::OpenedLockerBeforePlayerLeft);
  }
}

void BaseDerudLockerSequence::OpenedLockerBeforePlayerLeft() {
  // The first opening after the barks are attached starts the two-line exchange. Later ones only
  // bark, and not while playingLockerConvo is still set.
  if (firstLockerOpen) {
    firstLockerOpen = false;
    Run(C_LockerConvo());
  } else if (!playingLockerConvo && bc_OpenLockerBeforeLeft) {
    barkInstanceGroup.TryInterrupt(bc_OpenLockerBeforeLeft);
  }
}

Routine BaseDerudLockerSequence::C_LockerConvo() {
  co_yield Say(DerudSpeaker(), dg_DWY_YouWantOut);
  co_yield Say(DaverudSpeaker(), dg_PRP_GoFunzone);
  // Cleared only after both lines, so that a bark from reopening the locker does not cut into
  // them.
  playingLockerConvo = false;
}

// --- The whole errand ---

Ref<VPNpc> DerudIceCreamSequence::DaverudSpeaker() const { return Daverud; }

bool DerudIceCreamSequence::ArePrerequisitesMet() {
  // Asking has a side effect: the lockers sequence is told to leave before the base class decides,
  // whatever its answer.
  if (LockersSequence) LockersSequence->LeaveLockers();
  return VPSequenceBigCoroutine::ArePrerequisitesMet();
}

Ref<VPScriptedSequence> DerudIceCreamSequence::ExecuteSequenceStart() {
  // Comes before the base class start so that the speakers, the brain and the dialogue actions are
  // in place when the body needs them.
  InitSequence();
  if (SpaLevelController::i) {
    SpaLevelController::i->SetNewActiveSequence(SpaLevelController::Sequence::derud);
  }
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void DerudIceCreamSequence::InitSequence() {
  const Ref<VPNpc> hubDaverud = SpaLevelController::i ? SpaLevelController::i->daverud : nullptr;
  // Daverud comes from the level controller, not from the directory as in DerudIntroSequence, and
  // stays null if there is no controller or the NPC is not a DaverudNpc.
  Daverud = hubDaverud ? hubDaverud.As<DaverudNpc>() : nullptr;
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Derud, found);
  Derud = found;
  DerudBrain = Derud ? Derud->GetSceneObject()->FindComponent<DerudSpaBrain>() : nullptr;
  // Cleared between the lookups, so that one which writes nothing leaves RezovudovASMR null rather
  // than pointing at Derud.
  found = nullptr;
  VPDirectory::GetReference(NpcIdentity::RezovudovASMR, found);
  RezovudovASMR = found;

  if (const Ref<VPDialogueSource> derudVoice = SourceOf(Derud)) {
    // The callbacks hold their own reference and test it when the action fires, which may be long
    // after this method has returned.
    const Ref<DerudIceCreamSequence> self = this;
    dgSubscriptions.AddSubscription(cda_DerudCloseLocker, derudVoice, false, [self](auto&) {
      if (self && self->DerudBrain) self->DerudBrain->CloseLockerDoor();
    });
    dgSubscriptions.AddSubscription(cda_DerudOpenDoor, derudVoice, false, [self](auto&) {
      if (self && self->DerudBrain) self->Run(self->DerudBrain->OpenHallwayDoor());
    });
  }
  if (const Ref<VPDialogueSource> daverudVoice = SourceOf(Daverud)) {
    const Ref<DerudIceCreamSequence> self = this;
    dgSubscriptions.AddSubscription(cda_ActivateFunzoneDataEater, daverudVoice, false,
                                    [self](auto&) {
                                      if (self) self->DataEaterTrigger();
                                    });
  }
  // Music that is already playing is left alone rather than started over.
  if (PoolMusic && !PoolMusic->IsPlaying()) PoolMusic->PlayMusic(kPoolMusicFade);
}

void DerudIceCreamSequence::CleanUpSequence() {
  // Only a finished errand moves the checkpoint on; an aborted one is played again.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  DetachLockerBarks();
  // Called for its unhooking: an errand that ends while the player is in the funzone would
  // otherwise leave its scoop handlers on the level controller.
  PlayerLeftFunzone();
  VPSequenceBigCoroutine::CleanUpSequence();
}

void DerudIceCreamSequence::PlayerEnteredFunzone() {
  // Set before the controller check because SequenceBody waits on this flag even when there is no
  // controller to report scoops.
  _playerInFunzone = true;
  if (!SpaLevelController::i) return;
  // Hooked up only while the player is in the funzone, so scoops grabbed or dropped elsewhere
  // bring no remarks.
  SpaLevelController::i->OnGrabScoop.AddUnique(*this, &DerudIceCreamSequence::GrabScoopWithoutCone);
  SpaLevelController::i->OnDropScoop.AddUnique(*this, &DerudIceCreamSequence::DropScoop);
}

void DerudIceCreamSequence::PlayerLeftFunzone() {
  _playerInFunzone = false;
  if (!SpaLevelController::i) return;
  SpaLevelController::i->OnGrabScoop.Remove(*this, &DerudIceCreamSequence::GrabScoopWithoutCone);
  SpaLevelController::i->OnDropScoop.Remove(*this, &DerudIceCreamSequence::DropScoop);
}

void DerudIceCreamSequence::PlayerNearIceCream() {
  if (bc_ApproachCart) barkInstanceGroup.TryInterrupt(bc_ApproachCart);
}

void DerudIceCreamSequence::GrabScoopWithoutCone() {
  if (bc_GrabScoopNoCone) barkInstanceGroup.TryInterrupt(bc_GrabScoopNoCone);
}

void DerudIceCreamSequence::DropScoop() {
  if (bc_DropScoop) barkInstanceGroup.TryInterrupt(bc_DropScoop);
}

void DerudIceCreamSequence::DataEaterTrigger() {
  if (FunzoneCrashCinematic) FunzoneCrashCinematic->TriggerEvent();
}

void DerudIceCreamSequence::OpenPoolDoor() {
  OpenDoor(doorToPool,
           doorToPool ? doorToPool->GetSceneObject()->FindComponent<VPAudioEvent>() : nullptr,
           doorAnimator);
}

bool DerudIceCreamSequence::TripConversationActive() const {
  // The same instance field holds first the trip conversation and later the warning, so this check
  // and StopTripConversation serve both.
  return _IceCreamTripCBInstance && _IceCreamTripCBInstance->IsActive();
}

void DerudIceCreamSequence::StopTripConversation() {
  if (TripConversationActive()) _IceCreamTripCBInstance->Stop();
}

Routine DerudIceCreamSequence::SequenceBody() {
  co_yield Say(Daverud, dg_PRP_Foyer);
  // The locker already shakes while the player is on the way; DerudIntroSequence waits until the
  // player is in the break room.
  StartShaking();

  while (!_playerInBreakroom) co_yield Wait::NextFrame();
  if (spaDoor && !spaDoor->IsActiveSelf()) spaDoor->SetActive(true);
  co_yield C_MeetDerud(true);

  TaskSystem::AddTask(Tasks::Wellness_Bring_IceCream, Time::Now(), TaskSystem::kAppend);
  // Attached only now, since the opening that C_MeetDerud waited for would otherwise have used up
  // the first-opening exchange.
  AttachLockerBarks();
  CloseLocker();
  if (DerudBrain) DerudBrain->stage = DerudSpaBrain::Stage::iceCream;

  while (_playerInBreakroom) co_yield Wait::NextFrame();
  // The way to the pool opens only once the player has left the break room, and from then on the
  // locker remarks are over.
  OpenPoolDoor();
  DetachLockerBarks();
  if (cb_HSWW_FirstTripConversationBeat) {
    // Not awaited, so the conversation runs while the player walks to the funzone.
    _IceCreamTripCBInstance = cb_HSWW_FirstTripConversationBeat->Play(this);
  }

  while (!_playerInFunzone) co_yield Wait::NextFrame();
  StopMusic(PoolMusic, kAreaMusicFade);
  if (FunzoneMusic) FunzoneMusic->PlayMusic(kAreaMusicFade);

  while (TripConversationActive()) co_yield Wait::NextFrame();
  // Reached when the player has arrived and the trip conversation is over, in whichever order.
  // From here to the music's return takes at least 6 seconds: 1 of lead, 2.5 of pause and 2.5 of
  // fade, plus whatever is spoken.
  StopMusic(FunzoneMusic, kAreaMusicFade);
  if (DataEaterRumble) DataEaterRumble->PlayOnSelf();
  co_yield Delay(kRumbleLead);

  // Without Daverud nobody is speaking.
  while (SourceOf(Daverud) && SourceOf(Daverud)->IsPlaying()) co_yield Wait::NextFrame();
  if (cb_HSWW_FirstTripConversationBeat_DataEaterWarning) {
    // Replaces the finished trip conversation. If no warning is set, the old instance is inactive
    // and the wait below passes at once.
    _IceCreamTripCBInstance = cb_HSWW_FirstTripConversationBeat_DataEaterWarning->Play(this);
  }
  while (TripConversationActive()) co_yield Wait::NextFrame();
  co_yield Delay(kWarningPause);

  if (DataEaterRumble) DataEaterRumble->Stop(kRumbleFade);
  // Waits exactly as long as the rumble fades, so the music comes back after it has died away.
  co_yield Delay(kRumbleFade);
  if (FunzoneMusic) FunzoneMusic->PlayMusic(kPoolMusicFade);

  co_yield C_HandOver();

  // Completed here even if the player never showed a loose scoop and so never got this task. The
  // main task follows after the end of the frame.
  TaskSystem::TaskWasCompleted(Tasks::Wellness_IceCream_on_cone, Time::Now());
  co_yield Wait::EndOfFrame();
  TaskSystem::TaskWasCompleted(Tasks::Wellness_Bring_IceCream, Time::Now());
}

Routine DerudIceCreamSequence::C_HandOver() {
  // The wait sits in the loop header, so each continue also lets a frame pass before the next
  // look.
  for (;; co_yield Wait::NextFrame()) {
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    const Ref<ClawManipulator> claw = mech ? mech->clawManipulatorTool : nullptr;
    // Read afresh on each pass, because the player may drop or swap the object at any moment.
    const Ref<VPObject> held = claw ? claw->GetGrabbedObject() : nullptr;
    if (!_playerInBreakroom || !_playerNearDerudLocker || !held || !DerudBrain) continue;

    if (const Ref<IceCreamCone> cone = held->GetSceneObject()->FindComponent<IceCreamCone>()) {
      // An offer cuts short a trip or warning conversation that is still running, so it does not
      // overlap Derud's answer.
      StopTripConversation();
      if (!cone->scoops.empty()) {
        // Taking the cone runs alongside the acceptance conversation; only the conversation is
        // awaited before the errand completes.
        Run(DerudBrain->TakeIceCream(cone));
        if (cb_HSWW_DerudAcceptFlavor) co_yield cb_HSWW_DerudAcceptFlavor->PlayAndAwait(this);
        co_return;
      }
      // An empty cone is taken and thrown back; nothing more is offered until that is done, even
      // when the bark has nothing left to say.
      takeRoutine = Run(DerudBrain->TakeIceCream(cone));
      if (bc_dwy_NoScoopOnCone) barkInstanceGroup.TryInterrupt(bc_dwy_NoScoopOnCone);
      while (barkInstanceGroup.IsAnyPlaying() || takeRoutine.IsActive()) {
        co_yield Wait::NextFrame();
      }
    } else if (held->GetSceneObject()->FindComponent<IceCream>()) {
      StopTripConversation();
      // A scoop without a cone is refused and earns the extra task. The line is waited out before
      // the next look, so the refusal does not talk over itself.
      TaskSystem::AddTask(Tasks::Wellness_IceCream_on_cone, Time::Now(), TaskSystem::kAppend);
      const DialogueInstancePtr reject = SayNow(Derud, dg_DWY_RejectNoCone);
      while (reject && reject->IsPlayingOrInterrupted()) co_yield Wait::NextFrame();
    }
  }
}

// --- The opening alone ---

Ref<VPScriptedSequence> DerudIntroSequence::ExecuteSequenceStart() {
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Daverud, found);
  Daverud = found;
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void DerudIntroSequence::OpenPoolDoor() { OpenDoor(doorToPool, poolDoorOpenAudio, doorAnimator); }

Routine DerudIntroSequence::SequenceBody() {
  co_yield Say(Daverud, dg_PRP_Foyer);
  while (!_playerEnteredBreakroom) co_yield Wait::NextFrame();
  StartShaking();
  co_yield C_MeetDerud(false);

  AttachLockerBarks();
  CloseLocker();
  // Opened while the player is still in the break room, earlier than in the full errand.
  OpenPoolDoor();
  if (derudBrain) derudBrain->stage = DerudSpaBrain::Stage::iceCream;

  while (_playerEnteredBreakroom) co_yield Wait::NextFrame();
  DetachLockerBarks();
  // Comes last, after this sequence has let go of the locker, so that the next one does not share
  // the opening remarks with it.
  if (FirstIceCreamSequence) FirstIceCreamSequence->SetActive(true);
}

// --- The complaint ---

Routine DerudComplainSequence::SequenceBody() {
  if (complainConvo) convo = complainConvo->Play(this);
  // Without a conversation the sequence ends at once. Otherwise it waits until the conversation
  // reports that it is inactive, even after Stop has been called.
  while (convo && convo->IsActive()) {
    if (endSequence || wallBlownOut) convo->Stop();
    co_yield Wait::NextFrame();
  }
}

void DerudComplainSequence::ReactToWall() {
  // Only the first call counts, so the reaction is spoken at most once.
  if (wallBlownOut) return;
  wallBlownOut = true;
  // The flag just set makes SequenceBody stop the complaint and finish, so the reaction runs on
  // the global container instead of inside the body.
  GlobalCoroutineContainer::AddThread(C_ReactToWall(), this);
}

Routine DerudComplainSequence::C_ReactToWall() {
  // The quarter second gives SequenceBody some frames to stop the complaint, about 15 at 60 frames
  // a second, before Daverud speaks.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kReactToWallDelay, this);
  const Ref<VPNpc> daverud = SpaLevelController::i ? SpaLevelController::i->daverud : nullptr;
  if (SourceOf(daverud) && daverudReactToWall) {
    SourceOf(daverud)->PlayDialogueImmediately(daverudReactToWall);
  }
}

}  // namespace vp
