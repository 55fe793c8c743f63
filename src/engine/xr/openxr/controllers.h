#pragma once

#include "engine/xr/headset.h"
#include "engine/xr/openxr/api.h"

namespace vp::Xr {

/// The actions of the two hand controllers, bound for the common profiles. A control that a profile
/// lacks reads as released.
class Controllers {
 public:
  enum class Action {
    Trigger,
    Grip,
    Stick,
    TriggerButton,
    GripButton,
    Primary,
    Secondary,
    StickClick,
    StickTouch,
    Menu,
    GripPose,
    AimPose,
    Vibration,
  };

  /// Attaches the actions to the session, which can be done only once.
  Controllers(XrInstance instance, XrSession session);

  /// Fills in both hands as they will be at `time`. Without focus they are not connected.
  void Sample(XrSpace trackingSpace, XrTime time, TrackingState& state) const;
  /// Call it every frame: a pulse lasts only a little longer.
  void Vibrate(Side side, Headset::Vibration vibration);

 private:
  struct Hand {
    XrPath path = XR_NULL_PATH;
    XrSpace gripSpace = XR_NULL_HANDLE;
    XrSpace aimSpace = XR_NULL_HANDLE;
    bool isVibrating = false;
  };

  XrAction GetAction(Action action) const { return actions.at(ToInt(action)); }
  void CreateActions(XrInstance instance);
  void SuggestBindings(XrInstance instance) const;
  XrSpace CreateSpace(Action pose, const Hand& hand) const;
  XrActionStateGetInfo Ask(Action action, const Hand& hand) const;
  bool IsConnected(const Hand& hand) const;
  ControllerState ReadControls(const Hand& hand) const;

  XrSession session;
  XrActionSet actionSet = XR_NULL_HANDLE;  // goes with the instance
  std::vector<XrAction> actions;
  std::array<Hand, 2> hands;
};

}  // namespace vp::Xr
