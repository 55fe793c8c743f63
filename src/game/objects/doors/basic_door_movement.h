#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/math/relative_to.h"

namespace vp {

/// Turns its own object to a set of angles, ever faster, and back. The angles blend as plain
/// numbers, so from 350 to 10 degrees it goes the long way.
class BasicDoorMovement final : public Component {
 public:
  using DoorEvent = Event<>;

  DoorEvent DoorIsOpen;
  DoorEvent DoorHasClosed;

  bool IsOpen() const { return _isOpen; }
  void OpenDoor();
  void CloseDoor();

 private:
  VP_DESCRIBED(BasicDoorMovement);

  void WhenStarted() override;
  Routine C_Turn(bool open);

  RelativeTo relativeTo = RelativeTo::World;  // of `rotateTo`
  Vec3 rotateTo{0.0f, 90.0f, 0.0f};
  float speed = 1.0f;  // movements a second
  bool _isOpen = false;
  Vec3 ogRotation;
};

}  // namespace vp
