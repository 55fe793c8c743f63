#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/script/script_judge.h"
#include "engine/input/script/script_steps.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_surfaces.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_values.h"
#include "engine/scene/scene_object.h"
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
/// Nearer than this to the camera lie the view's own marks, its dot and its help bar, which a
/// person looks past.
constexpr float kViewMarksDistance = 0.25f;
/// A surface drawn this near the object's own, as another of its kind in the same place, shares
/// the object's pixels rather than hiding it: which of the two the screen shows there is chance.
constexpr float kSameDepthMetres = 0.001f;
/// How far an eye named by `from` may stand from the camera, and turn from its line of sight, and
/// still look where the view does.
constexpr float kSameEyeMetres = 0.05f;
constexpr float kSameEyeDegrees = 1.0f;
/// The spaces that an eye may be drawn through.
constexpr int kSpacesToTry = 8;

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
    return [key](bool isDown) {
      if (isDown) ScriptJudge::JudgePress(key);
      Input::Feed::SetKey(key, isDown);
    };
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
/// the point's distance from that line as the main camera would show it there. When it is behind
/// the eye, half the screen's width toward its side, which turns the view round; or, where it lies
/// ahead but below a view that looks up at the ceiling, or above one that looks at the floor, half
/// the screen's height up or down to it, which no turn sideways brings.
Vec2 GetMouseMoveToward(Vec3 point, const Transform& eye, const Camera& camera) {
  const Vec2 size = Screen::GetSize().ToFloat();
  const Vec3 seen = eye.InverseTransformPoint(point);
  if (seen.z <= 0.0f) {
    const Vec3 toPoint = point - eye.GetPosition();
    const Vec3 forward = eye.GetForward();
    if (toPoint.x * forward.x + toPoint.z * forward.z > 0.0f) {
      return {0.0f, Math::Sign(seen.y) * size.y * 0.5f};
    }
    return {Math::Sign(seen.x) * size.x * 0.5f, 0.0f};
  }
  const float focal = size.y * 0.5f / Math::Tan(camera.fieldOfView * 0.5f * Math::kDegToRad);
  return Vec2(seen.x, seen.y) / seen.z * focal;
}

/// The space that the object is drawn through: that of its renderers, or else of those above it;
/// 0, the world, when none is drawn through another. Lines and particles, which are never mapped,
/// say nothing of it.
int GetSpaceOf(const Transform& object) {
  for (const auto& renderers : {object.FindAllInChildren<Renderer>(Search::IncludeInactive),
                                object.FindAllInParents<Renderer>(Search::IncludeInactive)}) {
    for (const Ref<Renderer>& renderer : renderers) {
      if (const int space = renderer->GetSpaceIndex()) return space;
    }
  }
  return 0;
}

/// The object's whole as the screen draws it: itself, or the nearest object above it that has a
/// renderer of its own or below it.
Ref<Transform> GetDrawnWhole(Ref<Transform> object) {
  for (Ref<Transform> at = object; at; at = at->GetParent()) {
    if (at->FindInChildren<Renderer>()) return at;
  }
  return object;
}

/// World units to the view's own: a camera in a space drawn small, as a body's in the mech's
/// interior, is scaled with it.
float GetViewScale(const Camera& camera) {
  const float scale = Math::Abs(camera.GetTransform()->GetLossyScale().z);
  return scale > 0.0f ? scale : 1.0f;
}

/// Whether some space draws the eye where the camera stands, looking where it looks: only then
/// does the eye see what the view shows.
bool LooksAsTheView(const Transform& eye, const Camera& camera) {
  const Transform& view = *camera.GetTransform();
  for (int space = 0; space < kSpacesToTry; ++space) {
    const Mat4 toWorld = ShaderGlobals::Get().GetSpaceTransform(space);
    const Vec3 place = toWorld.TransformPoint(eye.GetPosition());
    const Vec3 line = toWorld.TransformVector(eye.GetForward()).Normalized();
    if (Distance(place, view.GetPosition()) <= kSameEyeMetres * GetViewScale(camera) &&
        Dot(line, view.GetForward()) >= Math::Cos(kSameEyeDegrees * Math::kDegToRad)) {
      return true;
    }
  }
  return false;
}

