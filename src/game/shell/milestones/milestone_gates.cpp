/*
 * Switches scene objects on and off as the current milestone enters or leaves a range. The base
 * class listens for milestone changes, asks the manager whether the range holds and caches the
 * answer, which it applies again on every enable. The derived classes decide which objects follow
 * it.
 */
#include "game/shell/milestones/milestone_gates.h"

#include "engine/scene/prelude.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

VP_DESCRIBE(BaseMilestoneCheckObj, Component) { VP_FIELDS(_earliestMilestone, _latestMilestone); }

void BaseMilestoneCheckObj::WhenWoken() {
  MilestoneManager::milestoneChanged.Add(*this, &BaseMilestoneCheckObj::OnMilestoneChanged);
  // With no manager yet, the cached answer stays false until the first milestone change.
  if (MilestoneManager::Instance) OnMilestoneChanged();
}

void BaseMilestoneCheckObj::OnMilestoneChanged() {
  // Cached first: switching its own object on enables it, and that applies the cached answer.
  _cachedIsInRange =
      MilestoneManager::Instance->IsCurrentMilestoneInRange(_earliestMilestone, _latestMilestone);
  OnRefreshMilestone(_cachedIsInRange);
}

VP_DESCRIBE(InMilestoneActivationObj, BaseMilestoneCheckObj) { VP_FIELDS(_root); }

void InMilestoneActivationObj::OnRefreshMilestone(bool isInRange) {
  // The fallback to its own object is settled at the first refresh. Until then the detach methods
  // below return empty lists if no root was authored.
  if (!_root) _root = GetSceneObject();
  _root->SetActive(isInRange);
}

std::vector<Ref<Transform>> InMilestoneActivationObj::GetStaticDetachables() {
  // A root is listed either here or among the dynamic ones, never in both.
  if (!_root || !_root->IsStatic()) return {};
  return {_root->GetTransform()};
}

std::vector<Ref<Transform>> InMilestoneActivationObj::GetDynamicDetachables() {
  if (!_root || _root->IsStatic()) return {};
  return {_root->GetTransform()};
}

std::vector<Ref<Transform>> InMilestoneActivationObj::GetIntactRoots() {
  if (!_root) return {};
  return {_root->GetTransform()};
}

VP_DESCRIBE(MilestoneActivationGroup, BaseMilestoneCheckObj) { VP_FIELDS(_objectsToActivate); }

void MilestoneActivationGroup::WhenStarted() {
  if (_missingObjectWarningAlreadyLogged) return;
  // True for an empty list, so a group without objects gives no warning.
  if (std::ranges::all_of(_objectsToActivate, [](Ref<SceneObject> object) { return bool(object); }))
    return;
  _missingObjectWarningAlreadyLogged = true;
  Log::Warning("[{}.MilestoneActivationGroup] At least one missing element. Please reserialize.",
               GetName());
}

void MilestoneActivationGroup::OnRefreshMilestone(bool isInRange) {
  for (Ref<SceneObject> object : _objectsToActivate) {
    // Missing elements are skipped, and the rest of the group still follows the range.
    if (object) object->SetActive(isInRange);
  }
}

}  // namespace vp
