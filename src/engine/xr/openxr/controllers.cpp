/*
 * Reads both hand controllers through one set of OpenXR actions, and sends vibration back through
 * the same set. The constructor makes the actions, suggests bindings for each controller profile
 * and attaches the set last, because the standard freezes actions and bindings from then on. The
 * tables tie each action to a path below a hand, with one table for each layout of controls.
 * Sampling syncs the set once and then asks for each hand by its path, so all values of a frame
 * come from the same sync.
 */
#include "engine/xr/openxr/controllers.h"

#include <span>
#include <string>
#include <utility>

namespace vp::Xr {
namespace {

using enum Controllers::Action;

// A tenth of a second. At 72 Hz a frame takes about 14 ms, so a pulse renewed every frame has no
// gaps, and it dies away soon after the calls stop.
constexpr XrDuration kPulseNanoseconds = 100'000'000;
/// What a vibration's frequency of 1 stands for.
constexpr float kHighestHertz = 320.0f;

// Indexed by `Side`, so the left hand must come first.
constexpr const char* kHandPaths[] = {"/user/hand/left", "/user/hand/right"};

/// In the order of `Controllers::Action`.
constexpr std::pair<std::string_view, XrActionType> kActions[] = {
    {"trigger", XR_ACTION_TYPE_FLOAT_INPUT},
    {"grip", XR_ACTION_TYPE_FLOAT_INPUT},
    {"stick", XR_ACTION_TYPE_VECTOR2F_INPUT},
    {"trigger_button", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"grip_button", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"primary", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"secondary", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"stick_click", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"stick_touch", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"menu", XR_ACTION_TYPE_BOOLEAN_INPUT},
    {"grip_pose", XR_ACTION_TYPE_POSE_INPUT},
    {"aim_pose", XR_ACTION_TYPE_POSE_INPUT},
    {"vibration", XR_ACTION_TYPE_VIBRATION_OUTPUT},
};

/// In the order of `ControllerButton`.
constexpr Controllers::Action kButtonActions[kControllerButtonCount] = {
    TriggerButton, GripButton, Primary, Secondary, StickClick, StickTouch, Menu};

// Ties an action to a control. The path continues that of the hand, and an empty `onlySide` binds
// the control on both hands.
struct Binding {
  Controllers::Action action;
  const char* path;
  std::optional<Side> onlySide;
};

// Suggested for each profile in addition to its own table.
constexpr Binding kEveryProfile[] = {
    {GripPose, "input/grip/pose"},
    {AimPose, "input/aim/pose"},
    {Vibration, "output/haptic"},
};

// The select click feeds a float action as well, which then reads 0 or 1. With only one other
// button on each hand, the left one serves as Menu and the right one as GripButton.
constexpr Binding kTwoButtons[] = {
    {Trigger, "input/select/click"},
    {TriggerButton, "input/select/click"},
    {Menu, "input/menu/click", Side::Left},
    {GripButton, "input/menu/click", Side::Right},
};

// One analogue control may feed two actions: Trigger gets the pull itself, while for TriggerButton
// the runtime decides at what pull it counts as pressed.
constexpr Binding kStickAndLetteredButtons[] = {
    {Trigger, "input/trigger/value"},
    {TriggerButton, "input/trigger/value"},
    {Grip, "input/squeeze/value"},
    {GripButton, "input/squeeze/value"},
    {Stick, "input/thumbstick"},
    {StickClick, "input/thumbstick/click"},
    {StickTouch, "input/thumbstick/touch"},
    {Primary, "input/x/click", Side::Left},
    {Secondary, "input/y/click", Side::Left},
    {Primary, "input/a/click", Side::Right},
    {Secondary, "input/b/click", Side::Right},
    {Menu, "input/menu/click", Side::Left},
};

// Here the letters are the same on both hands, so Primary and Secondary need no side. Menu comes
// from pressure on the left pad, which the runtime turns into pressed or released.
constexpr Binding kStickButtonsAndPad[] = {
    {Trigger, "input/trigger/value"},
    {TriggerButton, "input/trigger/value"},
    {Grip, "input/squeeze/value"},
    {GripButton, "input/squeeze/value"},
    {Stick, "input/thumbstick"},
    {StickClick, "input/thumbstick/click"},
    {StickTouch, "input/thumbstick/touch"},
    {Primary, "input/a/click"},
    {Secondary, "input/b/click"},
    {Menu, "input/trackpad/force", Side::Left},
};

// StickTouch has no entry and so reads as released. The one menu button of each hand is Menu on
// the left and Secondary on the right.
constexpr Binding kStickAndPad[] = {
    {Trigger, "input/trigger/value"},
    {TriggerButton, "input/trigger/value"},
    {Grip, "input/squeeze/click"},
    {GripButton, "input/squeeze/click"},
    {Stick, "input/thumbstick"},
    {StickClick, "input/thumbstick/click"},
    {Primary, "input/trackpad/click"},
    {Menu, "input/menu/click", Side::Left},
    {Secondary, "input/menu/click", Side::Right},
};

// The pad stands in for the stick. Its click is already Primary, so StickClick has no entry.
constexpr Binding kPadOnly[] = {
    {Trigger, "input/trigger/value"},
    {TriggerButton, "input/trigger/value"},
    {Grip, "input/squeeze/click"},
    {GripButton, "input/squeeze/click"},
    {Stick, "input/trackpad"},
    {StickTouch, "input/trackpad/touch"},
    {Primary, "input/trackpad/click"},
    {Menu, "input/menu/click", Side::Left},
    {Secondary, "input/menu/click", Side::Right},
};

/// Every two-handed profile of the core standard.
constexpr std::pair<const char*, std::span<const Binding>> kProfiles[] = {
    {"/interaction_profiles/htc/vive_controller", kPadOnly},
    {"/interaction_profiles/khr/simple_controller", kTwoButtons},
    {"/interaction_profiles/microsoft/motion_controller", kStickAndPad},
    {"/interaction_profiles/oculus/touch_controller", kStickAndLetteredButtons},
    {"/interaction_profiles/valve/index_controller", kStickButtonsAndPad},
};

// Fails on a badly formed path, but a well-formed one passes whether or not any device has such a
// control.
XrPath ToPath(XrInstance instance, const std::string& text) {
  XrPath path = XR_NULL_PATH;
  XR_CHECKED(xrStringToPath, instance, text.c_str(), &path);
  return path;
}

}  // namespace

Controllers::Controllers(XrInstance instance, XrSession session) : session(session) {
  // The paths come first, since both the actions and the spaces are made with them.
  for (Side side : kBothSides) hands[ToInt(side)].path = ToPath(instance, kHandPaths[ToInt(side)]);
  CreateActions(instance);
  SuggestBindings(instance);
  for (Hand& hand : hands) {
    hand.gripSpace = CreateSpace(GripPose, hand);
    hand.aimSpace = CreateSpace(AimPose, hand);
  }
  const XrSessionActionSetsAttachInfo attach{.type = XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO,
                                             .countActionSets = 1,
                                             .actionSets = &actionSet};
  // Must stay after the bindings: once a set is attached, the runtime refuses new actions in it
  // and new suggestions.
  XR_CHECKED(xrAttachSessionActionSets, session, &attach);
}

void Controllers::CreateActions(XrInstance instance) {
  const XrActionSetCreateInfo setInfo{.type = XR_TYPE_ACTION_SET_CREATE_INFO,
                                      .actionSetName = "hands",
                                      .localizedActionSetName = "Hands"};
  XR_CHECKED(xrCreateActionSet, instance, &setInfo, &actionSet);

  // Each action serves both hands. Naming the two paths here is what lets later calls ask for one
  // hand alone.
  const XrPath paths[] = {hands[0].path, hands[1].path};
  for (const auto& [name, type] : kActions) {
    XrActionCreateInfo info{.type = XR_TYPE_ACTION_CREATE_INFO,
                            .actionType = type,
                            .countSubactionPaths = std::size(paths),
                            .subactionPaths = paths};
    // Copying adds no terminator. The rest of `info` is zeroed, which ends the string as long as a
    // name is shorter than the field.
    name.copy(info.actionName, name.size());
    name.copy(info.localizedActionName, name.size());
    // Handles are appended in table order and looked up by the number of the `Action`: Stick is 2
    // and finds the third entry. An entry out of place would give an action the wrong type.
    XR_CHECKED(xrCreateAction, actionSet, &info, &actions.emplace_back());
  }
}

void Controllers::SuggestBindings(XrInstance instance) const {
  for (const auto& [profile, ownBindings] : kProfiles) {
    std::vector<XrActionSuggestedBinding> suggested;
    const auto suggest = [&](const Binding& binding) {
      for (Side side : kBothSides) {
        // Without an `onlySide` the fallback is the side itself, so the test passes for both. With
        // Side::Left, the right hand is skipped.
        if (binding.onlySide.value_or(side) != side) continue;
        // For the left hand and "input/x/click" this gives "/user/hand/left/input/x/click".
        const std::string path = fmt::format("{}/{}", kHandPaths[ToInt(side)], binding.path);
        suggested.push_back({GetAction(binding.action), ToPath(instance, path)});
      }
    };
    for (const Binding& binding : kEveryProfile) suggest(binding);
    for (const Binding& binding : ownBindings) suggest(binding);

    const XrInteractionProfileSuggestedBinding info{
        .type = XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING,
        .interactionProfile = ToPath(instance, profile),
        .countSuggestedBindings = static_cast<uint32_t>(suggested.size()),
        .suggestedBindings = suggested.data()};
    // A second call for the same profile would replace the first, so the common and the own
    // bindings go in together.
    XR_CHECKED(xrSuggestInteractionProfileBindings, instance, &info);
  }
}

// The subaction path ties the space to one hand, although both hands share the action.
XrSpace Controllers::CreateSpace(Action pose, const Hand& hand) const {
  const XrActionSpaceCreateInfo info{.type = XR_TYPE_ACTION_SPACE_CREATE_INFO,
                                     .action = GetAction(pose),
                                     .subactionPath = hand.path,
                                     .poseInActionSpace = kIdentityPose};
  XrSpace space = XR_NULL_HANDLE;
  XR_CHECKED(xrCreateActionSpace, session, &info, &space);
  return space;
}

XrActionStateGetInfo Controllers::Ask(Action action, const Hand& hand) const {
  return {XR_TYPE_ACTION_STATE_GET_INFO, nullptr, GetAction(action), hand.path};
}

// The grip pose is bound in every profile, so whether it is active tells if this hand has a
// controller at all.
bool Controllers::IsConnected(const Hand& hand) const {
  const XrActionStateGetInfo info = Ask(GripPose, hand);
  XrActionStatePose pose{XR_TYPE_ACTION_STATE_POSE};
  XR_CHECKED(xrGetActionStatePose, session, &info, &pose);
  return pose.isActive;
}

ControllerState Controllers::ReadControls(const Hand& hand) const {
  const auto readPull = [&](Action action) {
    const XrActionStateGetInfo info = Ask(action, hand);
    XrActionStateFloat pull{XR_TYPE_ACTION_STATE_FLOAT};
    XR_CHECKED(xrGetActionStateFloat, session, &info, &pull);
    return pull.currentState;
  };
  ControllerState controls{
      .isConnected = true, .trigger = readPull(Trigger), .grip = readPull(Grip)};

  for (int button = 0; button < kControllerButtonCount; ++button) {
    // The position in `kButtonActions` is also the position in `buttons`, so both must keep the
    // order of `ControllerButton`.
    const XrActionStateGetInfo info = Ask(kButtonActions[button], hand);
    XrActionStateBoolean pressed{XR_TYPE_ACTION_STATE_BOOLEAN};
    XR_CHECKED(xrGetActionStateBoolean, session, &info, &pressed);
    controls.buttons[button] = pressed.currentState == XR_TRUE;
  }

  const XrActionStateGetInfo info = Ask(Stick, hand);
  XrActionStateVector2f stick{XR_TYPE_ACTION_STATE_VECTOR2F};
  XR_CHECKED(xrGetActionStateVector2f, session, &info, &stick);
  controls.stick = Vec2(stick.currentState.x, stick.currentState.y);
  return controls;
}

void Controllers::Sample(XrSpace trackingSpace, XrTime time, TrackingState& state) const {
  const XrActiveActionSet active{actionSet, XR_NULL_PATH};
  const XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO, nullptr, 1, &active};
  // Lack of focus is a success code and passes the check. Returning here leaves `state` as the
  // caller handed it over.
  if (XR_CHECKED(xrSyncActions, session, &sync) == XR_SESSION_NOT_FOCUSED) return;

