#pragma once

#include <memory>
#include <vector>

#include "engine/scene/asset.h"
#include "game/shell/loading/loading_space_preset_ids.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class MilestonePromiseContainer;
class VPLocalizedStringAsset;

/// What content says of one milestone.
struct MilestoneData {
  VPMilestone MilestoneKey = VPMilestone::START;
  Ref<VPLocalizedStringAsset> LocalizedStringAsset;
  VPScene RootScene;
  Ref<MilestonePromiseContainer> Promises;
  LoadingSpacePresetIDs LoadingSpacePreset = LoadingSpacePresetIDs::PlazaMain;

  /// Its position in the asset, which the milestone manager fills in.
  int Index = -1;

  /// The name of the key, where there is no localized one.
  std::string GetLocalizedName() const;

  VP_DESCRIBED(MilestoneData);
};

/// The milestones of the game. Their order here is the one that ranges and promises go by.
class MilestoneDataObject final : public Asset {
 public:
  std::vector<std::shared_ptr<MilestoneData>> Datas;

  /// Leaves one entry for each story milestone, in story order: the first that it had, or a blank.
  void Refresh();

 private:
  VP_DESCRIBED(MilestoneDataObject);
};

/// The chapters that the chapter select offers.
class ChapterInformationObject final : public Asset {
 public:
  struct ChapterInformation {
    std::string ChapterIndex;
    /// Also its key in the save.
    std::string ChapterTitle;
    Ref<VPLocalizedStringAsset> LocalizedTitle;
    bool UnlockedFromStart = false;
    VPMilestone UnlockedAtMilestone = VPMilestone::START;
    /// Where it starts.
    VPMilestone Milestone = VPMilestone::START;
    bool SetPreviousMilestone = false;
    VPMilestone PreviousMilestone = VPMilestone::START;
    /// See `AdditionalCommands`.
    std::string AdditionalCommands;

    /// Localized, where it can be.
    std::string GetChapterTitle() const;

    VP_DESCRIBED(ChapterInformation);
  };
  using Chapter = std::shared_ptr<ChapterInformation>;

  std::vector<Chapter> ChapterInformations;

  /// The first of that title, or null.
  Chapter GetChapterInfo(std::string_view chapterName) const;
  /// Negative when `a` comes first: absent entries, then integer indices by value, then the others
  /// by index and title as texts.
  static int Sort(const Chapter& a, const Chapter& b);

 private:
  VP_DESCRIBED(ChapterInformationObject);
};

}  // namespace vp
