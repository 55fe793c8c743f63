#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/script/script_steps.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/xr/simulated_headset.h"

namespace vp::ScriptSteps {
namespace {

/// Each half of a tap is long enough for a physics step to see its edge.
constexpr int kTapFrames = 2;
/// A view turned by `mouse aim` without `over` must come onto its object within this many frames.
constexpr int kAimFrames = 144;
/// How near the middle of the view, in pixels, an aimed object counts as under it.
constexpr float kAimedPixels = 1.0f;

using Button = std::function<void(bool isDown)>;

/// A stick, or in x alone a trigger or a grip.
struct Analog {
  std::function<Vec2()> get;
  std::function<void(Vec2)> set;
  bool isStick = false;
};

SimulatedHeadset& Simulated() { return SimulatedHeadset::Get(); }

Button TakeButton(ScriptLine& line) {
  if (line.Accept("key")) {
    const Key key = line.TakeEnum<Key>("the name of a key");
    return [key](bool isDown) { Input::Feed::SetKey(key, isDown); };
  }
  if (line.Accept("pad")) {
    const auto button = line.TakeEnum<GamepadButton>("a gamepad button");
    return [button](bool isDown) { Gamepad::Feed::SetButton(button, isDown); };
  }
  const Side side = line.TakeEnum<Side>("left, right, key or pad");
  const auto button = line.TakeEnum<ControllerButton>("a controller button");
  return [side, button](bool isDown) { Simulated().SetButton(side, button, isDown); };
}

Analog TakeGamepadAnalog(ScriptLine& line) {
  const Side side = line.TakeEnum<Side>("left or right");
  if (line.Accept("stick")) {
    return {[side] { return Gamepad::GetStick(side); },
            [side](Vec2 value) { Gamepad::Feed::SetStick(side, value); }, true};
  }
  if (line.Accept("trigger")) {
    return {[side] { return Vec2(Gamepad::GetTrigger(side), 0.0f); },
            [side](Vec2 value) { Gamepad::Feed::SetTrigger(side, value.x); }};
  }
  line.FailExpecting("stick or trigger");
}

Analog TakeControllerAnalog(ScriptLine& line) {
  const Side side = line.TakeEnum<Side>("left, right or pad");
  const auto controller = [side] { return Simulated().EditController(side); };
  if (line.Accept("stick")) {
    return {[=] { return controller().stick.value_or(Vec2()); },
            [=](Vec2 value) { Simulated().SetStick(side, value); }, true};
  }
  if (line.Accept("trigger")) {
    return {[=] { return Vec2(controller().trigger.value_or(0.0f), 0.0f); },
            [=](Vec2 value) { Simulated().SetTrigger(side, value.x); }};
  }
  if (line.Accept("grip")) {
    return {[=] { return Vec2(controller().grip.value_or(0.0f), 0.0f); },
            [=](Vec2 value) { Simulated().SetGrip(side, value.x); }};
  }
  line.FailExpecting("stick, trigger or grip");
}

Routine C_Tap(Button button, int heldFrames) {
  button(true);
  co_yield WaitFrames(heldFrames);
  button(false);
  co_yield WaitFrames(kTapFrames);
}

Routine C_Glide(Analog analog, Vec2 goal, int frames) {
  const Vec2 start = analog.get();
  for (int frame = 1; frame < frames; ++frame) {
    analog.set(Lerp(start, goal, static_cast<float>(frame) / frames));
    co_yield Wait::NextFrame();
  }
  analog.set(goal);
  if (frames > 0) co_yield Wait::NextFrame();
}

const Camera& GetMainCamera() {
  const Ref<Camera> camera = Camera::GetMain();
  if (!camera) Fail("there is no main camera");
  return *camera;
}

/// Pixels to move the mouse by this frame to bring the point toward the line of sight of the eye:
/// the point's distance from that line as the main camera would show it there, or half the
/// screen's width toward its side when it is behind the eye.
Vec2 GetMouseMoveToward(Vec3 point, const Transform& eye, const Camera& camera) {
  const Vec2 size = Screen::GetSize().ToFloat();
  const Vec3 seen = eye.InverseTransformPoint(point);
  if (seen.z <= 0.0f) return {seen.x < 0.0f ? -size.x * 0.5f : size.x * 0.5f, 0.0f};
  const float focal = size.y * 0.5f / Math::Tan(camera.fieldOfView * 0.5f * Math::kDegToRad);
  return Vec2(seen.x, seen.y) / seen.z * focal;
}

/// Moves the mouse frame by frame as a player turns a view whose cursor the game holds: each frame
/// by how far the object stands from the middle of the view, as seen from the eye (the main
/// camera's, or an object that looks where the view does, such as a body's gaze where the camera
/// shows the body's place from elsewhere). With no duration it ends once the object is under the
/// middle; with one it keeps it there, following it, that long.
Routine C_AimView(std::string name, Vec3 offset, std::string eyeName, int frames) {
  const int limit = frames > 0 ? frames : kAimFrames;
  for (int frame = 0; frame < limit; ++frame) {
    const Ref<Transform> target = GetNamedTransform(name);
    const Camera& camera = GetMainCamera();
    const Ref<Transform> eye = eyeName.empty() ? camera.GetTransform() : GetNamedTransform(eyeName);
    const Vec3 point = target->GetPosition() + target->TransformDirection(offset);
    const Vec2 move = GetMouseMoveToward(point, *eye, camera);
    if (frames == 0 && move.Length() <= kAimedPixels) co_return;
    Input::Feed::MoveMouse(move);
    co_yield Wait::NextFrame();
  }
  if (frames == 0) Fail("\"{}\" is not in the middle of the view after {} frames", name, limit);
}

/// Moves the mouse by `by` in all, the same amount each frame, as a hand sweeps it.
Routine C_SweepMouse(Vec2 by, int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    Input::Feed::MoveMouse(by / static_cast<float>(frames));
    co_yield Wait::NextFrame();
  }
}

}  // namespace

