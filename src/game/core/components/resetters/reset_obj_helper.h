#pragma once

#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class VPObject;

/// Flies an object back to its place once it has lain still somewhere else for a while.
class ResetObjHelper final : public Component {
 public:
  /// Makes the object's present pose its place.
  void SetResetPosition();
  /// A flight that is under way goes on.
  void SetResetActive(bool isActive) { _isActive = isActive; }
  /// Leaves the object where the flight has brought it.
  void CancelReset();
  bool IsResetting() const { return _isResetting; }

 private:
  VP_DESCRIBED(ResetObjHelper);

  void WhenWoken() override;
  void EveryFrame() override;

  void OnObjGrabbed();
  Routine C_ResetRoutine();

  Ref<VPObject> _vpObject;
  bool _setActiveOnStart = false;
  float _isStillThreshhold = 0.05f;  // metres in a frame
  float _resetAfterTime = 2.0f;
  float _resetDuration = 1.0f;
  Curve _yCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // share of the climb; may overshoot
  bool _dontResetWhileGrabbed = true;
  bool _allowGrabWhileResetting = true;

  bool _isResetSet = false;
  Vec3 _resetPosition;
  Quat _resetRotation;
  Vec3 _cachedPos = Vec3::Splat(-Math::kInfinity);
  bool _isActive = false;
  bool _isResetting = false;
  bool _originalGrabbableState = false;
  bool _originalKinematicState = false;
  float _resetTimer = 0.0f;
  RoutineHandle _activeResetRoutine;
};

}  // namespace vp
