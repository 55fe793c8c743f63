#include "game/story/wrist/venns_menu.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/tweens.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

constexpr size_t kSlots = 3;
constexpr float kOpenDelay = 0.1f;
constexpr float kScaleSeconds = 0.15f;
constexpr float kHoverHeight = 0.15f;
constexpr float kLookAwayAngle = 15.0f;  // degrees
constexpr Vec3 kChosenTabShift(-0.01f, 0.0f, 0.0f);
// At a desk the menu stands this far ahead of the eye, and one who looks at any of its buttons
// looks within this angle of its middle.
constexpr float kDeskDistance = 0.5f;
constexpr float kDeskLookAngle = 25.0f;  // degrees

bool IsInsideHeadset() {
  const Ref<PilotableHeadset> headset = VPGlobals::GetPlayerGlobals()->pilotableHeadset;
  return headset && headset->IsPlayerInside();
}

}  // namespace

VP_DESCRIBE(VennsMenu, Component) {
  VP_FIELDS(sphereButton, notificationSystem, taskSystem, audioMenuUp, buttonPress, menuTransform,
            billBoardLook, todoButtonTransform, messageButtonTransform, msgButtonRenderActive,
            msgButtonRenderInactive, todoButtonRendeActive, todoButtonRendeInactive, _MSG, _TODO,
            _ImgMSGPosition, _ImgMSGPositionInside, _TextMSG, todoText, _TasksObjectBox,
            _checkDoneTODO, _TextNextTODO, avatarsMSG1, avatarsMSG2, avatarsMSG3, aboveWristSpeed);
  VP_OPERATIONS(DisplayMenuToggle, ShowMessagesInTab, ClearAllMessagesTodo);
  VP_READOUT("isMenuOpen", self.isMenuOpen);
  VP_READOUT("isDisplayingTodo", self.isDisplayingTodo);
}

void VennsMenu::WhenStarted() {
  originalTodoButtonPos = todoButtonTransform->GetLocalPosition();
  originalMSGButtonPos = messageButtonTransform->GetLocalPosition();
  lookAtTimer = maxTimeLookMenu;
  notpressedTimer = wasPresedTimer;
  notificationSystem->wasPressed.Add(*this, &VennsMenu::ButtonInMenuWasPressed);
}

void VennsMenu::ButtonInMenuWasPressed(bool pressed) {
  wasPressed = pressed;
  if (pressed) notpressedTimer = wasPresedTimer;
}

RoutineHandle VennsMenu::DisplayMenuToggle(bool shoulDisplay) {
  if (!_activeMenu) _activeMenu = Runner::AddThread(OpenCloseTaskMenu(shoulDisplay), this);
  return _activeMenu;
}

Routine VennsMenu::OpenCloseTaskMenu(bool shouldOpen) {
  if (shouldOpen) {
    followWrist = true;
    // An allowance that ran out last time would close it again at once.
    lookAtTimer = maxTimeLookMenu;
    notpressedTimer = wasPresedTimer;
    hasPickedMessage = false;
    isAtDesk = static_cast<bool>(VPInput::instance.As<IVP2DInput>());
    if (taskSystem) taskSystem->OpenDeskPage(isAtDesk);
    if (isAtDesk) {
      // Where the view looks, in the coordinates of the player's rig, which stands still as the
      // body walks and turns within it, and which a seat carries.
      const Transform& eye = GetViewer();
      const Vec3 place = eye.GetPosition() + eye.GetForward() * kDeskDistance;
      const Ref<Transform> rig = GetRig();
      deskPlace = rig ? rig->InverseTransformPoint(place) : place;
      menuTransform->SetPosition(GetDeskViewer().place);
    }
    co_yield Runner::SafeWaitForSeconds(kOpenDelay, this);
  }
  const auto scale = [this, shouldOpen](float t) {
    menuTransform->SetLocalScale(Vec3::One() * (shouldOpen ? t : 1.0f - t));
  };
  co_yield ZoExtensions::zoTween(this, scale, kScaleSeconds);
  isMenuOpen = shouldOpen;
  followWrist = shouldOpen;
  _activeMenu = nullptr;
  if (!shouldOpen) co_return;
  audioMenuUp->PlayOnSelf();
  playerActionsRoutine.StopIfActive();
  playerActionsRoutine = Runner::AddThread(C_PlayerActions(), this);
}

const Transform& VennsMenu::GetViewer() const {
  const VPCameraAccess& camera = VPGlobals::GetCameraAccess();
  // At a desk the view looks from the body's head in every seat, in the player's space, where the
  // pilotable headset's camera looks from the world's.
  return IsInsideHeadset() && !isAtDesk ? *camera.GetMainCameraTransform()
                                        : *camera.GetDataBodyHeadTransform();
}

Ref<Transform> VennsMenu::GetRig() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player ? player->container : nullptr;
}

