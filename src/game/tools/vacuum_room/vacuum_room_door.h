#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// The door to the drum. It sinks to open.
class VacuumRoomDoor final : public Component {
 public:
  /// Where it is heading.
  bool IsOpen() const { return _doorOpen; }
  /// It turns back from where it is.
  void ToggleDoor();
  /// 0 closed, 1 open.
  void SetDoorOpenAmount(float amount);

 private:
  VP_DESCRIBED(VacuumRoomDoor);

  void WhenWoken() override;
  Routine C_Move();

  Ref<VPAudioEvent> doorSFX;
  Curve StateChangeCurve;
  float StateChangeDuration = 0.0f;  // seconds for the whole way
  float animationYDispalcement = 0.0f;

  bool _doorOpen = false;
  float _doorClosedY = 0.0f;
  float _openAmt = 0.0f;
  RoutineHandle currStateRoutine;
};

}  // namespace vp
