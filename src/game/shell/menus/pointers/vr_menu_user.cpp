#include "game/shell/menus/pointers/vr_menu_user.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pause/platform_pause_controller.h"
#include "game/shell/menus/pointers/pointer_helpers.h"
#include "game/shell/menus/selectables/base_selectable.h"
#include "game/shell/menus/transitions/transition_controller.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(VRMenuUser, Component) {
  VP_FIELDS(_camera, _castOrigin, _castEnd, _lineRenderer, _baseContextTransform, _rightHandArt,
            _leftHandArt, _cameraAdjustSpeed, _menuVerticalOffsetFromCamera,
            _menuLateralOffsetFromCamera);
}

namespace {

constexpr float MENU_MAX_DISTANCE_FROM_VIEW = 2.75f;  // metres
// The menu has come to rest once it has been this near to its goal for this long.
constexpr float kRestDistance = 0.2f;
constexpr float kRestSeconds = 0.5f;

// False as well while there is no VPGlobals.
bool IsFlatScreen() { return VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr; }

void FreeCursor(bool isFree) {
  Input::SetCursorLocked(!isFree);
  Input::SetCursorVisible(isFree);
}

}  // namespace

void VRMenuUser::WhenWoken() {
  // The models stand in for the tracking until Initialize.
  _rightHandTracking = _rightHandArt;
  _leftHandTracking = _leftHandArt;
  _currentTrackingHand = _rightHandArt;
  _caster = std::make_shared<MenuCaster>(_castOrigin, _camera);

  VPCameraAccess::Get().SetMainCameraWithDontReParent(_camera);
  if (const auto transitions = FindInScenes<Transitions::TransitionController>()) {
    transitions->SetTransitionCamera(_camera);
  }
  PlayerSituationHelper::OnPlayerSituationChanged.Add(*this, &VRMenuUser::OnPlayerSituationChanged);
  // Applied once by hand, as the event reports only later changes. The handler uses just the
  // offset.
  OnPlayerSituationChanged({}, VPCameraAccess::GetCameraHeightOffset());
}

void VRMenuUser::WhenDisabled() {
  if (IsFlatScreen()) FreeCursor(false);
  cameraAdjust.StopIfActive();
}

void VRMenuUser::OnPlayerSituationChanged(PlayerSituationHelper::Situations, float offset) {
  UpdateTracking();
  // The offset goes on the camera's parent, which leaves the camera's own local position alone,
  // and it replaces the last offset instead of adding to it.
  _camera->GetTransform()->GetParent()->SetLocalPosition(Vec3::Up() * offset);
}

RoutineHandle VRMenuUser::Initialize() {
  if (IsFlatScreen()) {
    UseMouse();
  } else {
    _rightHandTracking = VPInput::GetHandTransform(VPInput::Hand::right);
    _leftHandTracking = VPInput::GetHandTransform(VPInput::Hand::left);
  }
  // A move still under way is ended first, or two routines would pull the menu at once.
  cameraAdjust.StopIfActive();
  cameraAdjust = GlobalCoroutineContainer::AddThread(C_MoveToCamera(true), this);
  return cameraAdjust;
}

void VRMenuUser::UseMouse() {
  // Built on the first call and kept; a later call only puts its origin back under the camera and
  // frees the cursor again.
  if (!_debugMouseMenuCaster) {
    _debugMouseMenuCaster =
        std::make_shared<DebugMouseMenuCaster>(_castOrigin, _camera, GetTransform());
  }
  // Under the camera, so that the ray still leaves the eye after a change to seated play.
  const Ref<Transform> origin = _debugMouseMenuCaster->GetCastOrigin();
  origin->SetParent(_camera->GetTransform());
  origin->SetLocalPose(Vec3::Zero(), Quat::Identity());
  // The cursor is the pointer: a ray from a hand that nobody holds, thinning to nothing well short
  // of the cursor, would only point below it.
  _lineRenderer->SetEnabled(false);
  FreeCursor(true);
  _caster = _debugMouseMenuCaster;
}

void VRMenuUser::EveryFrame() {
  // During a platform pause the hover, the active hand and the menu's place all stay as they were.
  if (PlatformPauseController::ShouldBePaused()) return;
  UpdateTracking();
  UpdateCasting();
  DrawPointerLine(*_lineRenderer, *_castOrigin, *_castEnd);
  UpdateActiveHand();
  UpdateMenuPlacement();
}