Routine ParsePress(ScriptLine& line, bool isDown) {
  return Do([button = TakeButton(line), isDown] { button(isDown); });
}

Routine ParseTap(ScriptLine& line) {
  Button button = TakeButton(line);
  const int heldFrames = line.Accept("for") ? Math::Max(line.TakeDuration(), 1) : kTapFrames;
  return C_Tap(std::move(button), heldFrames);
}

Routine ParseSet(ScriptLine& line) {
  Analog analog = line.Accept("pad") ? TakeGamepadAnalog(line) : TakeControllerAnalog(line);
  const Vec2 goal = analog.isStick ? line.TakeVec2() : Vec2(line.TakeNumber("a pull"), 0.0f);
  const float lowest = analog.isStick ? -1.0f : 0.0f;
  if (Math::Min(goal.x, goal.y) < lowest || Math::Max(goal.x, goal.y) > 1.0f) {
    Fail("the value must lie between {} and 1", lowest);
  }
  const int frames = line.Accept("over") ? line.TakeDuration() : 0;
  return C_Glide(std::move(analog), goal, frames);
}

Routine ParseMouse(ScriptLine& line) {
  if (line.Accept("at")) return Do([at = line.TakeVec2()] { Input::Feed::SetMousePosition(at); });
  if (line.Accept("by")) {
    const Vec2 by = line.TakeVec2();
    if (line.Accept("over")) return C_SweepMouse(by, Math::Max(line.TakeDuration(), 1));
    return Do([by] { Input::Feed::MoveMouse(by); });
  }
  if (line.Accept("to")) {
    return Do([name = TakeObjectName(line)] {
      const Vec3 seen = GetMainCamera().WorldToScreen(GetNamedTransform(name)->GetPosition());
      Input::Feed::SetMousePosition({seen.x, seen.y});
    });
  }
  if (line.Accept("aim")) {
    std::string name = TakeObjectName(line);
    const Vec3 offset = line.Accept("offset") ? line.TakeVec3() : Vec3();
    std::string eye = line.Accept("from") ? TakeObjectName(line) : std::string();
    const int frames = line.Accept("over") ? line.TakeDuration() : 0;
    return C_AimView(std::move(name), offset, std::move(eye), frames);
  }
  if (!line.Accept("wheel")) line.FailExpecting("at, by, to, aim or wheel");
  return Do(
      [notches = line.TakeNumber("a number of notches")] { Input::Feed::TurnWheel(notches); });
}

Routine ParseConnect(ScriptLine& line, bool isConnected) {
  if (line.Accept("pad")) return Do([isConnected] { Gamepad::Feed::SetConnected(isConnected); });
  const Side side = line.TakeEnum<Side>("left, right or pad");
  return Do([side, isConnected] { Simulated().SetConnected(side, isConnected); });
}

}  // namespace vp::ScriptSteps
