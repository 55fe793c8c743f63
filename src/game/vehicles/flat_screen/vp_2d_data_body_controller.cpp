#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"

#include <array>
#include <utility>

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time_steps.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/flat_screen/pc_vp_input.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/vehicles/flat_screen/tilt_clamp.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

// At scale 1.
constexpr float kStepHeight = 0.3f;
constexpr float kSkinWidth = 0.08f;
// The shares of the view's limits to which the hands follow it.
constexpr float kHandsUpShare = 0.75f;
constexpr float kHandsDownShare = 0.5f;
/// Seated in the pilotable headset the eye is this high above the seat, where a seated person's is,
/// in place of a standing body's: the cabin's switch and key lie before it and a little below, not
/// far down at its feet.
constexpr float kSeatedEyeHeight = 0.55f;  // m, at scale 1
/// Sat down in the pilotable headset, the view faces the cabin's front and looks ahead, this little
/// down, so that the cabin's switch and key show in its lower half.
constexpr float kSeatedFirstLookDown = 20.0f;  // degrees
/// Seconds for a held key to push the throttle from neutral to its forward end.
constexpr float kLeverSeconds = 1.0f;

}  // namespace

VP_DESCRIBE(VP2DDataBodyController, Component) {
  VP_FIELDS(_scaleProvider, _controller, _cameraTiltRoot, _cameraRoot, _dataBodyHandsRoot,
            _realCameraRoot, _realCameraFollowTransform, _turnSpeed, _lookSensativityX,
            _baseMovementSpeed, _tiltMinimumX, _tiltMaximumX, _gravity);
  VP_OPERATIONS(SetScale, ResetCamera);
}

void VP2DDataBodyController::WhenStarted() {
  _2dInput = VPInput::instance.As<IVP2DInput>();
  if (!_2dInput) Log::Error("Trying to Use VP2DDataBodyController w/o 2D Input Implementation!");
  SetScale(1.0f);
}

void VP2DDataBodyController::SetScale(float scaleValue) {
  _scaleProvider->SetLocalScale(Vec3::Splat(scaleValue));
  _controller->SetStepHeight(GetScaleFactor() * scaleValue * kStepHeight);
  _controller->SetSkinWidth(GetScaleFactor() * scaleValue * kSkinWidth);
}

float VP2DDataBodyController::GetScaleFactor() const { return _scaleProvider->GetLossyScale().y; }

void VP2DDataBodyController::OnPreMove() { _controller->SetEnabled(false); }

void VP2DDataBodyController::OnPostMove() { _controller->SetEnabled(true); }

void VP2DDataBodyController::ResetCamera() {
  _cameraRoot->SetPosition(_controller->GetTransform()->GetPosition());
  _cameraTiltRoot->SetLocalRotation(Quat::Identity());
  _cameraRoot->SetLocalRotation(Quat::Identity());
}

Vec3 VP2DDataBodyController::GetWalk(const Transform& localDirection) {
  const Vec2 stick = VPInput::GetTouchPos(VPInput::Hand::left);
  return localDirection.GetForward() * stick.y + localDirection.GetRight() * stick.x;
}

Vec3 VP2DDataBodyController::GetMotion(const Transform& localDirection) const {
  return GetWalk(localDirection) * _baseMovementSpeed - localDirection.GetUp() * _gravity;
}

bool VP2DDataBodyController::CanTakeOffTheHeadset() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->transitioner || mech->transitioner->GetBodyMode() != BodyMode::Data) {
    return false;
  }
  const Ref<VPHeadsetManager> headsets = VPGlobals::I ? VPGlobals::I->headsetManager : nullptr;
  return headsets && headsets->CanTakeOffByKey();
}

void VP2DDataBodyController::EveryFrame() {
  if (!_2dInput || !_2dInput->Get2DButtonDown(Intent2D::TakeOffHeadset)) return;
  if (!_controller->GetSceneObject()->IsActiveInHierarchy()) return;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->transitioner || mech->transitioner->GetBodyMode() != BodyMode::Data) return;
  // The key asks as a pull would, so that at the lock level the access-denied sign answers it.
  if (const Ref<VPHeadsetManager> headsets =
          VPGlobals::I ? VPGlobals::I->headsetManager : nullptr) {
    headsets->TakeOffByKey();
  }
}

