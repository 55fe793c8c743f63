/*
 * Keeps an object at a stored pose relative to a fake parent, leaving the real hierarchy as it is.
 * The pose is applied in the chosen frame phases, while a global routine compares the activeness
 * of the two every frame. `SetParent` brings both up to date at once if the component is enabled.
 */
#include "game/core/components/motion/transform_childing_emulator.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(TransformChildingEmulator, Component) {
  VP_FIELDS(_fakeParent, localTransform, followPhases, followParentActiveness);
  VP_OPERATIONS(SetParent, SetLocalActiveSelf, CalculateShouldBeActive, UpdateToParent);
}

void TransformChildingEmulator::WhenWoken() {
  // Not owned, as it must go on while the object is inactive.
  if (followParentActiveness) {
    checkActiveLoop = GlobalCoroutineContainer::AddGlobalThread(CheckActivityLoop());
  }
}

Routine TransformChildingEmulator::CheckActivityLoop() {
  while (true) {
    if (_fakeParent) {
      const bool isParentActive = _fakeParent->GetSceneObject()->IsActiveInHierarchy();
      if (isParentActive != (GetSceneObject()->IsActiveSelf() && localActiveSelf)) {
        // This is what wakes the object again once its parent is back, as its own frame methods
        // cannot be relied on while it is inactive.
        GetSceneObject()->SetActive(localActiveSelf && isParentActive);
      }
    }
    co_yield Wait::NextFrame();
  }
}

void TransformChildingEmulator::SetParent(Ref<Transform> newParent, bool worldPositionStays) {
  if (worldPositionStays && newParent) {
    // Stores the present pose relative to the new parent, so the update below leaves the object
    // where it is. Otherwise the old offset is kept and the object moves to that offset from the
    // new parent.
    localTransform = EvenMoreExtensions::InverseTransformTransform(*newParent, *GetTransform());
  }
  _fakeParent = newParent;
  if (!IsEnabled()) return;
  CalculateShouldBeActive();
  UpdateToParent();
}

void TransformChildingEmulator::SetLocalActiveSelf(bool shouldBeActive) {
  if (std::exchange(localActiveSelf, shouldBeActive) != shouldBeActive) CalculateShouldBeActive();
}

void TransformChildingEmulator::CalculateShouldBeActive() {
  if (!_fakeParent) return;
  // When the parent's activeness is not followed, the object's own wish decides alone.
  GetSceneObject()->SetActive(
      localActiveSelf &&
      (!followParentActiveness || _fakeParent->GetSceneObject()->IsActiveInHierarchy()));
}

void TransformChildingEmulator::UpdateToParent() {
  if (!_fakeParent) return;
  localTransform.localToGlobal(*_fakeParent).applyToAbsoluteValuesOf(*GetTransform());
}

void TransformChildingEmulator::FollowIn(FollowPhase phase) {
  // With `LateUpdate`, 4 & 4 is set and the pose follows after the frame, while 4 & 2 is zero and
  // the earlier phase does nothing.
  if (ToInt(followPhases) & ToInt(phase)) UpdateToParent();
}

}  // namespace vp
