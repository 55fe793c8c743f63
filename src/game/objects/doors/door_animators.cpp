/*
 * Moves door leaves with tweens. Two helpers, one to turn a leaf and one to slide it, take its
 * present pose as the start, and the three components call them with an open value or with 0. A
 * call in mid-movement therefore begins from where the leaf is.
 */
#include "game/objects/doors/door_animators.h"

#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"

namespace vp {
namespace {

void SwingLeaf(Component& door, Ref<Transform> leaf, float yaw, float seconds) {
  const Quat start = leaf->GetLocalRotation();
  // Only the yaw is replaced; the other two angles stay as they are at the call.
  const Quat goal = Quat::Euler(leaf->GetLocalEuler().WithY(yaw));
  const auto step = [leaf, start, goal](float t) {
    leaf->SetLocalRotation(Lerp(start, goal, Easing::easeInOutBounce(0.0f, 1.0f, t)));
  };
  ZoExtensions::zoTween(door, step, seconds);
}

void SlideLeaf(Component& door, Ref<Transform> leaf, float x, float seconds) {
  const Vec3 start = leaf->GetLocalPosition();
  // Captured by value, because the tween goes on calling this after SlideLeaf has returned. The
  // easing covers most of the way early: from 0 to 2, x is already 1.5 when t is 0.5.
  const auto step = [leaf, start, x](float t) {
    leaf->SetLocalPosition(Lerp(start, start.WithX(x), Easing::easeOutQuad(0.0f, 1.0f, t)));
  };
  ZoExtensions::zoTween(door, step, seconds);
}

}  // namespace

VP_DESCRIBE(DoorAnimator, Component) {
  VP_FIELDS(leftDoor, rightDoor, leftOpenAngle, rightOpenAngle, time);
  VP_OPERATIONS(Open, Close);
}

void DoorAnimator::Open() {
  SwingLeaf(*this, leftDoor, leftOpenAngle, time);
  SwingLeaf(*this, rightDoor, rightOpenAngle, time);
}

void DoorAnimator::Close() {
  SwingLeaf(*this, leftDoor, 0.0f, time);
  SwingLeaf(*this, rightDoor, 0.0f, time);
}

VP_DESCRIBE(SingleDoorAnimator, Component) {
  VP_FIELDS(door, openAngle, time);
  VP_OPERATIONS(Open, Close);
}

void SingleDoorAnimator::Open() { SwingLeaf(*this, door, openAngle, time); }

void SingleDoorAnimator::Close() { SwingLeaf(*this, door, 0.0f, time); }

VP_DESCRIBE(SlidingDoorAnimator, Component) {
  VP_FIELDS(leftDoor, rightDoor, leftOpenPos, rightOpenPos, time);
  VP_OPERATIONS(Open, Close);
}

void SlidingDoorAnimator::Open() {
  SlideLeaf(*this, leftDoor, leftOpenPos, time);
  SlideLeaf(*this, rightDoor, rightOpenPos, time);
}

void SlidingDoorAnimator::Close() {
  SlideLeaf(*this, leftDoor, 0.0f, time);
  SlideLeaf(*this, rightDoor, 0.0f, time);
}

}  // namespace vp
