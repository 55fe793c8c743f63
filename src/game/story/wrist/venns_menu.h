#pragma once

#include "engine/scene/transform.h"
#include "game/story/wrist/notification.h"

namespace vp {

class NotificationSystem;
class Renderer;
class TaskSystem;
class Text;
class VPAudioEvent;

/// The menu that hovers above the right wrist, with a tab for the tasks and one for the inbox. It
/// closes by itself when the player looks away, leaves it alone or grabs something. At a desk it
/// opens in front of the view instead, where the dot can reach its buttons.
class VennsMenu final : public Component {
 public:
  Ref<Transform> menuTransform;  ///< Of scale 0 while closed.
  // A button shows its "active" look while it can be pressed, that is, on the other tab.
  Ref<Renderer> msgButtonRenderActive;
  Ref<Renderer> msgButtonRenderInactive;
  Ref<Renderer> todoButtonRendeActive;
  Ref<Renderer> todoButtonRendeInactive;
  std::vector<Ref<Renderer>> _ImgMSGPosition;  ///< The three slots, which are buttons too.
  std::vector<Ref<Text>> _TextMSG;
  std::vector<Ref<Renderer>> _checkDoneTODO;  ///< One for each task row.
  // Each slot's pictures, by sender.
  std::vector<Ref<SceneObject>> avatarsMSG1;
  std::vector<Ref<SceneObject>> avatarsMSG2;
  std::vector<Ref<SceneObject>> avatarsMSG3;
  // These are only moved between spaces.
  std::vector<Ref<Renderer>> _ImgMSGPositionInside;
  std::vector<Ref<Renderer>> _TasksObjectBox;
  Ref<Text> todoText;

  bool isMenuOpen = false;  ///< From the end of its opening to the end of its closing.
  bool isDisplayingTodo = false;
  RoutineHandle _activeMenu;  ///< The opening or closing under way, if any.

  /// While it opens or closes, this starts nothing and answers the routine under way.
  RoutineHandle DisplayMenuToggle(bool shoulDisplay);
  /// Gives the three oldest messages a slot each.
  void ShowMessagesInTab();
  void ClearAllMessagesTodo();
  void ButtonInMenuWasPressed(bool pressed);
  /// At a desk, the dot lies on a slot of the open inbox that holds a message, which a click
  /// replays on the watch.
  bool IsOnAMessageAtDesk() const;

 private:
  VP_DESCRIBED(VennsMenu);

  static constexpr float maxTimeLookMenu = 4.0f;  // seconds of looking away that close it
  static constexpr float wasPresedTimer = 10.0f;  // seconds without a touch that close it

  void WhenStarted() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;
  void WhenDisabled() override;
  const Transform& GetViewer() const;
  /// At a desk: the eye and its line, and the menu's place on the line the view had as it opened,
  /// in the coordinates of the space that the menu is drawn in, and the menu's size there.
  struct DeskViewer {
    Vec3 eye;
    Vec3 forward;
    Vec3 place;
    float size = 1.0f;
  };
  DeskViewer GetDeskViewer() const;
  /// The player's rig, which stands still in its space as the body walks and turns within it.
  static Ref<Transform> GetRig();
  void FollowWrist(const Transform& viewer, float heightScale);
  /// At a desk, from its opening to the end of its closing, the pointer is let go to choose in it.
  void HoldDeskPointer(bool isHeld);
  void CloseIfAbandoned(Vec3 eye, Vec3 forward);

  Routine OpenCloseTaskMenu(bool shouldOpen);
  Routine C_PlayerActions();
  Routine CheckIfClickOnMessage();
  Routine CloseMenuAndShowMSG(NotificationPtr message);
  void ShowTab(bool isTodo);
  void TurnTaskPageAtDesk();
  void WatchSlots();
  size_t CountFilledSlots() const;
  const std::vector<Ref<SceneObject>>& GetPictures(size_t slot) const;

  Ref<Transform> sphereButton;
  Ref<NotificationSystem> notificationSystem;
  Ref<TaskSystem> taskSystem;
  Ref<VPAudioEvent> audioMenuUp;
  Ref<VPAudioEvent> buttonPress;
  Ref<Transform> billBoardLook;  // its +z faces the viewer
  Ref<Transform> todoButtonTransform;
  Ref<Transform> messageButtonTransform;
  Ref<Transform> _MSG;
  Ref<Transform> _TODO;
  std::vector<Ref<Text>> _TextNextTODO;
  float aboveWristSpeed = 15.0f;  // per second

  Vec3 originalTodoButtonPos;
  Vec3 originalMSGButtonPos;
  bool followWrist = false;
  bool isAtDesk = false;  // as of its opening
  bool holdsPointer = false;
  Vec3 deskPlace;  // where it hovers at a desk, before the view as it opened, in the rig's
  float lookAtTimer = 0.0f;
  bool wasPressed = false;
  float notpressedTimer = 0.0f;
  bool hasPickedMessage = false;  // since it opened
  RoutineHandle playerActionsRoutine;
  RoutineHandle _checkClickMessageRoutine;
};

}  // namespace vp
