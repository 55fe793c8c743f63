/*
 * Feeds made-up key, mouse and gamepad events and checks what the next frames report. What is fed
 * shows only once RunFrames has run, so each group of checks speaks of the frame just before it.
 */
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "support/world_test.h"

namespace vp {
namespace {

using DevicesTest = WorldTest;

TEST_F(DevicesTest, ATapBetweenTwoFramesShowsEachEdgeForOneFrame) {
  Input::Feed::SetKey(Key::J, true);
  Input::Feed::SetKey(Key::J, false);
  Input::Feed::MoveMouse({10, 0});
  Input::Feed::MoveMouse({10, 0});
  EXPECT_FALSE(Input::IsKeyHeld(Key::J));

  RunFrames();
  EXPECT_TRUE(Input::WasKeyPressed(Key::J) && Input::IsKeyHeld(Key::J));
  // Both moves fall in one frame and add up: 20 pixels read as 2.0, a tenth for each pixel.
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::Axis::MouseX), 2.0f);
  RunFrames();
  EXPECT_TRUE(Input::WasKeyReleased(Key::J) && !Input::WasKeyPressed(Key::J));
  EXPECT_EQ(Input::GetAxis(Input::Axis::MouseX), 0.0f);
  RunFrames();
  EXPECT_FALSE(Input::WasKeyReleased(Key::J));
}

TEST_F(DevicesTest, AnUnpluggedGamepadReadsAsReleased) {
  Gamepad::Feed::SetConnected(true);
  Gamepad::Feed::SetTrigger(Side::Left, 0.6f);
  Gamepad::Feed::SetStick(Side::Right, {0, 1});
  Gamepad::SetMotors({2.0f, 0.5f});
  RunFrames();
  // A trigger pulled to 0.6 also counts as a pressed button, and the motor asked for 2.0 is held
  // to 1.0.
  EXPECT_TRUE(Gamepad::WasPressed(GamepadButton::LeftTrigger));
  EXPECT_EQ(Gamepad::GetMotors(), (Gamepad::Motors{1.0f, 0.5f}));

  Gamepad::Feed::SetConnected(false);
  Gamepad::Feed::SetButton(GamepadButton::South, true);
  RunFrames();
  EXPECT_TRUE(Gamepad::WasReleased(GamepadButton::LeftTrigger));
  EXPECT_FALSE(Gamepad::IsHeld(GamepadButton::South));
  EXPECT_EQ(Gamepad::GetStick(Side::Right), Vec2());
  EXPECT_EQ(Gamepad::GetMotors(), Gamepad::Motors());
}

}  // namespace
}  // namespace vp