/// Nothing when the screen draws the object under the middle of the view, unhidden; else what it
/// draws there instead. Marks of the view itself and what can be seen through do not hide it.
std::optional<std::string> FindWhatHides(Ref<Transform> whole, const Camera& camera) {
  const float scale = GetViewScale(camera);
  std::optional<DrawnSurface> hider;  // the nearest opaque surface of something else
  for (const DrawnSurface& surface : FindSurfacesDrawnAt(camera, Vec2(0.5f, 0.5f))) {
    if (surface.distance < kViewMarksDistance * scale || surface.renderer->marksTheAim) continue;
    if (surface.renderer->GetTransform()->IsChildOf(whole)) {
      if (!hider || surface.distance - hider->distance <= kSameDepthMetres * scale) {
        return std::nullopt;
      }
      break;
    }
    if (surface.isOpaque && !hider) hider = surface;
  }
  if (!hider) return "the screen shows nothing of it there";
  // With its parent's name, for a part named as many others are, such as a "Head".
  const Transform& drawn = *hider->renderer->GetTransform();
  const Ref<Transform> parent = drawn.GetParent();
  return fmt::format("the screen shows \"{}{}{}\" there, {:.2f} m off",
                     parent ? parent->GetSceneObject()->GetName() : "", parent ? "/" : "",
                     drawn.GetSceneObject()->GetName(), hider->distance / scale);
}

/// Moves the mouse frame by frame as a player turns a view whose cursor the game holds: each frame
/// by how far the object stands from the middle of the main camera's view, as the screen shows it,
/// through the space that draws it (as the mech's interior is drawn where the camera sees it from
/// elsewhere). With no duration it ends once the screen draws the object under the middle, and not
/// hidden by anything else; with one it keeps it there, following it, that long. An eye named by
/// `from` must look where the view does.
Routine C_AimView(std::string name, Vec3 offset, std::string eyeName, int frames) {
  const int limit = frames > 0 ? frames : kAimFrames;
  std::string unseen;  // what the screen showed in its place, once the object was in the middle
  for (int frame = 0; frame < limit; ++frame) {
    const bool mustBeSeen = ScriptJudge::AimsMustBeSeen();
    const Ref<Transform> target = GetNamedTransform(name);
    const Camera& camera = GetMainCamera();
    if (!eyeName.empty() && mustBeSeen && !LooksAsTheView(*GetNamedTransform(eyeName), camera)) {
      Fail("\"{}\" looks elsewhere than the view", eyeName);
    }
    // Toward the object's image, where the space that draws it puts it, or from an eye that looks
    // where the view does, in the eye's own space. A script exempt from the rules reckons in the
    // scene's coordinates from the camera.
    const Vec3 point = target->GetPosition() + target->TransformDirection(offset);
    const int space = mustBeSeen ? GetSpaceOf(*target) : 0;
    const Vec2 move = eyeName.empty()
                          ? GetMouseMoveToward(
                                ShaderGlobals::Get().GetSpaceTransform(space).TransformPoint(point),
                                *camera.GetTransform(), camera)
                          : GetMouseMoveToward(point, *GetNamedTransform(eyeName), camera);
    if (frames == 0 && move.Length() <= kAimedPixels) {
      if (!mustBeSeen) co_return;
      const std::optional<std::string> hidden = FindWhatHides(GetDrawnWhole(target), camera);
      if (!hidden) co_return;
      unseen = *hidden;
    }
    Input::Feed::MoveMouse(move);
    co_yield Wait::NextFrame();
  }
  if (frames == 0) {
    Fail("\"{}\" is not under the dot in the middle of the view after {} frames{}{}", name, limit,
         unseen.empty() ? "" : ": ", unseen);
  }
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
    // Onto the object's image, where the space that draws it puts it.
    return Do([name = TakeObjectName(line)] {
      const Ref<Transform> target = GetNamedTransform(name);
      const Vec3 drawn = ShaderGlobals::Get()
                             .GetSpaceTransform(GetSpaceOf(*target))
                             .TransformPoint(target->GetPosition());
      const Vec3 seen = GetMainCamera().WorldToScreen(drawn);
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
