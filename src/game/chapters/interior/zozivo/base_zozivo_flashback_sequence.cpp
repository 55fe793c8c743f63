/*
 * Runs the shared frame of a flashback, from the goo check to the farewell. EveryFrame keeps
 * trying to queue a request until the conditions hold; the scheduler's callback then enters
 * StartSequence, which runs SequenceBody as a global thread. That routine awaits the five stages
 * in turn, with a short silence between them, and subclasses build the stages from the C_ patterns
 * here. The timeline reports back through MarkHeadsetActivitiesCompleted, while an abort stops the
 * stages, clears the stored request and leaves EntireSequenceCompleted false, so the flashback can
 * be requested again.
 */
#include "game/chapters/interior/zozivo/base_zozivo_flashback_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_battery_room_controller.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/behaviors/small_behaviors.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

Ref<VPHeadsetManager> Headsets() { return VPGlobals::I ? VPGlobals::I->headsetManager : nullptr; }

void SetLockLevel(int level) {
  if (const Ref<VPHeadsetManager> headsets = Headsets()) headsets->SetLockLevel(level);
}

bool EitherMindHandGrabs() {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (!player) return false;
  return (player->leftMindHand && player->leftMindHand->IsGrabbing()) ||
         (player->rightMindHand && player->rightMindHand->IsGrabbing());
}

BarkInstancePtr InstanceOf(const Ref<VPBarkContainer>& barks) {
  return barks ? barks->MakeInstance() : nullptr;
}

bool Plays(const BarkInstancePtr& barks) { return barks && barks->IsPlaying(); }

}  // namespace

VP_DESCRIBE(BaseZozivoFlashbackSequence, BaseZozivoQuestSequence) {
  VP_FIELDS(_firstHeadsetScene, bc_pickUpWrongItem, bc_pickUpCorrectItem);
  VP_OPERATIONS(MarkHeadsetActivitiesCompleted, ForceAbortSequence);
  VP_READOUT("HeadsetActivitiesCompleted", self.HeadsetActivitiesCompleted);
  VP_READOUT("EntireSequenceCompleted", self.EntireSequenceCompleted);
  VP_READOUT("timesRemoved", self._timesRemoved);
}

// --- Becoming playable ---

void BaseZozivoFlashbackSequence::Initialize(Ref<InteriorQuestManager> /*questController*/) {
  MakeRequestWhenEnoughGooIsCollected();
  _initialized = true;
}

// The goo total has to pass the mark, not just reach it: with 100 collected at the last flashback
// and 50 required, 150 is still too little. A missing manager or Duzu9000 counts as not enough.
bool BaseZozivoFlashbackSequence::EnoughGooCollectedBetweenFlashbacks() const {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  return quests && Duzu9000::i &&
         Duzu9000::i->GetCollectedGoo() > quests->GetTotalGooCollectedWhenLastFlashbackCompleted() +
                                              GooRequiredToTriggerHeadset();
}

void BaseZozivoFlashbackSequence::MakeRequestWhenEnoughGooIsCollected() {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  // This is called every frame, so the check for a request already queued or playing is what keeps
  // the flashback from being queued again and again.
  if (EntireSequenceCompleted || VPGlobals::GetPlayerSpace() != VPSpaces::MechInterior || !quests ||
      quests->ImportantGooGrindingSequenceExists() || quests->CurrentRequestInQueueOrPlaying()) {
    return;
  }
  // A requirement of exactly zero skips the comparison, which would otherwise still demand some
  // goo because it is strict.
  if (GooRequiredToTriggerHeadset() != 0.0f && !EnoughGooCollectedBetweenFlashbacks()) return;
  SetupRequest();
}

// The look check has to run here each frame, because GetPlayerAttention only reads the flag that
// it sets.
void BaseZozivoFlashbackSequence::EveryFrame() {
  if (!_initialized || EntireSequenceCompleted) return;
  MakeRequestWhenEnoughGooIsCollected();
  CheckIfPlayerIsLookingAtNpc();
}

