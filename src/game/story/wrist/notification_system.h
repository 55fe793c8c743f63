#pragma once

#include "engine/math/color.h"
#include "engine/scene/transform.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/rooms/vp_spaces.h"
#include "game/story/wrist/notification.h"

namespace vp {

class BillboardToPlayer;
class Material;
class Renderer;
class TaskSystem;
class Text;
class VennsMenu;
class VPAudioEvent;

/// The inbox of the Vennspop app, and the watch that plays its messages a word at a time. The watch
/// sits on the right wrist, or on the cockpit display while that hand is busy with the mech.
class NotificationSystem final : public Component {
 public:
  static constexpr float displaySpeed = 0.15f;  ///< Seconds for each half of opening or closing.
  static constexpr float displayDotThreshold = 0.5f;  ///< Where the inner shell comes and goes.
  static constexpr float wordHold = 0.35f;            ///< Seconds for each word.
  static constexpr float minTimeBetweenPresses = 1.0f;

  static inline Ref<NotificationSystem> instance;

  /// The inbox, oldest first. A message leaves it only when it is replayed from the menu.
  std::vector<NotificationPtr> _notificationList;
  Event<> onDisplay;       ///< `DisplayToggle` replays the active message.
  Event<bool> wasPressed;  ///< The result of every `ShouldPressButton`.

  /// Both do nothing without an instance.
  static void EnableVennsPop();
  static void DisableVennsPop();

  /// Takes it into the inbox, and pops it up unless the watch is busy or the menu is open.
  void AddNotification(NotificationPtr n);
  void AddNotification(std::string message, Notification::Avatar sender, bool priority);
  /// Plays it at once. Answers the routine that does.
  RoutineHandle SetActiveNotificationAndDisplay(NotificationPtr n);
  /// Opens or closes the sphere. Unless forced, only with an active message.
  void Display(bool show, bool force);
  /// Replays the active message, or closes the sphere if it is open.
  void DisplayToggle();
  void OpenMenu();
  /// True for as long as the left index fingertip touches the button; at a desk, also in the frame
  /// in which the player clicks pointing at it.
  bool ShouldPressButton(const Transform& button);
  /// At a desk, the dot, or the pointer while a menu has let it go, lies as near the button as a
  /// click on it must.
  bool IsPointedAtAtDesk(const Transform& button) const;
  /// Draws the watch, the menu and the task rows in that space.
  void SetWorldSpace(VPSpaces space);
  /// Hides the watch if the right hand holds something outside the control area, else shows it.
  void RefreshVisible();
  void ShowBraceletRenderers(bool show);
  void DebugMessage();

  bool IsPlayingPop() const { return static_cast<bool>(_activeUpdateCoroutine); }
  bool IsVennsOn() const { return _vennsOn; }
  bool HasMessage() const { return _activeNotification != nullptr; }
  /// The wrist menu is open, opening or closing.
  bool IsMenuUp() const;
  /// At a desk, where the wrist menu's key can open it now.
  bool CanToggleMenuAtDesk() const;

 private:
  VP_DESCRIBED(NotificationSystem);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void AddNotificationFromDgAction(const VPDialogueAction& action);
  bool IsBusy() const;
  void DeskToggleMenu();
  void StartPlaying();
  void StartOpenOrClose();
  Routine C_NotificationUpdate();
  Routine C_IntroduceSender();
  Routine ShowUI();
  Routine HideUI();
  void PulseBorder();

  // Touch, and where the watch is: notification_system_watch.cpp.
  void SetVennsOn(bool isOn);
  void DistanceCheckAndOpen();
  void SetToWrist();
  void SetToMechUI();
  void SetSphereObjectsActive(bool active);

  Ref<VPAudioEvent> notificationSound;
  Ref<Text> messageText;
  Ref<Text> avatarName;
  Ref<Transform> SphereRoot;  // also the button that opens the menu
  Ref<Transform> closeButton;
  Ref<Transform> InnerSphere;
  Ref<Transform> avatarPivot;
  Ref<Transform> watchParent;  // a touch here closes the menu: keep the closed sphere clear of it
  Vec3 openSphereLocalPosition;
  Vec3 openSphereLocalScale;
  Vec3 closedSphereLocalPosition;
  Vec3 closedSphereLocalScale;
  std::vector<Ref<Renderer>> braceletRenderers;
  std::vector<Ref<Renderer>> sphereRenderers;
  Ref<Renderer> borderRenderer;
  Ref<Renderer> highLightsRenderer;
  Ref<BillboardToPlayer> billboarder;
  Ref<VennsMenu> vennMenu;
  Ref<TaskSystem> taskSystem;
  // By sender.
  std::vector<Ref<SceneObject>> avatars;
  std::vector<Color> avatarColors;
  std::vector<std::string> avatarNames;
  float touchSqDist = 0.025f;  // metres at hand scale 1; not squared

  Ref<Material> borderMat;
  std::vector<Ref<Renderer>> avatarRenderers;
  std::vector<Ref<Renderer>> avatarRenderersM1;
  std::vector<Ref<Renderer>> avatarRenderersM2;
  std::vector<Ref<Renderer>> avatarRenderersM3;
  std::vector<NotificationPtr> _backupQueue;  // arrived while the watch was busy
  NotificationPtr _activeNotification;        // stays after it has played
  std::vector<std::string> splitMessage;
  Ref<Transform> _braceletParent;
  RoutineHandle _activeUpdateCoroutine;
  RoutineHandle messengerOpenCloseRoutine;
  DgActionSubscriptionGroup dgSubscriptions;
  DialogueSubscriptionPtr _sendNotificationSub;
  float timeLastPressed = 0.0f;  // never advanced: the menu counts on a press in every frame
  VPSpaces drawnIn = VPSpaces::World;
  bool displayOpen = false;
  bool _vennsOn = true;
  bool onWrist = false;
  bool unlitShaderFeatureEnabled = false;
};

}  // namespace vp