void VP2DDataBodyController::EveryPhysicsStep() {
  if (VPGlobals::GetMech()->transitioner->IsPlayingTransition()) return;
  if (!_controller->GetSceneObject()->IsActiveInHierarchy()) return;
  FaceTheCabinOnSittingDown();
  if (const Ref<PilotableHeadset> headset = GetPilotedHeadset()) {
    Fly(*headset);
  } else {
    LeaveTheControls();
    Look();
  }
  Walk();
}

Ref<PilotableHeadset> VP2DDataBodyController::GetPilotedHeadset() {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  return headset && headset->PlayerInside() && headset->IsHeadsetOn() ? headset : nullptr;
}

void VP2DDataBodyController::Fly(PilotableHeadset& headset) {
  // A headset set down elsewhere in flight, at a checkpoint or in a new scene, has put its yoke
  // back to neutral: the view, which is the yoke here, turns with it to where the craft's course is
  // held, instead of turning the craft back onto the line it flew before.
  if (_isSteering && !_steeredYoke->IsSteeredFromDesk()) {
    _flightLine = _steeredYoke->GetNeutralForward();
  }
  // Off its dock it sets out along its nose, wherever the view looked while it sat there, and turns
  // no faster than the yoke lets it: the view turns onto that course as it leaves, so that the dot
  // shows where it is going, and the mouse steers it from there.
  if (!_isSteering && headset.InFlight()) _flightLine = headset.Yole()->GetNeutralForward();
  if (_flightLine) LookAlong(*_flightLine);
  Look();
  _flightLine = _realCameraRoot->GetForward();
  // On its dock it keeps still, whatever the view looks at.
  _steeredYoke = headset.Yole();
  _isSteering = headset.InFlight();
  _steeredYoke->SteerFromDesk(_isSteering ? _flightLine : std::nullopt);

  AnalogMechThrottle& lever = *headset.Throttle();
  const float push = VPInput::GetTouchPos(VPInput::Hand::left).y;
  lever.DriveLever(push * Time::GetPhysicsStep() / kLeverSeconds);
  const bool boost = _2dInput && _2dInput->Get2DButton(Intent2D::BoostButton);
  lever.DriveBoost(lever.IsAtForwardEnd(), boost);
}

void VP2DDataBodyController::FaceTheCabinOnSittingDown() {
  // The seat takes the body as it came in, turned whichever way it walked to the pools: the view
  // starts on the cabin's front instead, where its switch and key are, as a seated person faces.
  // A body seated in a headset already switched on, as a scene may start it in flight, keeps the
  // view that it was given, which the headset flies along.
  const Ref<PilotableHeadset> seat =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  const bool seated = seat && seat->PlayerInside();
  if (seated != _wasSeated) SitTheEyeDown(seated);
  if (seated && !_wasSeated && !seat->IsHeadsetOn() && seat->SubtitlesRoot()) {
    const Vec3 ahead = seat->SubtitlesRoot()->GetForward();
    const float down = kSeatedFirstLookDown * Math::kDegToRad;
    LookAlong(ahead * Math::Cos(down) - seat->SubtitlesRoot()->GetUp() * Math::Sin(down));
  }
  _wasSeated = seated;
}

void VP2DDataBodyController::SitTheEyeDown(bool seated) {
  // The eye, what it aims with and the hands below it come down together, and stand up again.
  const std::array<Ref<Transform>, 3> atTheEye = {_cameraRoot, _dataBodyHandsRoot,
                                                  _realCameraFollowTransform};
  if (seated) {
    std::array<float, 3> standing{};
    for (size_t i = 0; i < atTheEye.size(); ++i) {
      standing[i] = atTheEye[i]->GetLocalPosition().y;
      atTheEye[i]->SetLocalPosition(atTheEye[i]->GetLocalPosition().WithY(kSeatedEyeHeight));
    }
    _standingEyeHeights = standing;
  } else if (const std::optional<std::array<float, 3>> standing =
                 std::exchange(_standingEyeHeights, std::nullopt)) {
    for (size_t i = 0; i < atTheEye.size(); ++i) {
      atTheEye[i]->SetLocalPosition(atTheEye[i]->GetLocalPosition().WithY((*standing)[i]));
    }
  }
}