VennsMenu::DeskViewer VennsMenu::GetDeskViewer() const {
  // The eye stands in the player's space, and the menu may be drawn in another: seated in the
  // pilotable headset in flight, the eye is in the world's and the menu in the interior's, which is
  // drawn smaller. The menu keeps the place and the size that it has in the eye's space.
  const Transform& eye = GetViewer();
  const VPSpaces eyeSpace = VPStaticInterior::GetActiveSpace();
  const Ref<Renderer> face = menuTransform->FindInChildren<Renderer>(Search::IncludeInactive);
  const VPSpaces menuSpace = face ? VPStaticInterior::GetRendererSpace(face) : eyeSpace;
  const Ref<Transform> from =
      menuSpace != eyeSpace ? VPStaticInterior::GetSpaceTransform(eyeSpace) : nullptr;
  const Ref<Transform> to =
      menuSpace != eyeSpace ? VPStaticInterior::GetSpaceTransform(menuSpace) : nullptr;
  const auto point = [&](Vec3 p) {
    if (from) p = from->TransformPoint(p);
    return to ? to->InverseTransformPoint(p) : p;
  };
  const auto direction = [&](Vec3 d) {
    if (from) d = from->TransformDirection(d);
    return to ? to->InverseTransformDirection(d) : d;
  };
  const float menuScale = VPStaticInterior::GetSpaceScale(menuSpace);
  const float size =
      menuScale > 0.0f ? VPStaticInterior::GetSpaceScale(eyeSpace) / menuScale : 1.0f;
  // It stays where it opened, as the rig carries it; seated in the pilotable headset, whose course
  // the view steers, it stays before the view as it turns.
  const Ref<Transform> rig = GetRig();
  const Vec3 place = IsInsideHeadset() ? eye.GetPosition() + eye.GetForward() * kDeskDistance
                     : rig             ? rig->TransformPoint(deskPlace)
                                       : deskPlace;
  return {point(eye.GetPosition()), direction(eye.GetForward()), point(place), size};
}

void VennsMenu::EveryPhysicsStep() {
  if (!followWrist) return;
  if (isAtDesk) {
    const DeskViewer viewer = GetDeskViewer();
    CloseIfAbandoned(viewer.eye, viewer.forward);
    return;
  }
  const Transform& viewer = GetViewer();
  FollowWrist(viewer,
              IsInsideHeadset() ? VPStaticInterior::GetSpaceScale(VPSpaces::MechInterior) : 1.0f);
  CloseIfAbandoned(viewer.GetPosition(), viewer.GetForward());
}

// At a desk the menu is placed once the frame has moved the view, which a flying seat carries on
// by a good part of the menu's distance in a step.
void VennsMenu::AfterFrame() {
  HoldDeskPointer(followWrist && isAtDesk);
  if (!followWrist || !isAtDesk) return;
  const DeskViewer viewer = GetDeskViewer();
  billBoardLook->LookAt(viewer.eye);
  billBoardLook->SetLocalScale(Vec3::One() * viewer.size);
  menuTransform->SetPosition(viewer.place);
}

void VennsMenu::WhenDisabled() { HoldDeskPointer(false); }

// A pause menu that closes meanwhile takes the pointer back, and the next frame lets it go again.
void VennsMenu::HoldDeskPointer(bool isHeld) {
  if (isHeld) {
    if (Input::IsCursorLocked()) FlatScreenInput::FreeCursor(true);
    holdsPointer = true;
  } else if (std::exchange(holdsPointer, false)) {
    FlatScreenInput::FreeCursor(false);
  }
}

void VennsMenu::FollowWrist(const Transform& viewer, float heightScale) {
  billBoardLook->LookAt(viewer.GetPosition());
  const Vec3 goal =
      sphereButton->GetPosition() + GetTransform()->GetUp() * (kHoverHeight * heightScale);
  menuTransform->SetPosition(
      Lerp(menuTransform->GetPosition(), goal, Time::GetPhysicsStep() * aboveWristSpeed));
}

void VennsMenu::CloseIfAbandoned(Vec3 eye, Vec3 forward) {
  const float step = Time::GetPhysicsStep();
  const Vec3 toMenu = billBoardLook->GetPosition() - eye;
  const bool looksAway = Angle(forward, toMenu) > (isAtDesk ? kDeskLookAngle : kLookAwayAngle);
  lookAtTimer = looksAway ? lookAtTimer - step : maxTimeLookMenu;
  if (!wasPressed) notpressedTimer -= step;

  const VPPlayer& player = *VPGlobals::GetPlayer();
  const bool isGrabbing = player.leftMindHand->IsGrabbing() || player.rightMindHand->IsGrabbing();
  if (lookAtTimer < 0.0f || notpressedTimer < 0.0f || isGrabbing) DisplayMenuToggle(false);
}

