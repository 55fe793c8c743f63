#pragma once

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

/// A hint panel in front of the player's head. It bounces in and out, and while shown it drifts
/// after a point ahead of and above the eyes, facing them.
class TutorialPopup final : public Component {
 public:
  /// The panel's graphic; whether its object is active is whether the popup shows.
  Ref<Transform> graphicCanvas;
  /// Metres above the eyes.
  float yOffset = 0.5f;
  /// Metres ahead of the eyes, along the level part of where they look.
  float zOffset = 1.5f;
  float bounceSeconds = 2.0f;
  /// The share of the way to its place that it covers each second.
  float lerpSpeedToTarget = 1.0f;

  bool isActive() const;
  /// Both cut short a bounce under way.
  void Show();
  void Hide();

 private:
  VP_DESCRIBED(TutorialPopup);

  void WhenStarted() override;
  void EveryFrame() override;

  void UpdateTarget();
  void MoveTowardTarget(float factor);
  void StartBounce(bool in);
  Routine Bounce(bool in);

  Vec3 initialScale{1.0f, 1.0f, 1.0f};
  Vec3 targetPos;
  Quat targetDir;
  RoutineHandle bounceRoutine;
};

}  // namespace vp
