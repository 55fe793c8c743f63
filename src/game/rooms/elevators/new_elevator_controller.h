#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/rooms/elevators/elevator_doors.h"

namespace vp {

class ElevatorFxController;
class MechCollisionTrigger;
class VPBarkContainer;

/// The hotel's elevator. Its cab never moves: it shuts its doors, and the chapter swaps the rooms
/// around it.
class NewElevatorController final : public Component {
 public:
  /// Where characters stand in the cab.
  Ref<Transform> GetPassengerTargetA() const { return _passengerTargetA; }
  Ref<Transform> GetPassengerTargetB() const { return _passengerTargetB; }
  Ref<VPBarkContainer> GetLookingAtClosedDoorBarks() const { return _lookingAtClosedDoorBarks; }
  Ref<ElevatorFxController> GetFX() const { return _fx; }
  bool HasPlayerEnteredElevator() const;
  bool HasPlayerLeftElevator() const;
  bool IsDoorOpen() const { return _frontDoor->IsOpen() || _rearDoor->IsOpen(); }

  /// Arrives once the doors are shut. Answers an empty handle for an index that is no port.
  RoutineHandle GoToPort(int index);
  /// Ends a transit, and leaves the landing doors as they are.
  void GoToPortInstant(int index);
  /// During a transit, they open on arrival.
  void OpenDoors();
  void CloseDoors();
  void OpenDoorsAtPosition(ElevatorPort::DoorPosition position);
  void SetCanPlayerEnter(bool canEnter);

  /// The range is the seconds of staring at a closed door that earn a remark.
  void InitClosedDoorBarks(Vec2 range = kDefaultStareRange);
  /// Every frame, for as long as the remarks are wanted.
  void TickClosedDoorBarks();
  bool IsLookingAtClosedDoor() const;

 private:
  VP_DESCRIBED(NewElevatorController);

  static constexpr Vec2 kDefaultStareRange{7.0f, 12.0f};

  void WhenWoken() override;
  void WhenDestroyed() override { _dialogueSubscriptions.UnsubscribeAll(); }

  bool IsPort(int index) const { return index >= 0 && index < std::ssize(_ports); }
  Routine C_Transit(Ref<ElevatorPort> goal);
  void ArriveAt(Ref<ElevatorPort> port);
  void RestartStare();

  Ref<Transform> _passengerTargetA;
  Ref<Transform> _passengerTargetB;
  Ref<ElevatorDoorController> _frontDoor;
  Ref<ElevatorDoorController> _rearDoor;
  std::vector<Ref<ElevatorPort>> _ports;
  Ref<MechCollisionTrigger> _mechEnterTrigger;  // inside the cab
  Ref<MechCollisionTrigger> _mechExitTrigger;   // around it and its entrance
  Ref<Collider> _mechOnlyBlocker;
  Ref<ElevatorFxController> _fx;
  Ref<VPBarkContainer> _lookingAtClosedDoorBarks;

  Ref<ElevatorPort> _currentPort;
  RoutineHandle _transitRoutine;
  bool _openDoorsFlag = false;
  bool _isInTransit = false;
  float _closedDoorTimer = 0.0f;
  float _closedDoorBarkTime = 0.0f;
  Vec2 _closedDoorDelayRange = kDefaultStareRange;
  BarkInstancePtr _closedDoorBarksInstance;
  DgActionSubscriptionGroup _dialogueSubscriptions;
};

}  // namespace vp
