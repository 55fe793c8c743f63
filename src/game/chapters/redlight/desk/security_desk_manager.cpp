/*
 * Sets up the security desk area for the current milestone: which scene parts are active, which
 * doors and tubes are locked, which tasks are given and when the desk music plays. OnLoad has to
 * come before WhenStarted, which reads the milestone, and before OnSceneLoad, which may unlock a
 * door that OnLoad locks. The saved flag for Vavira's first visit then decides whether her talks
 * count as heard. Trigger events keep isInSecurityDeskArea current, and the task routine reads it
 * after its delay.
 */
#include "game/chapters/redlight/desk/security_desk_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/desk/base_vavira_sequence.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/objects/doors/sliding_door.h"
#include "game/objects/doors/turnstyle_door.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

VP_DESCRIBE(SecurityDeskManager, Component) {
  VP_FIELDS(_firstVisitParent, _afterZodidaUploadParent, _securityDeskDoor, _mechSzaduzos,
            _lobbyDoors, doorBlocker, securityDeskMusic, hasHeardTheseVavira, internalSequence,
            securityDeskTrigger);
  VP_OPERATIONS(LobbyDoors, LockMechSzaduzo, SecurityMusic, PlayerIsInSecurityDesk,
                playerIsOutOfSecurityDesk, SetHasHeardVaviraFirstVisit);
  VP_READOUT("isInSecurityDeskArea", self.IsInSecurityDeskArea());
}

namespace {

constexpr float kNoSound = TaskSystem::kRestored;

void LockDoor(const Ref<SlidingDoor>& door) {
  if (door) door->SetLocked(true);
}

}  // namespace

void SecurityDeskManager::SetHasHeardVaviraFirstVisit(bool heard) {
  // Without save data the change is dropped. An unchanged value returns too, so the save callback
  // runs only for a real change.
  if (!_data || _data->HasHeardVaviraFirstVisit == heard) return;
  _data->HasHeardVaviraFirstVisit = heard;
  if (_onSaveDataUpdated) _onSaveDataUpdated();
}

// Other milestones switch both parents off and leave every lock as it was.
void SecurityDeskManager::OnLoad(VPMilestone currentMilestone) {
  currMilestone = currentMilestone;
  if (_firstVisitParent) {
    _firstVisitParent->SetActive(currentMilestone ==
                                 VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  }
  if (_afterZodidaUploadParent) {
    _afterZodidaUploadParent->SetActive(currentMilestone ==
                                        VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
  }
  if (currentMilestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict) {
    LockDoor(_securityDeskDoor);
    // A player spawned inside the desk area counts as inside from the start.
    if (securityDeskTrigger && securityDeskTrigger->IsMechColliderInside()) {
      isInSecurityDeskArea = true;
      SecurityMusic(true);
    }
    LobbyDoors(true);
    LockMechSzaduzo(true);
  } else if (currentMilestone == VPMilestone::_225_PlazaDestroyed_AfterUploadZodida) {
    LockDoor(_securityDeskDoor);
    // Opens the lobby but does not touch the tubes; the desk door stays locked unless OnSceneLoad
    // finds the first visit already heard.
    LobbyDoors(false);
  }
}

// Takes over the save data and its callback, hooks up the area trigger, and rebuilds the state
// after a first visit: quest flags, open door, heard talks.
void SecurityDeskManager::OnSceneLoad(std::shared_ptr<SecurityDeskSaveData> saveData,
                                      std::function<void()> onSaveDataUpdated) {
  _data = std::move(saveData);
  _onSaveDataUpdated = std::move(onSaveDataUpdated);
  if (securityDeskTrigger) {
    securityDeskTrigger->OnPlayerEnter.AddUnique(*this,
                                                 &SecurityDeskManager::PlayerIsInSecurityDesk);
    securityDeskTrigger->OnPlayerExit.AddUnique(*this,
                                                &SecurityDeskManager::playerIsOutOfSecurityDesk);
  }
  if (!GetHasHeardVaviraFirstVisit()) return;
  Questboard::SetFlag(LarvaArenaQuestDiagram::MetBouglas);
  Questboard::SetFlag(LarvaArenaQuestDiagram::BouglasToldAboutZodida);
  if (_securityDeskDoor) _securityDeskDoor->SetLocked(false);
  for (const Ref<BaseVaviraSequence>& heard : hasHeardTheseVavira) {
    // Written straight into the state, without MarkFinished, so the talks' own trigger clean-up
    // does not run. It is enough to make CheckIfSequenceCanBePlayed refuse them.
    if (heard) heard->playbackState = VPScriptedSequence::PlaybackState::FinishedSuccess;
  }
  // Needs no trigger: a player who comes back gets this talk by waiting.
  if (internalSequence) internalSequence->TryPlayingAgainInSeconds(8.0f);
}

void SecurityDeskManager::WhenStarted() {
  if (currMilestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict) {
    GlobalCoroutineContainer::AddThread(C_FirstTasks(), this);
  }
}

void SecurityDeskManager::WhenDestroyed() {
  // Mirrors the subscriptions of OnSceneLoad, so the trigger does not call into a destroyed
  // manager.
  if (!securityDeskTrigger) return;
  securityDeskTrigger->OnPlayerEnter.Remove(*this, &SecurityDeskManager::PlayerIsInSecurityDesk);
  securityDeskTrigger->OnPlayerExit.Remove(*this, &SecurityDeskManager::playerIsOutOfSecurityDesk);
}

// Gives the opening tasks by where the player is once the delay has passed, so walking in during
// the wait counts as being inside. Outside, the general tasks are given; inside, either the talk
// with Vavira or, when that was heard before, the way on to Vude.
Routine SecurityDeskManager::C_FirstTasks() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTaskDelay, this);
  if (!isInSecurityDeskArea) {
    TaskSystem::AddTask(AllTaksEnum::PlazaDestroyed_Restore_Power, kNoSound, TaskSystem::kAppend);
    // Once she has been met, her task stays done when the district is come back to.
    const Ref<RLDQuestlineController> quests = FindInScenes<RLDQuestlineController>();
    // With no controller or no data she counts as not met, so the task is given rather than lost.
    if (!quests || !quests->GetData() || !quests->GetHasMetWithZodida()) {
      TaskSystem::AddTask(AllTaksEnum::PlazaDestroyed_Speak_with_Zodida, kNoSound,
                          TaskSystem::kAppend);
    }
    TaskSystem::TaskWasCompleted(AllTaksEnum::PlazaDestroyed_Talk_to_beetle, kNoSound);
  } else if (!GetHasHeardVaviraFirstVisit()) {
    if (!HasAVaviraTalkBegun()) {
      TaskSystem::AddTask(AllTaksEnum::PlazaDestroyed_Talk_to_beetle, kNoSound,
                          TaskSystem::kAppend);
    }
  } else if (!HasTheArenaAdmittanceBegun()) {
    // A number taken on an earlier visit sent the mech on to Vude's, and nothing of the bouncer's
    // has been saved since: the task that her talk gave is given again, for it is the way on.
    TaskSystem::AddTask(AllTaksEnum::PlazaDestroyed_Go_to_Vude, kNoSound, TaskSystem::kAppend);
  }
}

