#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Text;
class VPAudioEvent;

/// The now-serving display by the desk. It counts one number down, once, after the player has
/// looked at it long enough from inside its counting area.
class NowServing final : public Component {
 public:
  static constexpr float kLookThreshold = 0.9f;

  void StartCounting();
  /// Whether the player stands in the counting area.
  void NowCountWhenLooking(bool inCountArea) { canCountNow = inCountArea; }
  void StopTryingToCountCourutineNow();
  /// Does nothing.
  void SetPauseNumber(bool /*isPause*/) {}

  int GetServingNumber() const { return servingNumber; }

 private:
  VP_DESCRIBED(NowServing);

  void WhenStarted() override;
  Routine C_Count();
  void Show();

  Ref<Text> number;
  Vec2 waitTimeChangeNumber;  ///< Seconds of looking, min and max.
  Vec2 servingRange;          ///< The first number, min included and max excluded.
  Ref<VPAudioEvent> ding;

  int servingNumber = 0;
  bool canCheckIfLooking = false;
  bool canCountNow = false;
  float randWait = 0.0f;
  RoutineHandle countRoutine;
};

}  // namespace vp
