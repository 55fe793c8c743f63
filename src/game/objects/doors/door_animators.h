#pragma once

#include "engine/scene/component.h"

namespace vp {

// Doors that only calls open and close. A call does not stop the movement of an earlier one, but
// overrides it for as long as both last.

/// Two leaves that bounce to a local yaw, and back to 0.
class DoorAnimator final : public Component {
 public:
  void Open();
  void Close();

 private:
  VP_DESCRIBED(DoorAnimator);

  Ref<Transform> leftDoor;
  Ref<Transform> rightDoor;
  float leftOpenAngle = 0.0f;
  float rightOpenAngle = 0.0f;
  float time = 1.0f;
};

/// The same with one leaf.
class SingleDoorAnimator final : public Component {
 public:
  void Open();
  void Close();

 private:
  VP_DESCRIBED(SingleDoorAnimator);

  Ref<Transform> door;
  float openAngle = 0.0f;
  float time = 1.0f;
};

/// Two leaves that slide to a local x, and back to 0.
class SlidingDoorAnimator final : public Component {
 public:
  void Open();
  void Close();

 private:
  VP_DESCRIBED(SlidingDoorAnimator);

  Ref<Transform> leftDoor;
  Ref<Transform> rightDoor;
  float leftOpenPos = 0.0f;
  float rightOpenPos = 0.0f;
  float time = 1.0f;
};

}  // namespace vp
