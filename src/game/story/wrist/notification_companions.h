#pragma once

#include "engine/scene/transform.h"

// Small components around the wrist display.

namespace vp {

class IVP2DInput;

/// Lets the root of a display trail another transform.
class NotificationDisplayController final : public Component {
  VP_DESCRIBED(NotificationDisplayController);
  void EveryPhysicsStep() override;

  Ref<Transform> _notificationSystemRoot;
  Ref<Transform> _followRoot;
  float _followSpeed = 10.0f;  // per second
};

/// Opens the wrist menu once, to teach it.
class NotificationReminder final : public Component {
 public:
  /// Stops the mech and ends its possession first, so that there is a wrist to look at.
  void OpenTaskReminder();

 private:
  VP_DESCRIBED(NotificationReminder);
  Routine C_Remind();

  bool hasDoneRemider = false;
  bool inMech = false;
  RoutineHandle reminding;
};

/// The flat-screen key that replays the active message. It rests under any other input.
class VP2DNotificationMenu final : public Component {
  VP_DESCRIBED(VP2DNotificationMenu);
  void WhenStarted() override;
  void EveryFrame() override;

  float toggleCooldown = 0.5f;  // seconds
  float toggleCountdown = 0.0f;
  Ref<IVP2DInput> input;
};

}  // namespace vp
