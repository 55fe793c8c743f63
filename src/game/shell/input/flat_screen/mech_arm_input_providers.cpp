/*
 * Supplies the origin and direction of an aiming ray in two ways: read straight from a transform,
 * or cast by a camera through an indicator that the right stick pushes about. The second way keeps
 * state between calls, in the indicator's own local position.
 */
#include "game/shell/input/flat_screen/mech_arm_input_providers.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/shell/input/vp_input.h"

namespace vp {

VP_DESCRIBE(Base2dMechArmInputProvider, Component) {}

VP_DESCRIBE(TransformOrigin2dMechArmInputProvider, Base2dMechArmInputProvider) {
  VP_FIELDS(_originTransform);
}

VP_DESCRIBE(ScreenSpaceTargeting2dMechArmInputProvider, Base2dMechArmInputProvider) {
  VP_FIELDS(_targetingIndicator, _targetingCamera, _targetOffsetMax, _targetingSpeed);
}

void TransformOrigin2dMechArmInputProvider::GetInputs(Vec3& worldSpaceOrigin,
                                                      Vec3& worldSpaceDirection) {
  worldSpaceOrigin = _originTransform->GetPosition();
  worldSpaceDirection = _originTransform->GetForward();
}

// Each call advances the indicator by one frame's worth of stick, so a second call in the same
// frame moves it twice.
void ScreenSpaceTargeting2dMechArmInputProvider::GetInputs(Vec3& worldSpaceOrigin,
                                                           Vec3& worldSpaceDirection) {
  const Vec3 push(VPInput::GetTouchPos(VPInput::Hand::right));
  const Vec3 moved =
      _targetingIndicator->GetLocalPosition() + push * _targetingSpeed * Time::Delta();
  // Clamps each axis by itself: with a limit of 2, 2.5 becomes 2 and -3 becomes -2. A limit of 0
  // pins that axis to the parent.
  _targetingIndicator->SetLocalPosition(Max(Min(moved, _targetOffsetMax), -_targetOffsetMax));

  // Read after the move above, so that the ray already includes this frame's push.
  const Vec3 onScreen = _targetingCamera->WorldToScreen(_targetingIndicator->GetPosition());
  const Ray ray = _targetingCamera->ScreenToRay(onScreen.XY());
  worldSpaceOrigin = ray.origin;
  worldSpaceDirection = ray.direction;
}

}  // namespace vp
