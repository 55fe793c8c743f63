/*
 * Owns the district's quest record at run time and spreads changes to it through the scene.
 * `OnSceneLoad` binds the record, loads questlines and rewards, starts the other controllers and
 * then restores the quest board, so it has to run before the setters, which write to the record
 * unchecked. A setter stores its value first, then updates board, tasks and scene objects, raises
 * its event if it has one, and finally requests a save.
 */
#include "game/chapters/redlight/quests/rld_questline_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/boat/flamingo_boat_trigger.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"
#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/characters/district/hints/rld_acolyte_manager.h"
#include "game/characters/district/varidid.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(RLDQuestlineController, Component) {
  VP_FIELDS(_pawnShopController, _zodidaCompoundController, _rldAcolyteManager, _mergeHotelDoor,
            _varidid, _flamingoBoatTrigger, _questlines, _rewardObjs, OnMeetWithZodida,
            OnMeetWithPawnshopOwner, OnHasStartedQuest);
  VP_OPERATIONS(SetMilestone);
  VP_READOUT("HasMetWithZodida", self.GetHasMetWithZodida());
  VP_READOUT("HasStartedOarQuest", self.GetHasStartedOarQuest());
  VP_READOUT("HasMetWithPawnshopOwner", self.GetHasMetWithPawnshopOwner());
  VP_READOUT("PlayerHasOar", self.GetPlayerHasOar());
  VP_READOUT("NumMeetVarididSequences", self.GetNumMeetVarididSequences());
  VP_READOUT("NumBrotherFightSequences", self.GetData()->NumBrotherFightSequences);
}

namespace {

constexpr float kNoSound = TaskSystem::kRestored;

}  // namespace

void RLDQuestlineController::SetMilestone(VPMilestone milestone) {
  if (_pawnShopController) _pawnShopController->OnSetMilestone(milestone);
  if (_zodidaCompoundController) _zodidaCompoundController->OnSetMilestone(milestone);
  if (_rldAcolyteManager) _rldAcolyteManager->OnSetMilestone(milestone);
  for (const Ref<BaseRLDQuestline>& questline : _questlines) {
    if (questline) questline->OnSetMilestone(milestone);
  }
}

void RLDQuestlineController::OnSceneLoad(std::shared_ptr<RLDQuestlineControllerSaveData> saveData,
                                         std::function<void()> onSaveDataUpdated) {
  // The door starts closed at each load; `RestoreSavedFlags` opens it again if the oar quest has
  // begun.
  SetMergeHotelDoorOpen(false);
  _onSaveDataUpdated = std::move(onSaveDataUpdated);
  if (!saveData) {
    Log::Warning("{}: the district's questline record was missing; it starts afresh",
                 GetSceneObject()->GetPath());
    saveData = std::make_shared<RLDQuestlineControllerSaveData>();
  }
  _data = std::move(saveData);
  // Cleared so that a second load cannot keep the active questline of the first.
  _activeQuestline = nullptr;
  for (const Ref<BaseRLDQuestline>& questline : _questlines) {
    if (!questline) continue;
    // The questline loads first because its status is read from the record that loading binds.
    questline->OnSceneLoad(this);
    if (questline->GetStatus() != BaseRLDQuestline::QuestStatus::Started_Active) continue;
    if (_activeQuestline) Log::Warning("2 Active QL - Shouldn't be allowed.");
    // If two questlines are active, the later one in the list wins after the warning, and its load
    // point is the one used.
    _activeQuestline = questline;
  }
  LoadRewardObjects();
  // The entry is created before it is handed over, so the acolyte manager gets one even from an
  // older or fresh record.
  if (!_data->AcolyteSaveData) _data->AcolyteSaveData = std::make_shared<RLDAcolyteSaveData>();
  if (_zodidaCompoundController) _zodidaCompoundController->Initialize(this);
  if (_pawnShopController) _pawnShopController->OnSceneLoaded(this);
  if (_rldAcolyteManager) _rldAcolyteManager->OnSceneLoaded(this, _data->AcolyteSaveData);
  // Comes last, once the questlines and the other controllers are loaded.
  RestoreSavedFlags();
}

void RLDQuestlineController::LoadRewardObjects() {
  // This is a copy of the list, from which entries are struck off as they are claimed; the record
  // itself loses nothing. If two rewards share a key and one entry is saved, the first reward
  // takes it and the second gets a new entry.
  std::vector<std::shared_ptr<RLDQuestRewardSaveData>> unmatched = _data->RewardObjectSaves;
  for (const Ref<RLDQuestRewardObj>& reward : _rewardObjs) {
    if (!reward) continue;
    reward->GetSceneObject()->SetActive(false);
    const auto saved = std::ranges::find_if(unmatched, [&](const auto& entry) {
      // Null entries in the record are passed over.
      return entry && entry->RewardKey == reward->GetKey();
    });
    std::shared_ptr<RLDQuestRewardSaveData> entry;
    if (saved != unmatched.end()) {
      // The pointer is copied out before the erase, which invalidates the iterator.
      entry = *saved;
      unmatched.erase(saved);
    } else {
      entry = std::make_shared<RLDQuestRewardSaveData>();
      entry->RewardKey = reward->GetKey();
      // The record and the reward share this entry, so later writes by the reward show up in the
      // record.
      _data->RewardObjectSaves.push_back(entry);
    }
    reward->Load(entry, this);
    // Must follow `Load`, since the getter answers false until the entry is bound.
    if (reward->GetIsTurnedIntoPawnShop() && _pawnShopController) {
      _pawnShopController->LoadInRewardObject(reward);
    }
  }
}

