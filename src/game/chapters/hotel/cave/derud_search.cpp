/*
 * Sends texts as the player's mech moves, until disturbing the debris near Derud starts the found
 * sequence, which then repeats a reminder until the player sits in the headset. The first sequence
 * polls the second one's playbackState each frame, so starting the second is what ends the first
 * one's loop. Objects report grabs and deaths through signals bound in WhenStarted, and those
 * handlers start the story and count the destruction. The short sequence at the end stands apart
 * from both.
 */
#include "game/chapters/hotel/cave/derud_search.h"

#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(RezovudovCryingSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(rezovudovCry, levelMusic, bark_ReminderToUsePuppet, bark_RightDirectionBark,
            bark_AfterKillingLarvae, larvae, derudFoundSequence, keepMoving);
  VP_OPERATIONS(ReminderAboutPuppet, RightDirecionBarks, AfterKillingSomeLarvae);
  VP_READOUT("msgIndex", self.GetMessagesSent());
}

VP_DESCRIBE(DerudFoundSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(foundDerud, loadObject, load, debrisInRoom, debrisWithDerud, larvaeAround,
            timeBetweenBarks, barkHeadset, bark_PickDerudUp);
  VP_OPERATIONS(HasInteractedStartSequence, LoadNextScene);
  VP_READOUT("destroyedCounter", self.GetDestroyedCount());
  VP_READOUT("toldToPickDerud", self.HasToldToPickDerud());
}

VP_DESCRIBE(UseGOldenFrappe, VPSequenceBigCoroutine) { VP_FIELDS(useGoldenFrap); }

namespace {

constexpr float kFoundMusicFade = 1.0f;
constexpr float kFoundCombatMusicFade = 4.0f;

// The caller keeps the instance, so later triggers go through the same object. An unset container
// gives null, which TryBark accepts.
BarkInstancePtr InstanceOf(const Ref<VPBarkContainer>& barks) {
  return barks ? std::make_shared<VPBarkContainerInstance>(barks) : nullptr;
}

void TryBark(const BarkInstancePtr& barks) {
  if (barks) barks->TryInterrupt();
}

Ref<Transform> MechRoot() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->motionRoot : nullptr;
}

bool PlayerSitsInHeadset() {
  return VPPlayerGlobals::I && VPPlayerGlobals::I->pilotableHeadset &&
         VPPlayerGlobals::I->pilotableHeadset->IsPlayerInside();
}

// Inactive children are included, so debris that is hidden at the start is still found and hooked
// up.
std::vector<Ref<VPObject>> ObjectsUnder(const Ref<SceneObject>& parent) {
  if (!parent) return {};
  return parent->FindAllInChildren<VPObject>(Search::IncludeInactive);
}

}  // namespace

// --- Rezovudov's cry and Derud's messages ---

RezovudovCryingSequence::RezovudovCryingSequence()
    : keepMoving{"Hungry. Trapped in Green Locker", "Helllooo. Anybody got Cheese Puffs?",
                 "I’m up too high! Get me down NOW", "Hellloooo. Can u hear me? keep climbing"} {}

// Also true when no found sequence is assigned; the loop in SequenceBody then has no end of its
// own and runs until it is stopped from outside.
bool RezovudovCryingSequence::FoundBeatIsWaiting() const {
  return !derudFoundSequence || derudFoundSequence->playbackState == PlaybackState::NotPlaying;
}

Routine RezovudovCryingSequence::SequenceBody() {
  TaskSystem::AddTask(AllTaksEnum::RLD_Find_the_fanny_pack, TaskSystem::kRestored, 0);
  TaskSystem::AddTask(AllTaksEnum::Rescue_the_King_of_Phoenix, TaskSystem::kRestored, 1);

  // Distance is measured from where the mech stands now, so the first text needs real movement
  // before it is sent.
  if (const Ref<Transform> root = MechRoot()) lastMessagePosition = root->GetPosition();
  // AddUnique keeps a second run from binding the handler twice, which would try the bark twice
  // for one defeat; WhenDisabled takes the binding off again.
  if (larvae) larvae->onDefeated.AddUnique(*this, &RezovudovCryingSequence::AfterKillingSomeLarvae);
  reminderToUsePuppetInstance = InstanceOf(bark_ReminderToUsePuppet);
  rightDirectionBarkInstance = InstanceOf(bark_RightDirectionBark);
  afterKillingLarvaeInstance = InstanceOf(bark_AfterKillingLarvae);
  if (rezovudovCry) co_yield rezovudovCry->PlayAndAwait(this);

  const int messages = static_cast<int>(keepMoving.size());
  while (FoundBeatIsWaiting()) {
    const Ref<Transform> root = MechRoot();
    // This is the straight-line distance from the spot of the last text, not the path length, so
    // circling within kMessageDistance sends nothing. Once msgIndex reaches the number of texts,
    // the loop goes on just to wait for the found sequence.
    if (root && msgIndex < messages &&
        Distance(lastMessagePosition, root->GetPosition()) > kMessageDistance) {
      // The climbing task arrives with the text at index 2, the third; with the four default texts
      // that is the one asking to be brought down.
      if (msgIndex == 2) {
        TaskSystem::AddTask(AllTaksEnum::Derud_Ascend_upwards_and_find_Derud, Time::Now(),
                            TaskSystem::kAppend);
      }
      if (NotificationSystem::instance) {
        NotificationSystem::instance->AddNotification(keepMoving[static_cast<size_t>(msgIndex)],
                                                      Notification::Avatar::Derud, false);
      }
      lastMessagePosition = root->GetPosition();
      ++msgIndex;
    }
    co_yield Wait::NextFrame();
  }
  TaskSystem::TaskWasCompleted(AllTaksEnum::Derud_Ascend_upwards_and_find_Derud, Time::Now());
}

void RezovudovCryingSequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && levelMusic) {
    music->PlayMusic(levelMusic, kLevelMusicFade, false);
  }
}

void RezovudovCryingSequence::ReminderAboutPuppet() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // A missing mech or tool counts as not equipped, so the reminder is still tried then.
  const bool equipped = mech && mech->puppetTool && mech->puppetTool->isEquipped;
  if (!equipped) TryBark(reminderToUsePuppetInstance);
}

void RezovudovCryingSequence::RightDirecionBarks() { TryBark(rightDirectionBarkInstance); }

void RezovudovCryingSequence::AfterKillingSomeLarvae() { TryBark(afterKillingLarvaeInstance); }

void RezovudovCryingSequence::WhenDisabled() {
  if (larvae) larvae->onDefeated.Remove(*this, &RezovudovCryingSequence::AfterKillingSomeLarvae);
}

void RezovudovCryingSequence::WhenDestroyed() {
  messageRoutine.StopIfActive();
  VPSequenceBigCoroutine::WhenDestroyed();
}

// --- Derud found ---

void DerudFoundSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  vpObjInsideRoom = ObjectsUnder(debrisInRoom);
  vpObjNearDerud = ObjectsUnder(debrisWithDerud);
  bark_PickDerudUpInstance = InstanceOf(bark_PickDerudUp);
  // Grabbing or infesting one of these starts the story, while the room's objects in the next loop
  // just report their destruction. Deaths from both groups go to the same counter.
  for (const Ref<VPObject>& object : vpObjNearDerud) {
    if (!object) continue;
    object->onInfesterAdded.Add(*this, &DerudFoundSequence::HasInteractedStartSequence);
    object->onDie.Add(*this, &DerudFoundSequence::ObjectDestroyed);
    object->onBecomeGrabbed.Add(*this, &DerudFoundSequence::HasInteractedStartSequence);
  }
  for (const Ref<VPObject>& object : vpObjInsideRoom) {
    if (object) object->onDie.Add(*this, &DerudFoundSequence::ObjectDestroyed);
  }
}

void DerudFoundSequence::HasInteractedStartSequence() {
  // Several objects can call this, and one object can do so more than once; when the sequence has
  // left NotPlaying, further calls return here and leave the music alone.
  if (playbackState != PlaybackState::NotPlaying) return;
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopMusic(kFoundMusicFade);
    music->StopAllCombatMusic(kFoundCombatMusicFade, false);
  }
  TryStartSequence(false);
}

void DerudFoundSequence::ObjectDestroyed() {
  ++destroyedCounter;
  // One less than the number of objects found in the room, so with six of them the threshold is 5
  // and the fifth counted death triggers the prompt. toldToPickDerud keeps later deaths from
  // repeating it.
  const int lastStanding = static_cast<int>(vpObjInsideRoom.size()) - 1;
  if (destroyedCounter >= lastStanding && !toldToPickDerud) {
    TryBark(bark_PickDerudUpInstance);
    KillLarvaeAround();
    toldToPickDerud = true;
  }
}

void DerudFoundSequence::KillLarvaeAround() {
  for (const Ref<BaseEnemyGroup>& group : larvaeAround) {
    if (group) group->KillAll();
  }
}

void DerudFoundSequence::LoadNextScene() {
  // The reset comes before the load, and runs even when no milestone is assigned.
  PilotableHeadsetManager::ResetBeforeMerge();
  if (load) load->LoadMilestone();
}

void DerudFoundSequence::MarkFinished() { VPSequenceBigCoroutine::MarkFinished(); }

Routine DerudFoundSequence::SequenceBody() {
  TaskSystem::TaskWasCompleted(AllTaksEnum::Rescue_the_King_of_Phoenix, Time::Now());
  TaskSystem::TaskWasCompleted(AllTaksEnum::Derud_Ascend_upwards_and_find_Derud, Time::Now());
  if (loadObject && !loadObject->IsActiveSelf()) loadObject->SetActive(true);

  // The flag is set before the conversation is awaited, so if a run is cut short during it, the
  // next one goes straight to the merge task instead of telling it again.
  if (!_started) {
    _started = true;
    if (foundDerud) co_yield foundDerud->PlayAndAwait(this);
  }

  TaskSystem::AddTask(AllTaksEnum::Derud_merge_with_Derud, Time::Now(), TaskSystem::kAppend);
  KillLarvaeAround();
  barkHeadsetInstance = InstanceOf(barkHeadset);
  // Starts full, so the first reminder comes after a whole interval, not at once. With an interval
  // of 10, a bark is tried on the first frame after 10 seconds have passed, and the count then
  // restarts from 10.
  float barkTimer = timeBetweenBarks;
  while (true) {
    // Checked before the timer, so a player who is already seated ends the sequence without
    // hearing a reminder.
    if (PlayerSitsInHeadset()) {
      TaskSystem::TaskWasCompleted(AllTaksEnum::Rescue_the_King_of_Phoenix, Time::Now());
      co_return;
    }
    barkTimer -= Time::Delta();
    if (barkTimer < 0.0f) {
      TryBark(barkHeadsetInstance);
      barkTimer = timeBetweenBarks;
    }
    co_yield Wait::NextFrame();
  }
}

// --- The golden frappe ---

Routine UseGOldenFrappe::SequenceBody() {
  // The playback is not awaited: the body ends a frame later, whatever is still playing.
  if (useGoldenFrap) useGoldenFrap->PlayImmediately(true);
  co_yield Wait::NextFrame();
}

}  // namespace vp
