/*
 * Feeds keys, mouse moves, gamepad buttons and a headset stick to the engine and checks what the
 * flat-screen inputs and the arm targeting make of them. The keyboard and gamepad tests first call
 * SetAsInstance on their input, because the static VPInput calls and IsJumpHeld answer for the
 * current instance. Fed states stay until they are changed, and a frame has to run before the
 * input shows them.
 */
#include "engine/input/input.h"
#include "game/shell/input/flat_screen/controller_vp_input.h"
#include "game/shell/input/flat_screen/mech_arm_input_providers.h"
#include "game/shell/input/flat_screen/pc_vp_input.h"
#include "input_fixture.h"

namespace vp {
namespace {

using FlatScreenInputTest = InputFixture;

// The instance must offer IVP2DInput, so a flat-screen input has to be made the instance before
// this is called.
bool IsJumpHeld() { return VPInput::instance.As<IVP2DInput>()->Get2DButton(Intent2D::Jump); }

TEST_F(FlatScreenInputTest, TheKeyboardTakesOverFromTheHeadset) {
  Find<VPInput>("PcInput")->SetAsInstance();
  // The switch takes effect within SetAsInstance: headset rendering is off and the cursor locked
  // and hidden before a frame has run.
  EXPECT_FALSE(headset.settings.isRenderingEnabled);
  EXPECT_TRUE(Input::IsCursorLocked() && !Input::IsCursorVisible());

  // E gives the right hand Grab and PrimaryToolAction, Space repeats the latter and adds Jump, Tab
  // is the left MenuButton, and W pushes the left touch position to (0, 1).
  for (Key key : {Key::Space, Key::E, Key::Tab, Key::W}) Input::Feed::SetKey(key, true);
  // The mouse stands in for the right touch position at a tenth of its movement here: (5, -10)
  // reads as (0.5, -1).
  Input::Feed::MoveMouse({5, -10});
  RunFrames();
  EXPECT_EQ(Held(right), (Intents{Grab, PrimaryToolAction}));
  EXPECT_EQ(Held(left), Intents{MenuButton});
  EXPECT_TRUE(IsJumpHeld() && VPInput::GetButtonDown(MenuButton));
  EXPECT_EQ(VPInput::GetTouchPos(left), Vec2(0, 1));
  EXPECT_EQ(VPInput::GetTouchPos(right), Vec2(0.5f, -1));
  EXPECT_EQ(VPInput::GetTrigger(right), 0.0f);  // Space is a tool key, but no trigger
}

/// What each key or mouse button holds, alone: the intents of each hand, the flat-screen intents
/// and the triggers.
struct DeskKey {
  Key key;
  std::vector<VPInput::Intent> left;
  std::vector<VPInput::Intent> right;
  std::vector<Intent2D> flat;
  Vec2 triggers;  // left, right
};

TEST_F(FlatScreenInputTest, EveryDeskKeyHoldsItsIntents) {
  using enum Intent2D;
  // The lists are compared as whole vectors, so the intents in a row must stand in the order in
  // which EnumValues yields them.
  const DeskKey keys[] = {
      {Key::E, {}, {Grab, PrimaryToolAction}, {}, {}},
      {Key::MouseLeft, {}, {Grab, PrimaryToolAction}, {}, {0, 1}},
      {Key::MouseRight, {PrimaryToolAction}, {}, {SwingHeld}, {1, 0}},
      {Key::Space, {}, {PrimaryToolAction}, {Jump}, {}},
      {Key::P, {SwapPerspective}, {SwapPerspective}, {}, {}},
      {Key::Tab, {MenuButton}, {}, {}, {}},
      {Key::Escape, {MenuButton}, {}, {}, {}},
      {Key::O, {Speak}, {}, {}, {}},
      {Key::F, {}, {VacDirectionToggle}, {}, {}},
      {Key::G, {VacDirectionToggle}, {}, {}, {}},
      {Key::T, {SlowMo}, {}, {}, {}},
      {Key::Q, {}, {}, {ChangeToolLeft}, {}},
      {Key::R, {}, {}, {ChangeToolRight}, {}},
      {Key::LeftShift, {}, {}, {BoostButton}, {}},
      {Key::Z, {}, {}, {ToggleRunAndWalk}, {}},
      {Key::N, {}, {}, {NotificationMenu}, {}},
      {Key::X, {}, {}, {ThrowHeld}, {}},
      {Key::C, {}, {}, {TipLeft}, {}},
      {Key::V, {}, {}, {TipRight}, {}},
      {Key::LeftControl, {}, {}, {ReachOut}, {}},
  };
  const auto input = Find<PcVPInput>("PcInput");
  input->SetAsInstance();
  for (const DeskKey& desk : keys) {
    SCOPED_TRACE(EnumName(desk.key));
    Input::Feed::SetKey(desk.key, true);
    RunFrames();
    EXPECT_EQ(Held(left), desk.left);
    EXPECT_EQ(Held(right), desk.right);
    // Starting from the full set and striking out what is not held makes an unexpected intent fail
    // the comparison as surely as a missing one.
    std::vector<Intent2D> flat = EnumValues<Intent2D>();
    std::erase_if(flat, [&](Intent2D intent) { return !input->Get2DButton(intent); });
    EXPECT_EQ(flat, desk.flat);
    EXPECT_EQ(Vec2(VPInput::GetTrigger(left), VPInput::GetTrigger(right)), desk.triggers);
    // The key is released and a frame run before the next row, or its intents would be counted for
    // the next key too.
    Input::Feed::SetKey(desk.key, false);
    RunFrames();
  }
}

TEST_F(FlatScreenInputTest, TheGamepadFollowsItsProfiles) {
  const Ref<ControllerVPInput> input = Find<ControllerVPInput>("ControllerInput");
  // Nothing releases these buttons again, so they stay down for the rest of the test.
  const auto pressEverything = [&] {
    for (GamepadButton button : EnumValues<GamepadButton>()) Gamepad::Feed::SetButton(button, true);
    RunFrames();
  };
  input->SetAsInstance();
  pressEverything();
  // No gamepad is connected yet: the whole stretch logs one message, and the pressed buttons hold
  // nothing.
  EXPECT_EQ(CountLogged("No Gamepad.current!"), 1);
  EXPECT_EQ(Held(right), Intents());

  Gamepad::Feed::SetConnected(true);
  // The error has to be announced before the steps that log it. A boost button of None makes the
  // profile incomplete; the hands still get their intents, but Jump is not held.
  ExpectError("Mech Steering input profile not set correctly");
  input->_mechSteeringProfile.boostButton = GamepadControls::None;
  input->SetAsInstance();
  pressEverything();
  EXPECT_EQ(Held(left), (Intents{PrimaryToolAction, MenuButton}));
  EXPECT_EQ(Held(right), (Intents{Grab, PrimaryToolAction, SwapPerspective, MenuButton, Speak}));
  EXPECT_FALSE(IsJumpHeld());

  // A changed profile is taken up by calling SetAsInstance again. The buttons fed earlier are
  // still down, so Jump is held afterwards without a new press.
  input->_mechSteeringProfile.boostButton = GamepadControls::ButtonWest;
  input->SetAsInstance();
  VPInput::TriggerHaptic(0.4f, left, HapticsPriority::ToolAdd);
  RunFrames(2);
  EXPECT_TRUE(IsJumpHeld());
  // The request was for the left hand, yet both motors run at its strength of 0.4.
  EXPECT_EQ(Gamepad::GetMotors(), (Gamepad::Motors{0.4f, 0.4f}));
  // The help bar's names of its buttons.
  EXPECT_EQ(input->NameOfEitherHand(Speak), "East button");
  EXPECT_EQ(input->NameOf(Intent2D::Jump), "South button");
  EXPECT_EQ(input->NameOf(PrimaryToolAction, left), "Left trigger");
  // The left hand has no button for Grab, as the held intents above show too, and the name is then
  // empty instead of an error.
  EXPECT_EQ(input->NameOf(Grab, left), "");
}

TEST_F(FlatScreenInputTest, TheArmsAimThroughAnIndicatorThatKeepsToItsBox) {
  LoadObjects(R"({"name": "View", "components": {"Camera": {},
        "ScreenSpaceTargeting2dMechArmInputProvider": {"_targetingCamera": ".",
            "_targetingIndicator": "Plane/Cross", "_targetOffsetMax": [1, 0.5, 0]}},
      "children": [{"name": "Plane", "position": [0, 0, 4], "children": [{"name": "Cross"}]}]})");
  headset.SetStick(Side::Right, {1, -1});
  Vec3 origin;
  Vec3 direction;
  // The stick stays pushed to the lower right for twenty frames, time enough for the indicator to
  // run into the corner of its box.
  for (int frame = 0; frame < 20; ++frame) {
    RunFrames();
    Find<Base2dMechArmInputProvider>("View")->GetInputs(origin, direction);
  }
  // The plane lies 4 ahead and the offset is limited to 1 sideways and 0.5 up or down, so the aim
  // goes through (1, -0.5, 4). Without the limit on the second axis both offsets would be equally
  // large.
  EXPECT_TRUE(IsNear(direction, Vec3(1, -0.5f, 4).Normalized()));
}

}  // namespace
}  // namespace vp
