/*
 * Keeps the current milestone in the save data and carries out what follows from a change:
 * promises, chapter unlocks, an event and a save. On start-up it indexes the milestone asset and
 * repairs a saved milestone that has no scene. Two orders are in use: ranges, promises and sorting
 * go by position in the asset, while the repair and the chapter unlocks compare the enum values
 * themselves.
 */
#include "game/shell/milestones/milestone_manager.h"

#include "engine/scene/prelude.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_promise.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(MilestoneManager, Component) {
  VP_FIELDS(_milestoneData, _chapterInformationObject);
  VP_OPERATIONS(SetMilestone, SetSubMilestoneFlag);
  VP_READOUT("CurrentMilestone", self.GetCurrentMilestone());
  VP_READOUT("_currentMilestone", self._currentMilestone);
  VP_READOUT("_previousMilestone", self._previousMilestone);
}

Event<VPMilestone> MilestoneManager::milestoneChanged;

void MilestoneManager::OnSetSingleton() {
  _datas = _milestoneData->Datas;
  for (int i = 0; const std::shared_ptr<MilestoneData>& data : _datas) {
    if (!data) Fail("Entry {} of {} is empty", i, _milestoneData->GetName());
    // Positions count from 0 in the order of the asset; GetIndexOfMilestone returns them.
    data->Index = i++;
    if (!_milestoneDict.emplace(data->MilestoneKey, data).second) {
      Fail("{} lists the milestone {} twice", _milestoneData->GetName(), data->MilestoneKey);
    }
  }
  // Must follow the loop, because the repair looks up scenes through the dictionary filled there.
  RepairActiveMilestone();
}

void MilestoneManager::RepairActiveMilestone() {
  VPGameData::MilestoneSaveData& saved = *VPGameData::MILESTONES;
  const VPMilestone repaired = RepairSavedMilestone(saved.LatestMilestone);
  // An unchanged milestone leaves the save data unmarked.
  if (repaired == saved.LatestMilestone) return;
  saved.LatestMilestone = repaired;
  saved.MarkDirty();
}

VPMilestone MilestoneManager::RepairSavedMilestone(VPMilestone saved) const {
  // Keys outside the story are kept as they are, even without a scene.
  if (!VPMilestoneExtentions::IsStoryMilestone(saved)) return saved;
  const auto hasScene = [this](VPMilestone key) {
    const auto data = GetMilestoneData(key);
    return data && data->RootScene;
  };
  if (hasScene(saved)) return saved;
  // Finds the highest story key below the saved one that has a scene, whatever order the
  // dictionary is walked in. If the saved value is 7 and scenes exist for 3, 5 and 9, `below` ends
  // at 5. If none qualifies, the result is NONE.
  VPMilestone below = VPMilestone::NONE;
  for (const auto& [key, data] : _milestoneDict) {
    if (key < saved && key > below && VPMilestoneExtentions::IsStoryMilestone(key) && hasScene(key))
      below = key;
  }
  Log::Warning("The saved milestone {} has no scene to load; the slot resumes at {}", ToInt(saved),
               EnumName(below));
  return below;
}

VPMilestone MilestoneManager::CurrentMilestone() {
  return Instance ? Instance->GetCurrentMilestone() : VPMilestone::NONE;
}

std::string MilestoneManager::MilestoneToLoacalizedString(VPMilestone milestone) {
  const auto data = Instance ? Instance->GetMilestoneData(milestone) : nullptr;
  return data ? data->GetLocalizedName() : EnumName(milestone);
}

VPMilestone MilestoneManager::GetCurrentMilestone() const {
  return VPGameData::MILESTONES->LatestMilestone;
}

VPMilestone MilestoneManager::GetPreviousMilestone() const {
  return VPGameData::MILESTONES->PreviousMilestone;
}

// The new milestone is stored before anything else reacts, since listeners such as the range
// checks read it back from the save data. Saving comes last, so that the file includes the
// chapters unlocked on the way. Setting the same key again still runs every step.
void MilestoneManager::SetMilestone(VPMilestone key) {
  if (VPTimeInfo::I) LastMilestoneSetTimestamp = VPTimeInfo::Now();
  _currentMilestone = key;
  const VPMilestone old = std::exchange(VPGameData::MILESTONES->LatestMilestone, key);
  // Setting the current milestone again must not make it its own predecessor, so the previous one
  // changes only with the key.
  if (key != old) VPGameData::MILESTONES->PreviousMilestone = _previousMilestone = old;

  AssertMilestonePromises(key);
  TryToUnlockChapters(key);
  GameDataManager::FlagHasStartedGame();
  milestoneChanged.Raise(key);
  VPGameData::SaveToFile();
}

void MilestoneManager::AssertMilestonePromises(VPMilestone at) {
  const int index = GetIndexOfMilestone(at);
  if (index < 1) return;
  // At index 2, the promises of entries 0 and 1 are forced and those of entry 2 begin. END has the
  // index one past the last entry, so every promise is forced, and the second condition keeps the
  // loop within the list.
  for (int i = 0; i <= index && i < std::ssize(_datas); ++i) {
    if (!_datas[i]->Promises) continue;
    for (Ref<BaseMilestonePromise> promise : _datas[i]->Promises->GetPromises()) {
      if (i < index) {
        promise->ForceFulfillPromise();
      } else {
        promise->OnBeginMilestone();
      }
    }
  }
}

void MilestoneManager::TryToUnlockChapters(VPMilestone milestone) {
  if (!_chapterInformationObject) return;
  bool isAnyNew = false;
  for (const auto& chapter : _chapterInformationObject->ChapterInformations) {
    // Compares enum values, so a jump ahead also unlocks the chapters passed over. A chapter
    // without a title is skipped, as the title is its key in the save.
    if (!chapter || chapter->ChapterTitle.empty() || chapter->UnlockedAtMilestone > milestone)
      continue;
    isAnyNew |= VPGameData::CHAPTERS->SetChapterUnlocked(chapter->ChapterTitle);
  }
  if (isAnyNew) VPGameData::CHAPTERS->MarkDirty();
}

std::shared_ptr<MilestoneData> MilestoneManager::GetMilestoneData(VPMilestone key) const {
  const auto entry = _milestoneDict.find(key);
  return entry == _milestoneDict.end() ? nullptr : entry->second;
}

int MilestoneManager::GetIndexOfMilestone(VPMilestone key) const {
  // END lies after all entries and START before them, whether or not the asset lists them. A key
  // without an entry also gives -1.
  if (key == VPMilestone::END) return static_cast<int>(_datas.size());
  const auto data = key == VPMilestone::START ? nullptr : GetMilestoneData(key);
  return data ? data->Index : -1;
}

bool MilestoneManager::IsMilestoneInRange(VPMilestone key, VPMilestone min, VPMilestone max) const {
  const int index = GetIndexOfMilestone(key);
  // Both ends are included: with min at index 2 and max at index 4, index 4 is inside and 5 is
  // outside. START and END leave their side open without a lookup.
  return (min == VPMilestone::START || index >= GetIndexOfMilestone(min)) &&
         (max == VPMilestone::END || index <= GetIndexOfMilestone(max));
}

bool MilestoneManager::IsCurrentMilestoneInRange(VPMilestone min, VPMilestone max) const {
  return IsMilestoneInRange(GetCurrentMilestone(), min, max);
}

void MilestoneManager::Sort(std::vector<VPMilestone>& milestones) const {
  // Keys with index -1 come first and END last; keys with equal indices keep their order.
  std::ranges::stable_sort(milestones, {},
                           [this](VPMilestone key) { return GetIndexOfMilestone(key); });
}

}  // namespace vp