// Sets board flags directly instead of going through the setters, so loading raises no meeting
// events, adds no tasks and requests no save.
void RLDQuestlineController::RestoreSavedFlags() {
  if (_data->HasMetWithZodida) {
    Questboard::SetFlag(ZodidaQuestDiagram::MetZodida);
    Questboard::SetFlag(ZodidaQuestDiagram::GotFannyPackQuest);
  } else {
    SetVarididShown(false);
  }
  if (_data->HasStartedOarQuest) {
    Questboard::SetFlag(ZodidaQuestDiagram::RiverHint);
    Questboard::SetFlag(VarididQuestDiagram::MetVaridid);
    SetMergeHotelDoorOpen(true);
  }
  if (_data->HasMetWithPawnshopOwner) Questboard::SetFlag(VarididQuestDiagram::MetPawnshopOwner);
  if (_data->PlayerHasOar) Questboard::SetFlag(VarididQuestDiagram::GotTheOar);
}

bool RLDQuestlineController::ShouldLoadIntoQuest(Ref<VPSpawnPoint>& spawnPoint) const {
  // The result is false both when no questline is active and when the active one has no load
  // point; `spawnPoint` is null in either case.
  spawnPoint = _activeQuestline ? _activeQuestline->GetLoadSpawnPoint() : nullptr;
  return static_cast<bool>(spawnPoint);
}

void RLDQuestlineController::OnSaveDataUpdated() {
  if (_onSaveDataUpdated) _onSaveDataUpdated();
}

void RLDQuestlineController::SetHasMetWithZodida(bool value) {
  _data->HasMetWithZodida = value;
  // False changes just the saved value: board flags, tasks and scene objects stay as they are. The
  // other flag setters work the same way.
  if (value) {
    SetVarididShown(true);
    if (_flamingoBoatTrigger) _flamingoBoatTrigger->GetSceneObject()->SetActive(false);
    Questboard::SetFlag(ZodidaQuestDiagram::MetZodida);
    Questboard::SetFlag(ZodidaQuestDiagram::GotFannyPackQuest);
    TaskSystem::AddTask(AllTaksEnum::RLD_Find_the_fanny_pack, kNoSound, 0);
    TaskSystem::AddTask(AllTaksEnum::RLD_Seek_out_the_King_of_Phoenix, kNoSound, 1);
    ListTheVarididTask();
    OnMeetWithZodida.Raise();
  }
  // Saving after the event means that changes listeners make to the record are in place when the
  // callback runs.
  OnSaveDataUpdated();
}

void RLDQuestlineController::SetHasStartedOarQuest(bool value) {
  _data->HasStartedOarQuest = value;
  if (value) {
    Questboard::SetFlag(ZodidaQuestDiagram::RiverHint);
    Questboard::SetFlag(VarididQuestDiagram::MetVaridid);
    SetMergeHotelDoorOpen(true);
    // Completes the task that `ListTheVarididTask` adds.
    TaskSystem::TaskWasCompleted(AllTaksEnum::RLD_Take_the_Lazy_River, kNoSound);
    OnHasStartedQuest.Raise();
  }
  OnSaveDataUpdated();
}

void RLDQuestlineController::SetHasMetWithPawnshopOwner(bool value) {
  _data->HasMetWithPawnshopOwner = value;
  if (value) {
    Questboard::SetFlag(VarididQuestDiagram::MetPawnshopOwner);
    // Questlines still waiting for this meeting activate themselves and load again from this same
    // record, which already holds the new value.
    OnMeetWithPawnshopOwner.Raise();
  }
  OnSaveDataUpdated();
}

void RLDQuestlineController::SetPlayerHasOar(bool value) {
  _data->PlayerHasOar = value;
  if (value) {
    Questboard::SetFlag(VarididQuestDiagram::GotTheOar);
    TaskSystem::AddTask(AllTaksEnum::RLD_Take_Boat_Ride, kNoSound, TaskSystem::kAppend);
    // Getting the oar ends the task of helping citizens, whatever the state of the single
    // questlines.
    TaskSystem::TaskWasCompleted(AllTaksEnum::RLD_Help_Citizens, kNoSound);
  }
  OnSaveDataUpdated();
}

void RLDQuestlineController::SetNumMeetVarididSequences(int value) {
  _data->NumMeetVarididSequences = value;
  OnSaveDataUpdated();
}

void RLDQuestlineController::ListTheVarididTask() {
  // If the oar quest began before the meeting with Zodida, the task has already been reported
  // complete, and adding it now would list finished work.
  if (_data->HasStartedOarQuest) return;
  TaskSystem::AddTask(AllTaksEnum::RLD_Take_the_Lazy_River, kNoSound, TaskSystem::kAppend);
}

void RLDQuestlineController::SetVarididShown(bool shown) {
  if (_varidid) _varidid->GetSceneObject()->SetActive(shown);
}

void RLDQuestlineController::SetMergeHotelDoorOpen(bool open) {
  if (_mergeHotelDoor) _mergeHotelDoor->SetState(open);
}

}  // namespace vp