  for (Side side : kBothSides) {
    const Hand& hand = hands[ToInt(side)];
    if (!IsConnected(hand)) continue;

    // The hand is where its palm is, and points where the controller aims.
    XrSpaceVelocity motion{XR_TYPE_SPACE_VELOCITY};
    // The velocity is taken at the grip, the same point that gives the hand its position.
    const auto grip = Locate(hand.gripSpace, trackingSpace, time, &motion);
    const auto aim = Locate(hand.aimSpace, trackingSpace, time);
    // The pose needs both spaces. If either is unknown, the entry stays as it was, while the
    // buttons are still read below.
    if (grip && aim) state.poses[ToInt(HandOn(side))] = {grip->position, aim->rotation};

    // A hand that is out of the cameras' sight for a moment keeps its buttons, and stands still.
    const bool hasLinear = motion.velocityFlags & XR_SPACE_VELOCITY_LINEAR_VALID_BIT;
    // The two flags are independent, so a runtime may know one kind of motion and not the other.
    const bool hasAngular = motion.velocityFlags & XR_SPACE_VELOCITY_ANGULAR_VALID_BIT;
    ControllerState& controller = state.controllers[ToInt(side)] = ReadControls(hand);
    // Moving forward is (0, 0, -1) in OpenXR and becomes (0, 0, 1). A turn about y, (0, 1, 0),
    // becomes (0, -1, 0), because the mirror reverses turns.
    controller.velocity = hasLinear ? FromRightHanded(ToVec3(motion.linearVelocity)) : Vec3();
    controller.angularVelocity =
        hasAngular ? AxisFromRightHanded(ToVec3(motion.angularVelocity)) : Vec3();
  }
}

void Controllers::Vibrate(Side side, Headset::Vibration vibration) {
  Hand& hand = hands.at(ToInt(side));
  const XrHapticActionInfo info{XR_TYPE_HAPTIC_ACTION_INFO, nullptr, GetAction(Vibration),
                                hand.path};
  // Keeps the previous value while storing the new one, so the stop is sent once, when the
  // amplitude falls to zero, and not on every silent frame.
  const bool wasVibrating = std::exchange(hand.isVibrating, vibration.amplitude > 0.0f);
  if (hand.isVibrating) {
    // A frequency of 0.5 gives 160 Hz. Zero means unspecified in OpenXR and leaves the choice to
    // the runtime.
    const XrHapticVibration pulse{.type = XR_TYPE_HAPTIC_VIBRATION,
                                  .duration = kPulseNanoseconds,
                                  .frequency = vibration.frequency * kHighestHertz,
                                  .amplitude = vibration.amplitude};
    XR_CHECKED(xrApplyHapticFeedback, session, &info,
               reinterpret_cast<const XrHapticBaseHeader*>(&pulse));
  } else if (wasVibrating) {
    XR_CHECKED(xrStopHapticFeedback, session, &info);
  }
}

}  // namespace vp::Xr
