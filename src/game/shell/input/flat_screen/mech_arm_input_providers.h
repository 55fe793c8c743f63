#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Camera;

/// Gives the flat-screen mech the ray along which its arms aim.
class Base2dMechArmInputProvider : public Component {
 public:
  virtual void GetInputs(Vec3& worldSpaceOrigin, Vec3& worldSpaceDirection) = 0;

 private:
  VP_DESCRIBED(Base2dMechArmInputProvider);
};

/// Aims along an object's forward axis.
class TransformOrigin2dMechArmInputProvider final : public Base2dMechArmInputProvider {
 public:
  void GetInputs(Vec3& worldSpaceOrigin, Vec3& worldSpaceDirection) override;

 private:
  VP_DESCRIBED(TransformOrigin2dMechArmInputProvider);

  Ref<Transform> _originTransform;
};

/// Aims from the camera through a cross-hair, which the right stick moves at each call.
class ScreenSpaceTargeting2dMechArmInputProvider final : public Base2dMechArmInputProvider {
 public:
  void GetInputs(Vec3& worldSpaceOrigin, Vec3& worldSpaceDirection) override;

 private:
  VP_DESCRIBED(ScreenSpaceTargeting2dMechArmInputProvider);

  Ref<Transform> _targetingIndicator;
  Ref<Camera> _targetingCamera;
  Vec3 _targetOffsetMax;          // half the box that the indicator keeps to, around its parent
  float _targetingSpeed = 10.0f;  // local units a second at full stick
};

}  // namespace vp
