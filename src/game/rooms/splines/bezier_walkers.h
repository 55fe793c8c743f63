#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/core/scene/modify_on_scene_save.h"

namespace vp::Curvanta {

class BezierSpline;

/// Travels a spline at a speed. It goes forward when the sign of `speed` agrees with
/// `isGoingForward`.
class BezierWalkerWithSpeed final : public Component, public IModifyOnSceneSave {
 public:
  enum class TravelMode { Once = 0, Loop = 1, PingPong = 2 };

  Ref<BezierSpline> spline;
  TravelMode travelMode = TravelMode::Once;
  float speed = 5.0f;  // metres per second
  float startProgress = 0.0f;
  /// How close to an end, in t, counts as reaching it.
  float relaxationAtEndPoints = 0.01f;
  float rotationLerpModifier = 10.0f;
  bool lookForward = true;
  bool isGoingForward = true;
  /// Once for each arrival at an end.
  Event<> onPathCompleted;

  float GetNormalizedT() const { return progress; }
  void SetNormalizedT(float normalizedT) { progress = normalizedT; }
  /// Also places and turns the object at once.
  void SetProgressAndTransform(float normalizedT);
  /// For authoring: puts the object where it will start.
  void OnSceneSaved() override;
  int GetSceneSavedProcessOrder() const override { return 9999; }

 private:
  VP_DESCRIBED(BezierWalkerWithSpeed);

  void WhenWoken() override { progress = startProgress; }
  void EveryFrame() override;
  bool MovesForward() const { return (speed > 0.0f) == isGoingForward; }

  float progress = 0.0f;
  bool onPathCompletedCalledAt1 = false;
  bool onPathCompletedCalledAt0 = false;
};
VP_ENUM(BezierWalkerWithSpeed::TravelMode, Once, Loop, PingPong);

/// Travels a whole spline in a fixed time, trailing smoothly behind its progress.
class BezierWalkerWithTime final : public Component {
 public:
  enum class TravelMode { Once = 0, Loop = 1, PingPong = 2 };

  Ref<BezierSpline> spline;
  TravelMode travelMode = TravelMode::Once;
  float travelTime = 5.0f;  // seconds
  float movementLerpModifier = 10.0f;
  float rotationLerpModifier = 10.0f;
  bool lookForward = true;
  bool isGoingForward = true;
  /// Once for each arrival at an end.
  Event<> onPathCompleted;

  float GetNormalizedT() const { return progress; }
  void SetNormalizedT(float normalizedT) { progress = normalizedT; }

 private:
  VP_DESCRIBED(BezierWalkerWithTime);

  void EveryFrame() override;

  float progress = 0.0f;
  bool onPathCompletedCalledAt1 = false;
  bool onPathCompletedCalledAt0 = false;
};
VP_ENUM(BezierWalkerWithTime::TravelMode, Once, Loop, PingPong);

/// Lays a row of joints along a spline, wrapping at its end.
class BezierChainWalker final : public Component {
 public:
  enum class TravelMode { Once = 0, Loop = 1, PingPong = 2 };

  std::vector<Ref<Transform>> joints;
  Ref<BezierSpline> spline;
  /// The t of the first joint. Something else, such as an animation, drives it.
  float headProgress = 0.0f;
  float normalizedSpacing = 0.02f;
  bool lookForward = true;
  /// Otherwise the joints face sideways.
  bool zForward = false;

  /// Content may set these three, though they change nothing in play.
  bool executeInEditMode = false;
  TravelMode travelMode = TravelMode::Once;
  bool isGoingForward = true;

 private:
  VP_DESCRIBED(BezierChainWalker);

  void WhenWoken() override { SpreadProgress(); }
  void EveryFrame() override;
  void SpreadProgress();

  std::vector<float> progress;
};
VP_ENUM(BezierChainWalker::TravelMode, Once, Loop, PingPong);

}  // namespace vp::Curvanta