void VP2DDataBodyController::LeaveTheControls() {
  _flightLine.reset();
  if (_steeredYoke) _steeredYoke->SteerFromDesk(std::nullopt);
  _steeredYoke = nullptr;
  _isSteering = false;
}

void VP2DDataBodyController::LookAlong(Vec3 line) {
  Transform& body = *_controller->GetTransform();
  const Vec3 local = body.GetParent() ? body.GetParent()->InverseTransformDirection(line) : line;
  body.SetLocalRotation(
      Quat::AngleAxis(Math::Atan2(local.x, local.z) * Math::kRadToDeg, Vec3::Up()));
  const float climb = Math::Asin(Math::Clamp(local.Normalized().y, -1.0f, 1.0f)) * Math::kRadToDeg;
  _cameraTiltRoot->SetLocalRotation(
      ClampTilt(Quat::AngleAxis(-climb, Vec3::Right()), _tiltMinimumX, _tiltMaximumX));
}

void VP2DDataBodyController::Look() {
  // A stick held over gives a rate, which turns the body for as long as the step lasts. What the
  // mouse gives is the frame's own movement, which each of the frame's steps takes its share of:
  // it turns the body by as much at any frame rate, and as far as it turns every view at a desk.
  // A pointer that a menu has let go of points in the menu, and turns nothing.
  const float step = Time::GetPhysicsStep();
  const bool isPointing = VPInput::instance.As<PcVPInput>() && !Input::IsCursorLocked();
  const Vec2 look = isPointing ? Vec2::Zero() : VPInput::GetTouchPos(VPInput::Hand::right);
  const int steps = Math::Max(Time::PhysicsStepsThisFrame(), 1);
  const Vec2 degrees = VPInput::instance.As<PcVPInput>()
                           ? PcVPInput::GetLookDegrees(look) / static_cast<float>(steps)
                           : Vec2(look.x * _turnSpeed, look.y * _lookSensativityX) * step;
  _controller->GetTransform()->RotateLocal(Quat::AngleAxis(degrees.x, Vec3::Up()));

  _cameraTiltRoot->RotateLocal(Quat::AngleAxis(-degrees.y, Vec3::Right()));
  const Quat tilt = ClampTilt(_cameraTiltRoot->GetLocalRotation(), _tiltMinimumX, _tiltMaximumX);
  _cameraTiltRoot->SetLocalRotation(tilt);
  _realCameraFollowTransform->SetLocalRotation(_realCameraRoot->GetLocalRotation());
  _dataBodyHandsRoot->SetLocalRotation(
      ClampTilt(tilt, _tiltMinimumX * kHandsUpShare, _tiltMaximumX * kHandsDownShare));
}

bool VP2DDataBodyController::IsAtTheArmLevers() {
  const Ref<MechHandManager> hands = VPGlobals::GetMech()->handManager;
  return hands && hands->IsEitherHandOnALever();
}

void VP2DDataBodyController::Walk() {
  VPAbilityPermission& abilities = VPAbilityPermission::Instance();
  const bool mayTeleport = abilities.Permitted(VPRestrictableAbility::DataTeleport);
  const bool mayWalk = abilities.Permitted(VPRestrictableAbility::DataJoystickMove);
  // Where a headset would only teleport, the desk walks, and the walk counts as the teleport.
  const Transform& body = *_controller->GetTransform();
  const bool atLevers = IsAtTheArmLevers();
  if (_walkHeldOver && VPInput::GetTouchPos(VPInput::Hand::left) == Vec2::Zero()) {
    _walkHeldOver = false;
  }
  const Vec3 walk = mayTeleport && !atLevers && !_walkHeldOver ? GetWalk(body) : Vec3::Zero();
  VPGlobals::GetPlayer()->dataLocomotion->ReportWalk(walk.Normalized(), !mayWalk);
  if (!mayTeleport || atLevers || (!mayWalk && walk == Vec3::Zero())) return;
  const float factor = std::exchange(_overrideMovementSpeed, 1.0f) * GetScaleFactor();
  const Vec3 motion = _walkHeldOver ? -body.GetUp() * _gravity : GetMotion(body);
  _controller->Move(motion * factor * Time::GetPhysicsStep());
}

}  // namespace vp
