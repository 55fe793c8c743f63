#include "game/vehicles/flat_screen/vp_2d_mech_camera_controller.h"

#include <optional>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/vp_transform.h"
#include "game/objects/behaviors/place_sign.h"
#include "game/shell/input/flat_screen/pc_vp_input.h"
#include "game/shell/input/vp_input.h"
#include "game/vehicles/flat_screen/tilt_clamp.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

namespace vp {
namespace {

constexpr float kMaxTilt = 50.0f;  // degrees, either way
/// Degrees down that the desk's mouse may tilt the view: far enough that the dot comes down to what
/// lies at the mech's feet, a loose larva or a thing on the ground beside it, where at the stick's
/// limit it stayed two metres ahead of the arms.
constexpr float kMaxMouseTiltDown = 70.0f;
/// The boom is swept as a ball of this radius, in metres: more than the corners of the camera's
/// near plane reach, so that a wall that the boom meets at a slant, or only grazes past its edge,
/// is never seen from within.
constexpr float kBoomRadius = 0.12f;

/// How far out along the boom the camera may stand: short of the fixed scenery, and of what blocks
/// only the view, a sign's board, which the mech walks through.
std::optional<float> FindBoomBlocker(const Ray& boom, float length) {
  const RayHit scenery = Physics::SphereCast(
      boom, kBoomRadius, length, LayerMask::Of(GameLayers::kExteriorFixed), Triggers::Ignore);
  const std::optional<float> board = PlaceSign::FindBoardAlong(boom, length, kBoomRadius);
  if (!scenery) return board;
  return board ? Math::Min(*board, scenery.distance) : scenery.distance;
}

}  // namespace

VP_DESCRIBE(VP2DMechCameraController, Component) {
  VP_FIELDS(_rigRoot, _tiltRoot, _followRoot, _cameraRoot, _cameraTarget, _cameraTurnSpeed,
            _cameraTiltSpeed, _cameraFollowSpeed);
}

void VP2DMechCameraController::WhenWoken() {
  _originalCamPosition =
      SceneObject::Create("Original Cam Position", _cameraRoot->GetParent())->GetTransform();
  EvenMoreExtensions::SetWorldFromWorld(*_originalCamPosition, *_cameraRoot);
  _maxDistance = Distance(_cameraTarget->GetPosition(), _cameraRoot->GetPosition());
}

void VP2DMechCameraController::AfterFrame() {
  const float delta = Time::Delta();
  // A stick held over gives a rate, which turns the view for as long as the frame lasts. What the
  // mouse gives is the frame's own movement already, which turns every view at a desk alike. A
  // pointer that a menu has let go of points in the menu, and turns nothing: its moves stop at the
  // screen's edge.
  const bool isMouse = static_cast<bool>(VPInput::instance.As<PcVPInput>());
  const bool isPointing = isMouse && !Input::IsCursorLocked();
  const Vec2 look = VP2DMechArmController::IsMovingAHand() || isPointing
                        ? Vec2::Zero()
                        : VPInput::GetTouchPos(VPInput::Hand::right);
  const Vec2 degrees = isMouse ? PcVPInput::GetLookDegrees(look)
                               : Vec2(_cameraTurnSpeed * look.x, _cameraTiltSpeed * look.y) * delta;
  _rigRoot->SetPosition(
      Lerp(_rigRoot->GetPosition(), _followRoot->GetPosition(), delta * _cameraFollowSpeed));
  _rigRoot->RotateLocal(Quat::AngleAxis(degrees.x, Vec3::Up()));
  _tiltRoot->RotateLocal(Quat::AngleAxis(-degrees.y, Vec3::Right()));
  _tiltRoot->SetLocalRotation(
      ClampTilt(_tiltRoot->GetLocalRotation(), -kMaxTilt, isMouse ? kMaxMouseTiltDown : kMaxTilt));
  AvoidScenery();
}

void VP2DMechCameraController::AvoidScenery() {
  const Vec3 target = _cameraTarget->GetPosition();
  const Vec3 rest = _originalCamPosition->GetPosition();
  const Ray boom(target, rest - target);
  const std::optional<float> blocker = FindBoomBlocker(boom, _maxDistance);
  if (!blocker) {
    _cameraRoot->SetPosition(rest);
    return;
  }
  // The ball stops short of what it meets, and the camera stands ahead of the boom's end.
  _cameraRoot->SetPosition(boom.GetPoint(Math::Max(*blocker, 0.0f)));
}

VP_DESCRIBE(VP2DMechFixedCameraController, Component) { VP_FIELDS(_cameraRigRoot, _rigFollow); }

void VP2DMechFixedCameraController::AfterFrame() {
  EvenMoreExtensions::SetWorldFromWorld(*_cameraRigRoot, *_rigFollow);
}

}  // namespace vp
