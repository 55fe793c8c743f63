/*
 * Turns the rest of a move line into a routine that drives one tracked part of the simulated
 * headset. The parser only fills a `Move`, in which objects stay names; the routine looks them up
 * while it runs, so it meets the scene as it then is. A timed move works out its goal afresh for
 * each frame, and so still ends on an object that moves meanwhile.
 */
#include "engine/input/script/script_steps.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/xr/simulated_headset.h"

namespace vp::ScriptSteps {
namespace {

/// Where a head or a hand is to go. What is left unset stays as it is.
struct Move {
  TrackedPart part;
  std::string space;

  std::optional<Vec3> at;
  Vec3 by;
  std::string to;
  Vec3 toOffset;  // metres along the object's own axes
  std::optional<Quat> facing;
  std::string aim;
  Vec3 aimOffset;
  float aimRoll = 0.0f;  // degrees about the line of aim
  std::string tip;       // rides on the part, and is what reaches or aims in its place
  int frames = 0;
};

Vec3 LocateInTrackingSpace(const Move& move, const std::string& object, Vec3 offset = {}) {
  const Ref<Transform> target = GetNamedTransform(object);
  const Vec3 point = target->GetPosition() + target->TransformDirection(offset);
  if (!move.space.empty()) return GetNamedTransform(move.space)->InverseTransformPoint(point);

  const Ref<Camera> camera = Camera::GetMain();
  const Ref<Transform> space = camera ? camera->GetTransform()->GetParent() : nullptr;
  return space ? space->InverseTransformPoint(point) : point;
}

// The place comes first, because the aim is taken from where the tip will stand. `to` overrides
// `at` and `by`: from a start of (0, 1, 0), `by 0 0 2` gives (0, 1, 2), while `to` puts the tip on
// the object and the part `toTip` short of it.
TrackedPose GetGoal(const Move& move, TrackedPose start, Vec3 toTip) {
  TrackedPose goal{move.at.value_or(start.position) + move.by,
                   move.facing.value_or(start.rotation)};
  if (!move.to.empty()) goal.position = LocateInTrackingSpace(move, move.to, move.toOffset) - toTip;
  if (!move.aim.empty()) {
    const Vec3 target = LocateInTrackingSpace(move, move.aim, move.aimOffset);
    goal.rotation = Quat::LookRotation(target - (goal.position + toTip)) *
                    Quat::Euler(0.0f, 0.0f, move.aimRoll);
  }
  return goal;
}

// `move` is taken by value so that the coroutine owns its copy across frames, after the parser has
// returned.
Routine C_Move(Move move) {
  SimulatedHeadset& headset = SimulatedHeadset::Get();
  const TrackedPose start = headset.GetNextPose(move.part);
  // The tip stands where the last frame's pose put it, not where a step since then will.
  const Vec3 shown = headset.GetPose(move.part).value_or(start).position;
  const Vec3 toTip = move.tip.empty() ? Vec3() : LocateInTrackingSpace(move, move.tip) - shown;
  // Without a duration nothing is yielded: the part jumps and the step ends at once.
  if (move.frames == 0) headset.Teleport(move.part, GetGoal(move, start, toTip));

  for (int frame = 0; frame < move.frames; ++frame) {
    const TrackedPose goal = GetGoal(move, start, toTip);
    // Counting from `frame + 1` makes the last frame land on the goal: four frames give 0.25, 0.5,
    // 0.75 and 1.
    const float done = static_cast<float>(frame + 1) / move.frames;
    headset.SetPose(move.part, {Lerp(start.position, goal.position, done),
                                Slerp(start.rotation, goal.rotation, done)});
    co_yield Wait::NextFrame();
  }
}

bool AcceptPlace(ScriptLine& line, Move& move) {
  if (line.Accept("at")) {
    move.at = line.TakeVec3();
  } else if (line.Accept("by")) {
    move.by = line.TakeVec3();
  } else if (line.Accept("to")) {
    move.to = TakeObjectName(line);
    if (line.Accept("offset")) move.toOffset = line.TakeVec3();
  } else {
    return false;
  }
  return true;
}

bool AcceptDirection(ScriptLine& line, Move& move) {
  if (line.Accept("facing")) {
    move.facing = Quat::Euler(line.TakeVec3());
  } else if (line.Accept("aim")) {
    move.aim = TakeObjectName(line);
    if (line.Accept("offset")) move.aimOffset = line.TakeVec3();
    if (line.Accept("roll")) move.aimRoll = line.TakeNumber("an angle");
  } else {
    return false;
  }
  return true;
}

}  // namespace

Routine ParseMove(ScriptLine& line, TrackedPart part, const std::string& space) {
  Move move{part, space};
  // Both are read before either is judged, so a line may give a place, a direction or both, but
  // the place must stand first.
  const bool hasPlace = AcceptPlace(line, move);
  const bool hasDirection = AcceptDirection(line, move);
  if (!hasPlace && !hasDirection) line.FailExpecting("at, by, to, facing or aim");
  if (line.Accept("tip")) move.tip = TakeObjectName(line);
  if (line.Accept("over")) move.frames = line.TakeDuration();
  return C_Move(std::move(move));
}

}  // namespace vp::ScriptSteps
