#pragma once

#include "engine/math/curve.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class VPAudioEvent;

/// A lever that stands still until the hand passes a threshold about its pivot, and then swings to
/// its other side.
class SwitchObjBehavior final : public VPObjectBehavior {
 public:
  enum class SwitchState { Up = 0, Snapping = 1, Down = 2 };

  /// Raised when a swing has ended: on is up, and off is down.
  Event<> SwitchOn;
  Event<> SwitchOff;

  SwitchState GetState() const { return state; }
  /// At once, and without an event.
  void HardSetUp() { HardSet(false); }
  void HardSetDown() { HardSet(true); }
  void ForceToPosition(bool isDown);
  /// Takes it out of any hand.
  void Reset();

  void OnAwake(VPObject& object) override;
  void OnGrabFixedUpdate() override;

 private:
  VP_DESCRIBED(SwitchObjBehavior);

  void HardSet(bool isDown);
  Routine SnapRoutine(bool position);

  SwitchState state = SwitchState::Up;
  Ref<Transform> switchTransform;
  float pullThresh = 20.0f;  // degrees about its right axis, from its forward
  float totalSnapTime = 1.0f;
  Curve snapAnimationCurve;
  Ref<VPAudioEvent> switchSFX;
  float startAngle = 0.0f;  // the lever's local pitch when up
  float endAngle = 0.0f;    // and when down

  bool down = false;
  float curAngle = 0.0f;  // of the hand, as last measured
  RoutineHandle snapRoutine;
};
VP_ENUM(SwitchObjBehavior::SwitchState, Up, Snapping, Down);

}  // namespace vp