void BaseZozivoFlashbackSequence::QueueRequest(std::string name, std::vector<Roommate> roommates) {
  // The request can outlive this component, so its callbacks hold a Ref and test it before use.
  const Ref<BaseZozivoFlashbackSequence> self = this;
  const auto request = std::make_shared<InteriorSequenceRequest>(
      std::move(name), InteriorSequenceScheduler::k_CriticalPathSequencePriority,
      std::move(roommates),
      [self] {
        if (self) self->StartSequence();
      },
      [self] {
        if (self) self->ForceAbortSequence();
      },
      InteriorSequenceRequest::InteriorSequenceType::Foreground);
  InteriorSequenceScheduler::Find()->RequestInteriorSequence(request, false);
  GetInteriorQuestManager()->SetSequenceRequestInQueue(request);
}

// --- Playing ---

void BaseZozivoFlashbackSequence::StartSequence() {
  GetInteriorQuestManager()->SetFirstHeadsetScene(_firstHeadsetScene);
  // SetupRat has to come before the body starts, since the stages use RatNpc and the vents that it
  // looks up.
  SetupRat();
  currentRoutine = Runner::AddGlobalThread(SequenceBody(this));
}

void BaseZozivoFlashbackSequence::ForceAbortSequence() {
  // The stages that run on their own would otherwise keep the player locked in with the headset.
  beforeHeadsetStage.StopIfActive();
  duringHeadsetStage.StopIfActive();
  // This does nothing when the main routine isn't active, for instance when the request is still
  // waiting in the queue; the request is cleared below in either case.
  ForceAbortInternal();
  if (const Ref<InteriorQuestManager> quests = GetInteriorQuestManager()) {
    quests->SetSequenceRequestInQueue(nullptr);
  }
}

// The routine is static and works through a Ref because the component may be destroyed during any
// wait. Each yield is therefore followed by a test of self, and a new step needs the same test
// before it touches a member.
Routine BaseZozivoFlashbackSequence::SequenceBody(Ref<BaseZozivoFlashbackSequence> self) {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    if (const Ref<RoommateBrain> daverud = roommates->GetRoommate(Roommate::Daverud)) {
      daverud->TrySkipToNextIdleSequence();
    }
  }
  if (self->RatNpc) self->RatNpc->HideOnColliderEnter = false;
  co_yield self->Owned(self->GetPlayerAttention());
  if (!self) co_return;

  co_yield self->Owned(self->KillDialogueAndWaitTimeBuffer());
  if (!self) co_return;
  co_yield self->Owned(self->SummonPlayerSubsequence());
  if (!self) co_return;

  co_yield self->Owned(self->KillDialogueAndWaitTimeBuffer());
  if (!self) co_return;
  self->GetInteriorQuestManager()->SwitchToZozivoMusic();
  self->beforeHeadsetStage = Runner::AddGlobalThread(self->BeforeHeadsetSubsequence());
  co_yield self->beforeHeadsetStage;
  if (!self) co_return;

  co_yield Runner::AddGlobalThread(self->KillDialogueAndWaitTimeBuffer());
  if (!self) co_return;
  self->duringHeadsetStage = Runner::AddGlobalThread(self->DuringHeadsetSubsequence());
  co_yield self->duringHeadsetStage;
  if (!self) co_return;

  co_yield self->Owned(self->KillDialogueAndWaitTimeBuffer());
  if (!self) co_return;
  self->GetInteriorQuestManager()->SetFirstHeadsetInteractable(false);
  co_yield self->Owned(self->AfterHeadsetSubsequence());
  if (!self) co_return;

  if (const Ref<Transform> parked = VPGlobals::I->FlashbackTimelineParent) {
    for (const Ref<Transform>& child : parked->GetChildren()) {
      Destroy(child->GetSceneObject());
    }
  }
  if (const Ref<VPHeadsetManager> headsets = Headsets()) headsets->UnloadAllScenes();
  // Progress is saved before the farewell stage, so an abort while Zozivo shoos the player out
  // comes after the save.
  self->SaveProgressAfterSequence();
  co_yield self->Owned(self->KillDialogueAndWaitTimeBuffer());
  if (!self) co_return;
  co_yield self->Owned(self->ShooPlayerSubsequence());
  if (!self) co_return;

  const Ref<InteriorQuestManager> quests = self->GetInteriorQuestManager();
  quests->SetPlayingSequenceEnded();
  quests->SwitchFromInteriorSequenceMusicToPreviousMusic();
  // No yield lies between ending the sequence with the quest manager and setting this flag, so
  // EveryFrame can't run in between and ask for another turn.
  self->EntireSequenceCompleted = true;
}

