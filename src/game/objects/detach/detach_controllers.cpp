/*
 * Answers, for the flattening of a scene, which transforms may be taken out and which must stay.
 * One controller answers for its own transform alone, the other for those below it; in both, a
 * flag puts what they offer in either the static or the dynamic list, never in both.
 */
#include "game/objects/detach/detach_controllers.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPBasicDetachController, Component) {
  VP_FIELDS(IsDetachable, IsStatic, KeepSubHierarchyIntact);
}

std::vector<Ref<Transform>> VPBasicDetachController::SelfIf(bool condition) const {
  if (!condition) return {};
  return {GetTransform()};
}

std::vector<Ref<Transform>> VPBasicDetachController::GetStaticDetachables() {
  return SelfIf(IsDetachable && IsStatic);
}

std::vector<Ref<Transform>> VPBasicDetachController::GetDynamicDetachables() {
  return SelfIf(IsDetachable && !IsStatic);
}

std::vector<Ref<Transform>> VPBasicDetachController::GetIntactRoots() {
  return SelfIf(KeepSubHierarchyIntact);
}

std::vector<Ref<Transform>> VPBasicDetachController::GetUndetachables() {
  return SelfIf(!IsDetachable);
}

VP_DESCRIBE(VPDetachChildren, Component) { VP_FIELDS(IsStatic, RecursiveIterations); }

std::vector<Ref<Transform>> VPDetachChildren::Iterate(const Transform& parent, int level) const {
  std::vector<Ref<Transform>> found;
  for (Ref<Transform> child : parent.GetChildren()) {
    found.push_back(child);
    // Level 0 is the children, so a RecursiveIterations of 0 offers them alone, 1 adds the
    // grandchildren, and a negative value acts as 0.
    if (level >= RecursiveIterations) continue;
    std::ranges::copy(Iterate(*child, level + 1), std::back_inserter(found));
  }
  return found;
}

std::vector<Ref<Transform>> VPDetachChildren::GetStaticDetachables() {
  if (!IsStatic) return {};
  return Iterate(*GetTransform(), 0);
}

std::vector<Ref<Transform>> VPDetachChildren::GetDynamicDetachables() {
  if (IsStatic) return {};
  return Iterate(*GetTransform(), 0);
}

}  // namespace vp