Routine VennsMenu::C_PlayerActions() {
  ShowTab(notificationSystem->_notificationList.empty());
  while (isMenuOpen) {
    if (notificationSystem->ShouldPressButton(*todoButtonTransform) && !isDisplayingTodo) {
      ShowTab(true);
      buttonPress->PlayOnSelf();
    }
    if (notificationSystem->ShouldPressButton(*messageButtonTransform) && isDisplayingTodo) {
      ShowTab(false);
      buttonPress->PlayOnSelf();
    }
    TurnTaskPageAtDesk();
    co_yield Wait::NextFrame();
  }
  _MSG->GetSceneObject()->SetActive(false);
  _TODO->GetSceneObject()->SetActive(false);
}

// A finger at the wrist reads the rows it holds; at a desk the wheel turns the list a page of rows
// on (toward the player) or back, so that no task stays out of sight below the last row.
void VennsMenu::TurnTaskPageAtDesk() {
  if (!isAtDesk || !isDisplayingTodo || !taskSystem->HasMorePages()) return;
  const float wheel = Input::GetAxis(Input::Axis::MouseWheel);
  if (wheel == 0.0f) return;
  taskSystem->TurnDeskPage(wheel < 0.0f ? 1 : -1);
  notpressedTimer = wasPresedTimer;
  buttonPress->PlayOnSelf();
}

void VennsMenu::ShowTab(bool isTodo) {
  msgButtonRenderInactive->SetEnabled(!isTodo);
  msgButtonRenderActive->SetEnabled(isTodo);
  todoButtonRendeActive->SetEnabled(!isTodo);
  todoButtonRendeInactive->SetEnabled(isTodo);
  todoButtonTransform->SetLocalPosition(originalTodoButtonPos +
                                        (isTodo ? kChosenTabShift : Vec3::Zero()));
  messageButtonTransform->SetLocalPosition(originalMSGButtonPos +
                                           (isTodo ? Vec3::Zero() : kChosenTabShift));
  isDisplayingTodo = isTodo;
  _TODO->GetSceneObject()->SetActive(isTodo);
  _MSG->GetSceneObject()->SetActive(!isTodo);
  if (isTodo) {
    taskSystem->ShowTasks();
  } else {
    ShowMessagesInTab();
  }
}

bool VennsMenu::IsOnAMessageAtDesk() const {
  if (!isMenuOpen || isDisplayingTodo) return false;
  for (size_t slot = 0; slot < CountFilledSlots(); ++slot) {
    if (notificationSystem->IsPointedAtAtDesk(*_ImgMSGPosition.at(slot)->GetTransform())) {
      return true;
    }
  }
  return false;
}

size_t VennsMenu::CountFilledSlots() const {
  return std::min(kSlots, notificationSystem->_notificationList.size());
}

const std::vector<Ref<SceneObject>>& VennsMenu::GetPictures(size_t slot) const {
  return slot == 0 ? avatarsMSG1 : slot == 1 ? avatarsMSG2 : avatarsMSG3;
}

void VennsMenu::ShowMessagesInTab() {
  for (size_t slot = 0; slot < kSlots; ++slot) {
    const bool isFilled = slot < CountFilledSlots();
    _ImgMSGPosition.at(slot)->GetSceneObject()->SetActive(isFilled);
    for (const Ref<SceneObject> picture : GetPictures(slot)) picture->SetActive(false);
    if (!isFilled) continue;
    const Notification::Avatar sender = notificationSystem->_notificationList[slot]->GetIcon();
    _TextMSG.at(slot)->SetText(EnumName(sender));
    GetPictures(slot).at(ToInt(sender))->SetActive(true);
  }
  WatchSlots();  // the first message may arrive while the empty tab is shown
}

void VennsMenu::ClearAllMessagesTodo() {
  for (size_t i = 0; i < kSlots; ++i) {
    _ImgMSGPosition.at(i)->GetSceneObject()->SetActive(false);
    _checkDoneTODO.at(i)->SetEnabled(false);
    _TextMSG.at(i)->SetText("");
    _TextNextTODO.at(i)->SetText("");
  }
}

void VennsMenu::WatchSlots() {
  if (CountFilledSlots() == 0 || _checkClickMessageRoutine.IsActive()) return;
  _checkClickMessageRoutine = Runner::AddThread(CheckIfClickOnMessage(), this);
}

Routine VennsMenu::CheckIfClickOnMessage() {
  while (isMenuOpen && !isDisplayingTodo) {
    for (size_t slot = 0; slot < CountFilledSlots() && !hasPickedMessage; ++slot) {
      if (!notificationSystem->ShouldPressButton(*_ImgMSGPosition.at(slot)->GetTransform()))
        continue;
      hasPickedMessage = true;
      Runner::AddThread(CloseMenuAndShowMSG(notificationSystem->_notificationList[slot]), this);
    }
    co_yield Wait::NextFrame();
  }
  _checkClickMessageRoutine = nullptr;
}

Routine VennsMenu::CloseMenuAndShowMSG(NotificationPtr message) {
  co_yield DisplayMenuToggle(false);
  const RoutineHandle playing = notificationSystem->SetActiveNotificationAndDisplay(message);
  while (playing.IsActive()) co_yield Wait::NextFrame();
  std::erase(notificationSystem->_notificationList, message);
}

}  // namespace vp
