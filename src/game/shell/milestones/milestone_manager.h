#pragma once

#include <limits>
#include <map>

#include "game/core/scene/singleton_kestrel.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

class ChapterInformationObject;
class MilestoneDataObject;
struct MilestoneData;

/// Answers how far the story has come, and moves it on. The milestone itself is kept in the active
/// slot, so it changes with the slot, unannounced.
class MilestoneManager final : public SingletonKestrel<MilestoneManager> {
 public:
  /// By every `SetMilestone`, even of the same milestone, before the game is saved.
  static Event<VPMilestone> milestoneChanged;
  /// In pause-friendly time.
  static inline float LastMilestoneSetTimestamp = std::numeric_limits<float>::max();

  /// `NONE` while there is no manager.
  static VPMilestone CurrentMilestone();
  static std::string MilestoneToLoacalizedString(VPMilestone milestone);

  VPMilestone GetCurrentMilestone() const;
  VPMilestone GetPreviousMilestone() const;
  /// Enforces the promises of all before it, begins its own, unlocks chapters and saves at once.
  void SetMilestone(VPMilestone key);

  /// Null for a milestone that the asset lacks.
  std::shared_ptr<MilestoneData> GetMilestoneData(VPMilestone key) const;
  /// Its position in the asset. `END` comes after them all; `START` and any that is missing give
  /// -1.
  int GetIndexOfMilestone(VPMilestone key) const;
  /// Both bounds count. `START` and `END` leave their side open.
  bool IsMilestoneInRange(VPMilestone key, VPMilestone min, VPMilestone max) const;
  bool IsCurrentMilestoneInRange(VPMilestone min, VPMilestone max) const;
  /// By index.
  void Sort(std::vector<VPMilestone>& milestones) const;
  /// A slot's saved milestone, or, when play cannot resume there because no milestone with a scene
  /// has that number, the nearest one below that has a scene, with a warning; `NONE` when there is
  /// none below. `NONE`, `START` and `END` stay as they are.
  VPMilestone RepairSavedMilestone(VPMilestone saved) const;

  /// A hint for the next scene of where the player comes from.
  void SetSubMilestoneFlag(VPMilestone flag) { _subMilestoneFlag = flag; }
  /// Reading resets it to `NONE`.
  VPMilestone GetSubMilestoneFlag() { return std::exchange(_subMilestoneFlag, VPMilestone::NONE); }

  Ref<ChapterInformationObject> GetChapterInformation() const { return _chapterInformationObject; }

 private:
  VP_DESCRIBED(MilestoneManager);

  void OnSetSingleton() override;
  /// Mends the active slot's milestone, to be written back with the next save.
  void RepairActiveMilestone();
  void AssertMilestonePromises(VPMilestone at);
  void TryToUnlockChapters(VPMilestone milestone);

  Ref<MilestoneDataObject> _milestoneData;
  Ref<ChapterInformationObject> _chapterInformationObject;

  VPMilestone _currentMilestone = VPMilestone::NONE;  // as last set, for debugging
  VPMilestone _previousMilestone = VPMilestone::NONE;
  VPMilestone _subMilestoneFlag = VPMilestone::NONE;
  std::vector<std::shared_ptr<MilestoneData>> _datas;
  std::map<VPMilestone, std::shared_ptr<MilestoneData>> _milestoneDict;
};

}  // namespace vp
