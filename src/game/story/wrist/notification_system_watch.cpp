#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/components/aiming/billboards.h"
#include "game/core/game_layers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_animator.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/story/wrist/venns_menu.h"

namespace vp {
namespace {

constexpr Vec3 kWristOffset(0.02f, -0.02f, -0.09f);
constexpr Vec3 kFlattened(1.0f, 1.0f, 0.1f);

bool IsRightHandGrabbing() { return VPGlobals::GetPlayer()->rightMindHand->IsGrabbing(); }

/// On a flat screen the mind hand is switched off, and the pointer that carries it wears the watch.
Ref<Transform> GetRightWrist() {
  const Ref<Transform> hand = VPGlobals::GetPlayer()->rightMindHand->GetTransform();
  return hand->GetSceneObject()->IsActiveSelf() ? hand : hand->GetParent();
}

bool IsHiddenHand(Ref<IGrabber> grabber) {
  const Ref<MindHandTool> hand = grabber.As<MindHandTool>();
  return hand && !hand->handAnimator->renderer->GetSceneObject()->IsActiveInHierarchy();
}

void MoveToSpace(Ref<Renderer> renderer, VPSpaces space) {
  if (renderer) VPStaticInterior::SetRendererSpace(renderer, space);
}

void MoveToSpace(Ref<Text> text, VPSpaces space) {
  VPStaticInterior::SetRendererSpace(text, space);
  text->SetUseGiantBounds(space == VPSpaces::MechInterior);
}

template <class T>
void MoveToSpace(const std::vector<Ref<T>>& parts, VPSpaces space) {
  for (const Ref<T> part : parts) MoveToSpace(part, space);
}

void SetAllEnabled(const std::vector<Ref<Renderer>>& renderers, bool enable) {
  for (const Ref<Renderer> renderer : renderers) {
    if (renderer) renderer->SetEnabled(enable);
  }
}

Ref<IVP2DInput> GetDeskInput() { return VPInput::instance.As<IVP2DInput>(); }

/// At a desk: the dot's ray passes within `reach` of the button; while a menu has let the pointer
/// go, the ray through the pointer does, as the view's camera draws the button, which may stand in
/// another space than the camera's.
bool IsPointedAtOnScreen(const Transform& button, float reach) {
  if (!GetDeskInput()) return false;
  const auto isNear = [](Vec3 point, Vec3 from, Vec3 forward, float within) {
    const Vec3 toPoint = point - from;
    const float along = std::max(0.0f, Dot(toPoint, forward));
    return (toPoint - forward * along).Length() < within;
  };
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  if (!Input::IsCursorLocked() && camera) {
    const Ref<Renderer> face = button.FindInChildren<Renderer>(Search::IncludeInactive);
    const Ref<Transform> space =
        face ? VPStaticInterior::GetSpaceTransform(VPStaticInterior::GetRendererSpace(face))
             : nullptr;
    const Vec3 drawn = space ? space->TransformPoint(button.GetPosition()) : button.GetPosition();
    const float size = space ? space->GetLossyScale().x : 1.0f;
    const Ray ray = camera->ScreenToRay(Input::GetMousePosition());
    return isNear(drawn, ray.origin, ray.direction.Normalized(), reach * size);
  }
  const Ref<Transform> eye = VPGlobals::GetCameraAccess().GetDataBodyHeadTransform();
  return eye && isNear(button.GetPosition(), eye->GetPosition(), eye->GetForward(), reach);
}

/// At a desk: the player clicks in this frame, pointing at the button.
bool IsClickedAtDesk(const Transform& button, float reach) {
  return GetDeskInput() && VPInput::GetButtonDown(VPInput::Intent::Grab, VPInput::Hand::right) &&
         IsPointedAtOnScreen(button, reach);
}

}  // namespace

void NotificationSystem::EnableVennsPop() {
  if (instance) instance->SetVennsOn(true);
}

void NotificationSystem::DisableVennsPop() {
  if (instance) instance->SetVennsOn(false);
}

void NotificationSystem::SetVennsOn(bool isOn) {
  _vennsOn = isOn;
  watchParent->GetSceneObject()->SetActive(isOn);
}

void NotificationSystem::EveryFrame() {
  DeskToggleMenu();
  DistanceCheckAndOpen();
  const bool isPossessing = VPGlobals::GetBodyMode() == BodyMode::Mech;
  // At a desk the possessed mech's view does not show the small body's wrist: a menu left open
  // there, drawn small inside the mech, held the pointer free, and the mouse no longer turned the
  // view but ran the pointer to the screen's edge. Taking over the mech closes it.
  if (isPossessing && GetDeskInput() && vennMenu->isMenuOpen) vennMenu->DisplayMenuToggle(false);
  if (!_vennsOn) return;
  PulseBorder();
  const bool isAtControls = IsRightHandGrabbing() && MechControlCenter::IsPlayerInControlArea;
  if (isPossessing || isAtControls) {
    SetToMechUI();
    SetSphereObjectsActive(HasMessage());
  } else {
    SetToWrist();
  }
}

void NotificationSystem::OpenMenu() { vennMenu->DisplayMenuToggle(true); }

bool NotificationSystem::ShouldPressButton(const Transform& button) {
  const MindHandTool& hand = *VPGlobals::GetPlayer()->leftMindHand;
  const float scale = hand.GetTransform()->GetLossyScale().x;
  const float distance =
      Distance(hand.fingerTipTransform->GetPosition(), button.GetPosition()) / scale;
  const bool isTouched = distance < touchSqDist || IsClickedAtDesk(button, touchSqDist * scale);
  const bool isPressed = isTouched && Time::Now() - timeLastPressed >= minTimeBetweenPresses;
  wasPressed.Raise(isPressed);
  return isPressed;
}

bool NotificationSystem::IsPointedAtAtDesk(const Transform& button) const {
  const float scale = VPGlobals::GetPlayer()->leftMindHand->GetTransform()->GetLossyScale().x;
  return IsPointedAtOnScreen(button, touchSqDist * scale);
}

bool NotificationSystem::IsMenuUp() const {
  return vennMenu && (vennMenu->isMenuOpen || vennMenu->_activeMenu);
}

bool NotificationSystem::CanToggleMenuAtDesk() const {
  // Where a fingertip could reach the sphere: the watch on the wrist, and free to open the menu.
  return GetDeskInput() && _vennsOn && onWrist && !IsBusy() && !vennMenu->_activeMenu;
}

void NotificationSystem::DeskToggleMenu() {
  const Ref<IVP2DInput> input = GetDeskInput();
  if (!input || !input->Get2DButtonDown(Intent2D::WristMenu) || !CanToggleMenuAtDesk()) return;
  vennMenu->DisplayMenuToggle(!vennMenu->isMenuOpen);
}

void NotificationSystem::DistanceCheckAndOpen() {
  if (std::ranges::any_of(VPGlobals::GetPlayer()->AllDataHands, IsHiddenHand)) return;
  if (IsBusy() || vennMenu->_activeMenu) return;
  if (!vennMenu->isMenuOpen) {
    if (ShouldPressButton(*SphereRoot)) vennMenu->DisplayMenuToggle(true);
  } else if (ShouldPressButton(*closeButton) || ShouldPressButton(*watchParent)) {
    vennMenu->DisplayMenuToggle(false);
  }
}

void NotificationSystem::SetToWrist() {
  if (onWrist && _braceletParent == GetRightWrist()) return;  // the flat screen swaps the player
  onWrist = true;
  // The hand's own space: the interior, except where the data body walks the world by itself.
  SetWorldSpace(VPGlobals::GetPlayer()->GetCurrentSpace());
  billboarder->beforeOffsetFromPlayer = true;
  _braceletParent = GetRightWrist();
  watchParent->SetParent(_braceletParent, Keep::LocalPose);
  watchParent->SetLocalPose(kWristOffset, Quat::LookRotation(Vec3::Forward(), Vec3::Right()));
  watchParent->SetLocalScale(Vec3::One());
  SetAllEnabled(braceletRenderers, true);
  SetSphereObjectsActive(true);
}

void NotificationSystem::SetToMechUI() {
  // Leaving possession with a lever in hand takes the player into the interior, but not the watch.
  if (!onWrist && drawnIn != VPSpaces::World) SetWorldSpace(VPSpaces::World);
  if (!onWrist || vennMenu->isMenuOpen) return;
  onWrist = false;
  SetWorldSpace(VPSpaces::World);
  billboarder->beforeOffsetFromPlayer = false;
  _braceletParent = MechUI::GetInstance()->VennsPopParent;
  watchParent->SetParent(_braceletParent, Keep::LocalPose);
  watchParent->SetLocalPose(Vec3::Zero(), Quat::Identity());
  watchParent->SetLocalScale(kFlattened);
  SetAllEnabled(braceletRenderers, false);
}

void NotificationSystem::SetSphereObjectsActive(bool active) {
  for (const Ref<Renderer> renderer : sphereRenderers) {
    if (renderer) renderer->GetSceneObject()->SetActive(active);
  }
}

void NotificationSystem::SetWorldSpace(VPSpaces space) {
  drawnIn = space;
  const int layer =
      space == VPSpaces::MechInterior ? GameLayers::kInteriorDynamic : GameLayers::kExteriorDynamic;
  ZoExtensions::SetLayerRecursively(GetSceneObject(), layer);
  ZoExtensions::SetLayerRecursively(watchParent->GetSceneObject(), layer);

  const auto move = [space](const auto&... parts) { (MoveToSpace(parts, space), ...); };
  const VennsMenu& menu = *vennMenu;
  move(avatarRenderers, braceletRenderers, sphereRenderers, messageText, avatarName);
  move(avatarRenderersM1, avatarRenderersM2, avatarRenderersM3);
  move(menu._ImgMSGPosition, menu._ImgMSGPositionInside, menu._TextMSG);
  move(menu._TasksObjectBox, menu._checkDoneTODO, menu.todoText, taskSystem->displayedTasks);
  move(menu.msgButtonRenderActive, menu.msgButtonRenderInactive, menu.todoButtonRendeActive,
       menu.todoButtonRendeInactive);
}

void NotificationSystem::RefreshVisible() {
  watchParent->GetSceneObject()->SetActive(!IsRightHandGrabbing() ||
                                           MechControlCenter::IsPlayerInControlArea);
}

void NotificationSystem::ShowBraceletRenderers(bool show) {
  SetAllEnabled(braceletRenderers, show);
  SetAllEnabled(sphereRenderers, show);
}

}  // namespace vp