void BaseZozivoFlashbackSequence::MarkHeadsetActivitiesCompleted() {
  // The order matters: the lock goes first so that it can't hold the headsets on, and the flag is
  // set before they come off, so whoever notices the removal already finds the memory finished.
  SetLockLevel(0);
  HeadsetActivitiesCompleted = true;
  PopAllHeadsets();
}

void BaseZozivoFlashbackSequence::PopAllHeadsets() {
  if (const Ref<VPHeadsetManager> headsets = Headsets()) headsets->RemoveAllHeadsets();
}

// --- Helpers ---

bool BaseZozivoFlashbackSequence::HeadsetWorn() {
  const Ref<VPHeadsetManager> headsets = Headsets();
  return headsets && headsets->GetStackCount() > 0;
}

bool BaseZozivoFlashbackSequence::PlayerInside() const {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  return quests && quests->PlayerHasBeenInsideBatteryRoomForShortPeriod();
}

Ref<VPDialogueSource> BaseZozivoFlashbackSequence::Voice() const {
  return RatNpc ? RatNpc->dialogueSource : nullptr;
}

// Runs a routine as a thread with this component as its owner and returns the handle, which a
// caller can yield on to wait for its end.
RoutineHandle BaseZozivoFlashbackSequence::Owned(Routine routine) {
  return Runner::AddThread(std::move(routine), this);
}

RoutineHandle BaseZozivoFlashbackSequence::Appear(Ref<RatVent> vent) {
  return Owned(RatNpc->AppearInVent(vent));
}

RoutineHandle BaseZozivoFlashbackSequence::Hide() { return Owned(RatNpc->TryToHide()); }

Routine BaseZozivoFlashbackSequence::Say(Ref<VPDialogueSource> source, Ref<VPDialogueData> line) {
  co_yield source->PlayAndAwaitDialogue(line);
}

Routine BaseZozivoFlashbackSequence::WaitWhileZozivoTalksWithoutHeadset() {
  while (Voice()->IsPlaying() && !HeadsetWorn()) co_yield Wait::NextFrame();
}

Routine BaseZozivoFlashbackSequence::KillDialogueAndWaitTimeBuffer() {
  if (const Ref<VPDialogueSource> voice = Voice(); voice && voice->IsPlaying()) {
    voice->StopCurrent();
    voice->StopAndRemoveAllDialogueFromQueue();
  }
  // The pause is taken even if Zozivo was silent, so every call leaves at least the half second of
  // kDialogueBuffer.
  co_yield Runner::SafeWaitForSeconds(kDialogueBuffer, this);
}

// Slides the headset between Zozivo's eye and the move target, in the direction the flag gives.
// The first headset, its room and, when giving, the target must exist; the noisy component may be
// missing, which costs only the sound.
Routine BaseZozivoFlashbackSequence::MoveHeadset(bool isGivingHeadset) {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  const Ref<InteriorSequenceBatteryRoomController> room = quests->BatteryRoomController();
  const Ref<VPHeadset> headset = room->FirstHeadset();
  headset->GetSceneObject()->SetActive(true);
  const Ref<NoisyGrabbedObject> noisy =
      headset->GetSceneObject()->FindComponent<NoisyGrabbedObject>();
  if (!noisy) Log::Error("Can't find the noisy component on the zozivo goo headset");
  const Ref<Transform> moved = headset->GetTransform();
  const Vec3 eye = RatNpc->eye ? RatNpc->eye->GetPosition() : RatNpc->position();
  const Vec3 start = isGivingHeadset ? eye : moved->GetPosition();
  const Vec3 end = isGivingHeadset ? room->HeadsetMoveTarget()->GetPosition() : eye;
  if (isGivingHeadset) {
    // Set before the first yield, so the headset just activated isn't drawn at its old place for a
    // frame.
    moved->SetPosition(start);
    if (noisy) noisy->PlayOnGrabInitializedAudioEvent();
  }
  // Elapsed time divided by the duration gives the progress: 0 on the first pass, which is the
  // start point, and 0.5 after half a second, which the symmetric ease maps to the midpoint.
  for (float elapsed = 0.0f; elapsed < kHeadsetMoveSeconds; elapsed += Time::Delta()) {
    moved->SetPosition(
        Lerp(start, end, Easing::easeInOutQuart(0.0f, 1.0f, elapsed / kHeadsetMoveSeconds)));
    co_yield Wait::NextFrame();
  }
  if (isGivingHeadset) {
    // Called only after the move, so the headset is calibrated at the place where it came to rest
    // and not at Zozivo's eye.
    headset->CalibrateResetPosition();
    co_return;
  }
  if (noisy) noisy->PlayOnGrabInitializedAudioEvent();
  co_yield Runner::SafeWaitForSeconds(kHeadsetTakenAwaySeconds, this);
  headset->GetSceneObject()->SetActive(false);
  room->SetFirstHeadsetVisible(false);
}

