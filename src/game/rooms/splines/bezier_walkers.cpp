/*
 * Moves objects along a spline by keeping a progress value t and reading position and tangent from
 * it each frame. The speed walker advances t by distance and sits on the curve; the time walker
 * advances it by a share of the travel time and eases towards the curve. Both then pass t to
 * HandleEnd, which stops, wraps or reverses them and raises the arrival event. The chain walker
 * has no motion of its own and derives the t of its joints from headProgress.
 */
#include "game/rooms/splines/bezier_walkers.h"

#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp::Curvanta {
namespace {

Quat Heading(BezierSpline& spline, float t, bool isForward) {
  const Vec3 tangent = spline.GetTangent(t);
  return Quat::LookRotation(isForward ? tangent : -tangent);
}

/// What a walker does at the end that it is heading for, which is t = 1 or t = 0.
template <class Walker>
void HandleEnd(Walker& walker, float& progress, float end, bool hasArrived, bool& wasAnnounced) {
  // The flag takes this frame's state, so the event is raised only on the first frame at the end
  // and is armed again once the walker has left.
  const bool isNews = !std::exchange(wasAnnounced, hasArrived);
  if (!hasArrived) return;
  if (isNews) walker.onPathCompleted.Raise();
  switch (walker.travelMode) {
    case Walker::TravelMode::Once:
      progress = end;
      break;
    case Walker::TravelMode::Loop:
      // Shifting by a whole lap keeps the overshoot: 1.03 becomes 0.03.
      progress += end > 0.0f ? -1.0f : 1.0f;
      break;
    case Walker::TravelMode::PingPong:
      // Reflects the overshoot back inside: 1.03 becomes 0.97 at the far end, and -0.03 becomes
      // 0.03 at the start.
      progress = 2.0f * end - progress;
      walker.isGoingForward = !walker.isGoingForward;
      // Heading the other way, the walker no longer watches this end, so it has left it now.
      wasAnnounced = false;
      break;
  }
}

}  // namespace

VP_DESCRIBE(BezierWalkerWithSpeed, Component) {
  VP_FIELDS(spline, travelMode, speed, startProgress, progress, relaxationAtEndPoints,
            rotationLerpModifier, lookForward, isGoingForward, onPathCompleted);
  VP_OPERATIONS(SetNormalizedT, SetProgressAndTransform, OnSceneSaved);
}

void BezierWalkerWithSpeed::SetProgressAndTransform(float normalizedT) {
  progress = normalizedT;
  GetTransform()->SetPose(spline->GetPoint(progress), Heading(*spline, progress, MovesForward()));
}

void BezierWalkerWithSpeed::OnSceneSaved() {
  // Drops whole laps, so 2.25 becomes 0.25 and 1 becomes 0. This applies to disabled walkers too.
  startProgress = std::fmod(startProgress, 1.0f);
  if (!IsActiveAndEnabled()) return;
  GetTransform()->SetPosition(spline->GetPoint(startProgress));
  if (lookForward) GetTransform()->SetRotation(Heading(*spline, progress, speed > 0.0f));
}

void BezierWalkerWithSpeed::EveryFrame() {
  Transform& own = *GetTransform();
  // A negative speed with isGoingForward false gives a positive distance, which agrees with
  // MovesForward.
  own.SetPosition(
      spline->MoveAlongSpline(progress, (isGoingForward ? speed : -speed) * Time::Delta()));
  if (lookForward) {
    own.SetRotation(Lerp(own.GetRotation(), Heading(*spline, progress, MovesForward()),
                         rotationLerpModifier * Time::Delta()));
  }
  if (MovesForward()) {
    HandleEnd(*this, progress, 1.0f, progress >= 1.0f - relaxationAtEndPoints,
              onPathCompletedCalledAt1);
  } else {
    HandleEnd(*this, progress, 0.0f, progress <= relaxationAtEndPoints, onPathCompletedCalledAt0);
  }
}

VP_DESCRIBE(BezierWalkerWithTime, Component) {
  VP_FIELDS(spline, travelMode, travelTime, progress, movementLerpModifier, rotationLerpModifier,
            lookForward, isGoingForward, onPathCompleted);
  VP_OPERATIONS(SetNormalizedT);
}

void BezierWalkerWithTime::EveryFrame() {
  Transform& own = *GetTransform();
  const float delta = Time::Delta();
  own.SetPosition(
      Lerp(own.GetPosition(), spline->GetPoint(progress), movementLerpModifier * delta));
  if (lookForward) {
    own.SetRotation(Lerp(own.GetRotation(), Heading(*spline, progress, isGoingForward),
                         rotationLerpModifier * delta));
  }
  if (delta == 0.0f) return;  // a paused frame must not count as leaving the end
  if (isGoingForward) {
    progress += delta / travelTime;
    // In Once mode progress rests at exactly 1 and the step above pushes it past again, so the
    // strict test stays true and the event is not repeated.
    HandleEnd(*this, progress, 1.0f, progress > 1.0f, onPathCompletedCalledAt1);
  } else {
    progress -= delta / travelTime;
    HandleEnd(*this, progress, 0.0f, progress < 0.0f, onPathCompletedCalledAt0);
  }
}

VP_DESCRIBE(BezierChainWalker, Component) {
  VP_FIELDS(executeInEditMode, joints, spline, travelMode, headProgress, normalizedSpacing,
            lookForward, zForward, isGoingForward);
}

void BezierChainWalker::SpreadProgress() {
  progress.resize(joints.size());
  for (size_t i = 0; i < progress.size(); ++i) {
    // With the head at 0.95 and a spacing of 0.02, the fourth joint is at 1.01 and wraps to 0.01.
    progress[i] = std::fmod(headProgress + normalizedSpacing * static_cast<float>(i), 1.0f);
  }
}

void BezierChainWalker::EveryFrame() {
  SpreadProgress();
  for (size_t i = 0; i < joints.size(); ++i) {
    joints[i]->SetPosition(spline->GetPoint(progress[i]));
    if (!lookForward) continue;
    const Vec3 tangent = spline->GetTangent(progress[i]);
    // The cross product is perpendicular to both the path and the vertical, which turns the
    // joint's z axis sideways.
    joints[i]->SetRotation(Quat::LookRotation(zForward ? tangent : Cross(tangent, Vec3::Up())));
  }
}

}  // namespace vp::Curvanta
