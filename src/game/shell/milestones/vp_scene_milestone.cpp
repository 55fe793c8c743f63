/*
 * Works out which milestone a scene stands for and which one to preload after it. A plain scene
 * has a fixed key, a multi-scene picks one from its list by the current milestone, and the
 * destroyed plaza adds exceptions on top of that. The preload choice starts from GetMilestoneKey,
 * so an override of the key shifts the preload too.
 */
#include "game/shell/milestones/vp_scene_milestone.h"

#include "engine/scene/prelude.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

using enum VPMilestone;
using VPMilestoneExtentions::GetNext;
using VPMilestoneExtentions::IsStoryMilestone;

VP_DESCRIBE(VPSceneMilestone, Component) {
  VP_FIELDS(_milestoneKey, _overridePreloadMilestone, _preloadMilestoneOverrideKey);
  VP_OPERATIONS(SetMilestone);
}

void VPSceneMilestone::SetMilestone() {
  if (MilestoneManager::Instance) MilestoneManager::Instance->SetMilestone(GetMilestoneKey());
}

bool VPSceneMilestone::ShouldPreloadNextMilestone(VPMilestone& nextMilestone) {
  const VPMilestone key = GetMilestoneKey();
  // The override wins even when it names no story milestone; left at NONE, it turns preloading
  // off.
  nextMilestone = _overridePreloadMilestone ? _preloadMilestoneOverrideKey : GetNext(key);
  return IsStoryMilestone(nextMilestone) && nextMilestone != key;
}

VP_DESCRIBE(VPMultiSceneMilestone, VPSceneMilestone) { VP_FIELDS(_milestonesInScene); }

void VPMultiSceneMilestone::WhenLoaded() {
  if (_milestonesInScene.empty()) Fail("List at least one milestone in _milestonesInScene");
}

VPMilestone VPMultiSceneMilestone::GetMilestoneKey() {
  if (!MilestoneManager::Instance) {
    Log::Warning("Couldn't find Milestone Manager.");
    return _milestoneKey;
  }
  return GetFirstSceneMilestoneEqualOrAfter(MilestoneManager::CurrentMilestone());
}

// Needs a manager, because the order is that of the asset and not of the enum's numbers. It also
// leaves the scene's own list sorted.
VPMilestone VPMultiSceneMilestone::GetFirstSceneMilestoneEqualOrAfter(VPMilestone milestone) {
  const MilestoneManager& manager = *MilestoneManager::Instance;
  manager.Sort(_milestonesInScene);
  for (VPMilestone own : _milestonesInScene) {
    // With 90, 150 and 210 listed in that asset order and 160 current, the answer is 210. A
    // current milestone of index -1, such as START, gets the first entry.
    if (manager.GetIndexOfMilestone(own) >= manager.GetIndexOfMilestone(milestone)) return own;
  }
  const VPMilestone last = _milestonesInScene.at(_milestonesInScene.size() - 1);
  Log::Info("Entering Milestone: {} from a milestone after it: {}", last, milestone);
  return last;
}

bool VPMultiSceneMilestone::MilestoneIsInThisScene(VPMilestone milestone) const {
  return std::ranges::count(_milestonesInScene, milestone) > 0;
}

bool VPMultiSceneMilestone::ShouldPreloadNextMilestone(VPMilestone& nextMilestone) {
  const VPMilestone key = GetMilestoneKey();
  nextMilestone = GetNext(key);
  // A scene that lists 20 and 30 and stands at 20 skips 30 and preloads 40. The loop ends at the
  // latest with END, which is no story milestone.
  while (IsStoryMilestone(nextMilestone) && MilestoneIsInThisScene(nextMilestone)) {
    nextMilestone = GetNext(nextMilestone);
  }
  return IsStoryMilestone(nextMilestone) && nextMilestone != key;
}

VP_DESCRIBE(PlazaDestroyedVPMilestone, VPMultiSceneMilestone) {}

VPMilestone PlazaDestroyedVPMilestone::GetMilestoneKey() {
  // This is NONE without a manager, so the code below the early return can rely on the instance.
  const VPMilestone current = MilestoneManager::CurrentMilestone();
  if (current != _153_DestroyedTopiary && current != _155_MergeHotel)
    return VPMultiSceneMilestone::GetMilestoneKey();
  const VPMilestone previous = MilestoneManager::Instance->GetPreviousMilestone();
  // Back from a side scene, the plaza resumes the milestone the player left it with, provided it
  // lists that one.
  if (MilestoneIsInThisScene(previous)) return previous;
  Log::Info("This was it...");
  return _150_PlazaDestroyed_RedLightDistrict;
}

bool PlazaDestroyedVPMilestone::ShouldPreloadNextMilestone(VPMilestone& nextMilestone) {
  switch (GetMilestoneKey()) {
    case _090_PlazaDestroyed_BeforeTopiary:
      nextMilestone = _100_Topiary_PreUpload;
      return true;
    case _210_PlazaDestroyed_ToZodida:
      nextMilestone = _220_Upload_Zodida;
      return true;
    case _225_PlazaDestroyed_AfterUploadZodida:
      nextMilestone = _230_Climb;
      return true;
    default:
      // A plaza at 150 comes this way and preloads 153, unless its list contains that as well.
      return VPMultiSceneMilestone::ShouldPreloadNextMilestone(nextMilestone);
  }
}

}  // namespace vp