Routine BaseZozivoFlashbackSequence::SkipToHeadset() {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  // Five waits of 0.2 seconds put the forced wearing about one second after the start. The player
  // is moved before the room is locked, or the lock could shut them out.
  co_yield Runner::SafeWaitForSeconds(kSkipStepSeconds, this);
  quests->SetFirstHeadsetVisible(true);
  co_yield Runner::SafeWaitForSeconds(kSkipStepSeconds, this);
  quests->SetFirstHeadsetInteractable(true);
  co_yield Runner::SafeWaitForSeconds(kSkipStepSeconds, this);
  quests->ForceMovePlayerToBatteryRoom();
  co_yield Runner::SafeWaitForSeconds(kSkipStepSeconds, this);
  quests->SetBatteryRoomLocked(true);
  co_yield Runner::SafeWaitForSeconds(kSkipStepSeconds, this);
  co_yield quests->ForceHeadsetOn();
  co_yield Wait::NextFrame();
}

// --- Stage patterns ---

Routine BaseZozivoFlashbackSequence::C_CallToBatteryRoom(Ref<VPDialogueData> initialCall,
                                                         Ref<VPBarkContainer> callBarks) {
  // A player who is already inside hears no call: this block and the wait below are skipped, and
  // the stage ends at once.
  if (!PlayerInside()) {
    co_yield Voice()->PlayAndAwaitDialogue(initialCall);
    co_yield Hide();
  }
  for (float waited = 0.0f; !PlayerInside() && waited < kSummonFirstWait; waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  if (PlayerInside()) co_return;
  // SetupRat fills the list as entrance, then wires, so index 1 is the wires vent. The at() call
  // throws if the list is still empty.
  co_yield Owned(RatNpc->MoveAlongVent(ScurryingVents.at(1), false, true));
  _callToBatteryRoomBarksInstance = InstanceOf(callBarks);
  while (!PlayerInside()) {
    if (_callToBatteryRoomBarksInstance) _callToBatteryRoomBarksInstance->TryInterrupt();
    co_yield Wait::NextFrame();
    // Spaces the calls BaseWaitTime apart, yet ends as soon as the player counts as inside, so the
    // stage doesn't sit out the rest of a gap.
    for (float waited = 0.0f; !PlayerInside() && waited < BaseWaitTime; waited += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
  }
  while (Plays(_callToBatteryRoomBarksInstance)) co_yield Wait::NextFrame();
  // By now the last bark has finished; dropping the instance sooner would lose the means to wait
  // for it.
  _callToBatteryRoomBarksInstance = nullptr;
}

Routine BaseZozivoFlashbackSequence::C_PutOnHeadsetBarks(Ref<VPBarkContainer> putOnBarks,
                                                         Ref<VPBarkContainer> abandonBarks) {
  // A null abandonBarks turns off both the check for an absent player and the wait for running
  // barks at the end of each round.
  const bool watchesTheRoom = static_cast<bool>(abandonBarks);
  _putOnHeadsetBarksInstance = InstanceOf(putOnBarks);
  _pickUpWrongItemIInstance = InstanceOf(bc_pickUpWrongItem);
  _pickUpCorrectItemInstance = InstanceOf(bc_pickUpCorrectItem);
  _abandonmentBarksInstance = InstanceOf(abandonBarks);
  const Ref<InteriorSequenceBatteryRoomController> room =
      GetInteriorQuestManager()->BatteryRoomController();
  while (!HeadsetWorn()) {
    BarkInstancePtr bark;
    // The first match wins, so the order sets the priority. A player who walks out holding
    // something hears the abandonment bark, not the one for a wrong item, and the headset is
    // tested before the general grab check, which can't tell one held object from another.
    if (watchesTheRoom && !PlayerInside()) {
      bark = _abandonmentBarksInstance;
    } else if (room && room->FirstHeadset() && room->FirstHeadset()->GetBaseObjSafe() &&
               room->FirstHeadset()->GetBaseObjSafe()->IsGrabbedByPlayer()) {
      bark = _pickUpCorrectItemInstance;
    } else if (EitherMindHandGrabs()) {
      bark = _pickUpWrongItemIInstance;
    } else {
      bark = _putOnHeadsetBarksInstance;
    }
    if (bark) bark->TryInterrupt();
    for (float waited = 0.0f; !HeadsetWorn() && waited < BaseWaitTime; waited += Time::Delta()) {
      co_yield Wait::NextFrame();
    }
    // Holds back the next round until the urging or abandonment bark has ended, so the two don't
    // cut each other off. Barks about picked-up items are not waited for, and putting the headset
    // on ends the wait.
    while (watchesTheRoom && !HeadsetWorn() &&
           (Plays(_putOnHeadsetBarksInstance) || Plays(_abandonmentBarksInstance))) {
      co_yield Wait::NextFrame();
    }
  }
  _putOnHeadsetBarksInstance = nullptr;
  _pickUpWrongItemIInstance = nullptr;
  _pickUpCorrectItemInstance = nullptr;
  _abandonmentBarksInstance = nullptr;
}

Routine BaseZozivoFlashbackSequence::C_ForcedHeadset(std::vector<Ref<VPDialogueData>> lockInLines,
                                                     bool locksRoom, bool countsRemovals,
                                                     HeadsetLock lock) {
  const Ref<InteriorQuestManager> quests = GetInteriorQuestManager();
  if (locksRoom) quests->SetBatteryRoomLocked(true);
  while (!CompletedHeadsetActivities()) {
    if (HeadsetWorn()) {
      co_yield Wait::NextFrame();
      continue;
    }
    // Counts from zero, and finding the headset off on entry is already the first round. With two
    // lines and counting on, the rounds see 0, 1 and 2 and play the first line, the second and the
    // second again; FromThirdRemoval locks on that third round. Without counting the value stays
    // 0, so the first line repeats and that lock never engages.
    const int removal = countsRemovals ? _timesRemoved : 0;
    if (lock == HeadsetLock::FromThirdRemoval && removal >= 2) SetLockLevel(1);
    // An empty list means the headset goes back on without a word; the test also keeps size() - 1
    // below from wrapping around.
    if (!lockInLines.empty()) {
      const size_t line = std::min(static_cast<size_t>(removal), lockInLines.size() - 1);
      co_yield Voice()->PlayAndAwaitDialogue(lockInLines[line]);
    }
    co_yield quests->ForceHeadsetOn();
    if (countsRemovals) ++_timesRemoved;
    while (!HeadsetWorn()) co_yield Wait::NextFrame();
    // The count has already been raised for this round, so 3 means the third forced wearing. The
    // lock waits until the headset is really on, while FromThirdRemoval locks before the line is
    // spoken.
    if (lock == HeadsetLock::AfterThirdWearing && _timesRemoved == 3) SetLockLevel(1);
    co_yield Runner::SafeWaitForSeconds(1.0f, this);
    co_yield Wait::NextFrame();
  }
}

Routine BaseZozivoFlashbackSequence::C_HandBack(Ref<VPDialogueData> endingDialogue) {
  // Subclasses decide when the headset stage is complete, so it may end without
  // MarkHeadsetActivitiesCompleted having released the lock.
  SetLockLevel(0);
  co_yield Voice()->PlayAndAwaitDialogue(endingDialogue);
  co_yield MoveHeadset(false);
  co_yield Hide();
  co_yield Wait::NextFrame();
}

}  // namespace vp
