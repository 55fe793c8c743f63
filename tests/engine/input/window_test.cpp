/*
 * Opens real windows on a virtual display and checks that operating system events reach the
 * engine's input. Keys and mouse are driven from outside by the xdotool program, the gamepad by a
 * virtual SDL joystick. Such events arrive in their own time, so the checks pump the window and
 * run frames until the effect shows.
 */
#include "engine/input/window.h"

#include <SDL.h>

#include <sstream>
#include <thread>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "support/child_process.h"
#include "support/world_test.h"

namespace vp {
namespace {

class WindowTest : public WorldTest {
 protected:
  /// Has xdotool act on the window, then runs frames until the effect shows.
  [[nodiscard]] bool Do(const std::string& commands, FunctionRef<bool()> hasEffect) {
    // The search waits for the window, and the commands chained after it can name it as %1.
    std::vector<std::string> arguments{"xdotool", "search", "--sync", "--name", "^Test$"};
    // The words are split at white space alone, so a command cannot hold an argument with a space
    // in it.
    std::istringstream words(commands);
    for (std::string word; words >> word;) arguments.push_back(word);
    if (ChildProcess(arguments).Wait() != 0) return false;

    // The effect is tested after every single frame because a press or release shows for just one.
    // With 5 ms between frames, it gives up after ten seconds at the earliest.
    for (int frame = 0; frame < 2000; ++frame) {
      window.PumpEvents();
      RunFrames();
      if (hasEffect()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Declared before the window so that it exists when the window opens and is still there when the
  // window closes.
  VirtualDisplay display;
  Window window{{.title = "Test", .size = {320, 200}}};
};

TEST_F(WindowTest, TakesRealKeysAndMouseAndDrawsAtItsSize) {
  using namespace Input;
  // The engine counts y from the bottom: row 50 of 200 becomes 199 - 50 = 149. The focus matters
  // for the steps below, where window 0 makes xdotool produce real input, which goes to whichever
  // window has the focus.
  ASSERT_TRUE(Do("windowfocus --sync mousemove --window %1 100 50",
                 [] { return GetMousePosition() == Vec2(100, 149); }));
  EXPECT_TRUE(Do("keydown --window 0 d", [] { return GetAxis(Axis::Horizontal) == 1.0f; }));
  EXPECT_TRUE(Do("keyup --window 0 d", [] { return WasKeyReleased(Key::D); }));
  EXPECT_TRUE(Do("key --window 0 bracketleft", [] { return WasKeyPressed(Key::LeftBracket); }));
  EXPECT_TRUE(Do("key --window 0 5", [] { return WasKeyPressed(Key::Digit5); }));
  // X numbers the right button 3 and a turn of the wheel upwards 4.
  EXPECT_TRUE(Do("click --window 0 3", [] { return WasKeyPressed(Key::MouseRight); }));
  EXPECT_TRUE(Do("click --window 0 4", [] { return GetAxis(Axis::MouseWheel) > 0.0f; }));

  SetCursorLocked(true);
  window.PumpEvents();
  // The double dash keeps -10 from being read as an option. Up is negative on the screen and
  // positive on the axis.
  EXPECT_TRUE(Do("mousemove_relative -- 20 -10",
                 [] { return GetAxis(Axis::MouseX) > 0.0f && GetAxis(Axis::MouseY) > 0.0f; }));
  SetCursorLocked(false);

  EXPECT_TRUE(Do("windowsize 400 300", [&] { return window.GetSize() == Vec2Int{400, 300}; }));
  LoadObjects(R"({"name": "Eye", "components": {"Camera": {}}},
      {"name": "Box", "position": [0, 0, 3], "components": {"MeshRenderer": {
          "mesh": "@builtin/box", "materials": ["@materials/palette#red"]}}})");
  window.Draw();
  EXPECT_GT(Graphics::GetStatistics().draws, 0);

  ASSERT_TRUE(Do("keydown --window 0 w", [] { return IsKeyHeld(Key::W); }));
  // The key is never let go, so the loss of focus itself has to release it.
  EXPECT_TRUE(Do("windowunmap", [&] { return !window.HasFocus() && !IsKeyHeld(Key::W); }));
}

TEST_F(WindowTest, ALockedCursorMovesAsFarAsTheMousePastTheScreensEdge) {
  using namespace Input;
  ASSERT_TRUE(
      Do("mousemove --window %1 160 100", [] { return GetMousePosition() == Vec2(160, 99); }));
  SetCursorLocked(true);
  window.PumpEvents();
  // Far past the right edge of the screen.
  constexpr int kSteps = 30;
  int moved = 0;
  // Every step must move the axis by itself; the first that does not ends the loop, leaving the
  // count short.
  while (moved < kSteps &&
         Do("mousemove_relative -- 100 0", [] { return GetAxis(Axis::MouseX) > 0.0f; })) {
    ++moved;
  }
  SetCursorLocked(false);
  EXPECT_EQ(moved, kSteps);
}

// A frame of a software renderer lasts a third of a second, in which a quick sweep moves the mouse
// further than the window is wide: all of it turns the view, the same angle for the same travel,
// where a pointer put back in the window's middle between frames stopped at the window's edge and
// lost the rest of the sweep.
TEST_F(WindowTest, ALockedCursorMovesAsFarAsASweepWithinOneFrame) {
  using namespace Input;
  ASSERT_TRUE(
      Do("mousemove --window %1 160 100", [] { return GetMousePosition() == Vec2(160, 99); }));
  SetCursorLocked(true);
  window.PumpEvents();
  RunFrames();
  // Moves of a mouse come a few milliseconds apart.
  for (int step = 0; step < 11; ++step) {
    // Run directly and not through Do, which would pump events and run frames between the moves.
    // This way 11 * 60 = 660 pixels pile up for one frame, twice the window's width of 320.
    ASSERT_EQ(ChildProcess({"xdotool", "mousemove_relative", "--", "60", "0"}).Wait(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  float pixels = 0.0f;
  EXPECT_TRUE(Do("mousemove_relative -- 60 0", [&] {
    // Tenths are turned back into pixels and summed, as the sweep may be spread over several
    // frames. The total is 660 + 60 = 720, less half a pixel for rounding.
    pixels += GetAxis(Axis::MouseX) * 10.0f;
    return pixels >= 719.5f;
  })) << pixels;
  SetCursorLocked(false);
}

TEST(WindowOnASmallDisplayTest, AWindowThatFitsTheDisplayShrinksToItKeepingItsShape) {
  const VirtualDisplay display({800, 500});
  {
    Window fitted(
        {.title = "Fitted", .size = {1280, 720}, .fitsDisplay = true, .hasGraphics = false});
    // The width is the tighter limit: 800 / 1280 = 0.625 against 500 / 720 = 0.694, so the largest
    // fit is 800 by 450.
    const Vec2Int size = fitted.GetSize();
    EXPECT_LE(size.x, 800);
    EXPECT_LE(size.y, 500);
    EXPECT_NEAR(static_cast<float>(size.x) / size.y, 1280.0f / 720.0f, 0.01f);
    EXPECT_GE(size.x, 700) << "as large as the display allows";
  }
  Window asked({.title = "Test", .size = {1280, 720}, .hasGraphics = false});
  EXPECT_EQ(asked.GetSize(), (Vec2Int{1280, 720})) << "a script's window keeps its size";
}

TEST_F(WindowTest, FollowsAGamepadThatIsPluggedAndUnplugged) {
  // Static because the callback is a plain C function pointer, and a lambda that captures cannot
  // become one.
  static Uint16 lowMotor = 0;
  const SDL_VirtualJoystickDesc description{.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION,
                                            .type = SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            .naxes = SDL_CONTROLLER_AXIS_MAX,
                                            .nbuttons = SDL_CONTROLLER_BUTTON_MAX,
                                            .Rumble = [](void*, Uint16 low, Uint16) {
                                              lowMotor = low;
                                              return 0;
                                            }};
  const auto runFrame = [&] {
    window.PumpEvents();
    RunFrames();
  };
  // Without this hint SDL drops joystick events while no window of the program has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int device = SDL_JoystickAttachVirtualEx(&description);
  runFrame();
  ASSERT_TRUE(Gamepad::IsConnected());

  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
  // The lowest value of a vertical axis is up in SDL, and the engine reports it as up too, with
  // the sign turned round.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
  // 2000 of 32767 is about 0.06, a drift that must read as no movement.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 2000);
  Gamepad::SetMotors({.low = 1.0f});
  runFrame();
  EXPECT_TRUE(Gamepad::WasPressed(GamepadButton::North));
  EXPECT_EQ(Gamepad::GetStick(Side::Left), Vec2::Up());
  EXPECT_EQ(Gamepad::GetStick(Side::Right), Vec2()) << "within the dead zone";
  EXPECT_EQ(lowMotor, SDL_MAX_UINT16);

  SDL_JoystickDetachVirtual(device);
  runFrame();
  EXPECT_FALSE(Gamepad::IsConnected() || Gamepad::IsHeld(GamepadButton::North));
}

}  // namespace
}  // namespace vp