void VRMenuUser::UpdateTracking() {
  const auto follow = [](Transform& art, const Transform& tracked) {
    // A model that stands in for its own tracking would rise by the offset every frame.
    if (&art == &tracked) return;
    art.SetPose(tracked.GetPosition() + Vec3::Up() * VPPlayer::DataBodyHandsOffset,
                tracked.GetRotation());
  };
  follow(*_rightHandArt, *_rightHandTracking);
  follow(*_leftHandArt, *_leftHandTracking);
  // The ray starts from the model, which already has the hands offset, and not from the raw
  // tracking, so that it leaves the hand where it is drawn.
  _castOrigin->SetPose(_currentTrackingHand->GetPosition(), _currentTrackingHand->GetRotation());
}

void VRMenuUser::UpdateCasting() {
  Vec3 end;
  const Ref<BaseSelectable> found = _caster->Cast<BaseSelectable>(end);
  // Going straight from one selectable to another makes no clearing call here. If the new one is
  // refused, the previous one stays remembered and is still what a press acts on. It is cleared
  // once the ray finds nothing that has a context.
  if (const Ref<BaseContext> context = GetContextOf(found)) {
    // One that is refused is offered again in the next frame.
    if (found != _previousSelectable && context->SetActiveSelectable(found)) {
      _previousSelectable = found;
    }
  } else if (const Ref<BaseContext> previous = GetContextOf(_previousSelectable)) {
    previous->ClearActiveSelectable(std::exchange(_previousSelectable, nullptr));
  }
  _castEnd->SetPosition(end);

  // Only the active hand selects. A press of the other hand just moves the ray over to it, in
  // UpdateActiveHand later in the frame, so selecting with that hand takes a second press.
  if (_previousSelectable && IsSelectButton(&VPInput::GetButtonDown, _activeHand)) {
    _previousSelectable->PointAt(_caster->GetRay());
    GetContextOf(_previousSelectable)->SelectActiveSelectable();
  }
}

void VRMenuUser::UpdateActiveHand() {
  const bool isRightActive = _activeHand == VPInput::Hand::right;
  const VPInput::Hand other = isRightActive ? VPInput::Hand::left : VPInput::Hand::right;
  if (!IsSelectButton(&VPInput::GetButton, other)) return;
  _activeHand = other;
  _currentTrackingHand = isRightActive ? _leftHandArt : _rightHandArt;
}

void VRMenuUser::UpdateMenuPlacement() {
  // A running move follows the camera by itself, and _currentMenuHome is not brought up to date
  // until it ends.
  if (cameraAdjust.IsActive()) return;
  // Both walking and turning count. With a lateral offset of 4 metres, a level gaze turned by 40
  // degrees shifts the point by 2 * 4 * sin(20 degrees), about 2.74 metres, so a move starts just
  // beyond that.
  if (Distance(_currentMenuHome, GetMenuPoint(GetLevelForward())) > MENU_MAX_DISTANCE_FROM_VIEW) {
    cameraAdjust = GlobalCoroutineContainer::AddThread(C_MoveToCamera(false), this);
  }
}

// Not of unit length: a gaze 60 degrees downwards leaves 0.5. A caller that wants the full lateral
// offset normalizes it.
Vec3 VRMenuUser::GetLevelForward() const {
  return _camera->GetTransform()->GetForward().WithY(0.0f);
}

Vec3 VRMenuUser::GetMenuPoint(Vec3 level) const {
  return _camera->GetTransform()->GetPosition() + Vec3::Up() * _menuVerticalOffsetFromCamera +
         level * _menuLateralOffsetFromCamera;
}

Routine VRMenuUser::C_MoveToCamera(bool isInitial) {
  // The first placement jumps to the goal, so the loop then only has to turn the menu and wait out
  // the rest time.
  if (isInitial) _baseContextTransform->SetPosition(GetMenuPoint(GetLevelForward().Normalized()));

  for (float atRest = 0.0f;;) {
    const Vec3 goal = GetMenuPoint(GetLevelForward().Normalized());
    const Vec3 position = _baseContextTransform->GetPosition();
    // Each frame closes a share of the remaining gap, so the menu slows as it arrives: at a speed
    // of 1.25, a frame of 0.02 seconds closes 2.5 percent.
    _baseContextTransform->SetPosition(Lerp(position, goal, Time::Delta() * _cameraAdjustSpeed));
    _baseContextTransform->LookAt(_camera->GetTransform()->GetPosition());

    // The goal moves with the camera, so one frame out of range starts the count again from zero.
    atRest = Distance(position, goal) < kRestDistance ? atRest + Time::Delta() : 0.0f;
    if (atRest > kRestSeconds) break;
    co_yield Wait::NextFrame();
  }
  // The place actually reached is kept, which may be a little short of the goal.
  _currentMenuHome = _baseContextTransform->GetPosition();
}

}  // namespace vp::Vennport::Menus
