#pragma once

#include <vector>

#include "game/objects/doors/vp_door.h"

namespace vp {

/// A pair of sliding doors, of the hotel's cab or of a landing.
class ElevatorDoorController final : public VPDoor {
 public:
  struct Door {
    Ref<Transform> _door;
    Ref<Transform> _closedPos;
    Ref<Transform> _openPos;

    VP_DESCRIBED(Door);
  };

  Ref<Transform> GetDoorCenter() const { return _doorCenter; }

 private:
  VP_DESCRIBED(ElevatorDoorController);

  void OnStateChangeComplete(bool open) override;
  void SetOpenAmount(float amount) override;

  std::vector<Door> _doors;
  Ref<Transform> _doorCenter;
  Ref<SceneObject> _closedCollider;
};

/// One floor of the hotel's elevator.
class ElevatorPort final : public Component {
 public:
  enum class DoorPosition { Front, Rear };

  /// Which of the cab's doors faces this landing.
  DoorPosition GetDoorPos() const { return doorPos; }
  void OpenDoors();
  void CloseDoors();

 private:
  VP_DESCRIBED(ElevatorPort);

  Routine C_MoveDoor(bool open);

  Ref<ElevatorDoorController> _portDoor;
  DoorPosition doorPos = DoorPosition::Front;
};
VP_ENUM(ElevatorPort::DoorPosition, Front, Rear);

}  // namespace vp