bool SecurityDeskManager::HasTheArenaAdmittanceBegun() const {
  const Ref<ArenaAdmittanceSequence> admittance = FindInScenes<ArenaAdmittanceSequence>();
  // When no admittance sequence is found the answer is false, so C_FirstTasks gives the Vude task.
  return admittance && admittance->GetSavedProgress() !=
                           ArenaAdmittanceSequence::SaveableProgressState::NotStarted;
}

// Her take-a-number talk ticks the beetle task off as it begins, which can come before the task
// routine's wait is over when the district loads with the mech at her desk: given after that, the
// task would stay in the list though she has been asked.
bool SecurityDeskManager::HasAVaviraTalkBegun() const {
  // Playing, paused and finished all count as begun, including the talks that OnSceneLoad marked
  // as finished. Empty entries are skipped, and an empty list gives false.
  return std::ranges::any_of(hasHeardTheseVavira, [](const Ref<BaseVaviraSequence>& talk) {
    return talk && talk->playbackState != VPScriptedSequence::PlaybackState::NotPlaying;
  });
}

// The blocker and the turnstiles are switched together. A missing blocker is only logged, and the
// doors are still set.
void SecurityDeskManager::LobbyDoors(bool shouldLock) {
  if (doorBlocker) {
    doorBlocker->SetActive(shouldLock);
  } else {
    Log::Error("Please Add Door Blocker");
  }
  for (const Ref<TurnstyleDoor>& door : _lobbyDoors) {
    if (door) door->SetLockedQuietly(shouldLock);
  }
}

void SecurityDeskManager::LockMechSzaduzo(bool shouldLock) {
  for (const Ref<MechSzaduzo>& tube : _mechSzaduzos) {
    if (tube) tube->isLoocked = shouldLock;
  }
}

// Each call adds its own delayed routine and cancels none. As the delay is the same for all, they
// take effect in call order: entering and then leaving a second later starts the music and stops
// it about a second after.
void SecurityDeskManager::SecurityMusic(bool turnOn) {
  GlobalCoroutineContainer::AddThread(C_SwitchMusic(turnOn), this);
}

Routine SecurityDeskManager::C_SwitchMusic(bool turnOn) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kMusicDelay, this);
  if (!securityDeskMusic) co_return;
  if (!turnOn) {
    securityDeskMusic->Stop();
  } else if (!securityDeskMusic->IsPlaying()) {
    securityDeskMusic->PlayOnSelf();
  }
}

void SecurityDeskManager::PlayerIsInSecurityDesk() {
  // The flag changes at once while the music waits for its delay, so C_FirstTasks does not depend
  // on the sound.
  isInSecurityDeskArea = true;
  SecurityMusic(true);
}

void SecurityDeskManager::playerIsOutOfSecurityDesk() {
  SecurityMusic(false);
  isInSecurityDeskArea = false;
}

}  // namespace vp
