#pragma once

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

/// Blinks a character's eyes by swapping two objects, either of which may be absent.
class SimpleBlinker final : public Component {
 public:
  /// Blinks now, and from then on at random intervals.
  void Blink();
  void SetEyes(bool isOpen);
  /// The eyes open after this and one more blink.
  void SetEyesClosedFleeting() { SetEyesClosedFleeting(_eyesClosedDuration.RandomInRange()); }
  void SetEyesClosedFleeting(float duration);

 private:
  VP_DESCRIBED(SimpleBlinker);

  void WhenEnabled() override { Blink(); }
  void WhenDisabled() override { routine.StopIfActive(); }

  void Run(Routine next);
  Routine C_Blink();
  Routine C_KeepEyesClosed(float duration);

  Ref<SceneObject> _eyesClosedRoot;
  Ref<SceneObject> _eyesOpenRoot;
  // Seconds.
  MinMaxRange _blinkInterval{3.0f, 4.0f};
  MinMaxRange _blinkDuration{0.1f, 0.15f};
  MinMaxRange _eyesClosedDuration{0.5f, 1.0f};
  float _blinkTimer = 0.0f;
  RoutineHandle routine;
};

}  // namespace vp
