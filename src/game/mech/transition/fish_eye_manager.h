#pragma once

#include <functional>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

/// Drives the full-screen bulge, glitch and black-out. Each setter reaches the shaders at once.
class FishEyeManager final : public Component {
 public:
  static inline Ref<FishEyeManager> instance;

  /// Seconds to close the view. Opening it takes half as long.
  float fishEyeDuration = 0.25f;

  static float GetFishEyeStrength() { return _fisheyeStrength; }
  static void SetFishEyeStrength(float strength);
  // The strength is the sum of these two shares.
  static float GetHeadsetFishEyeContribution() { return _headsetFishEyeContribution; }
  static void SetHeadsetFishEyeContribution(float share);
  static float GetTransitionFishEyeContribution() { return _transitionFishEyeContribution; }
  static void SetTransitionFishEyeContribution(float share);
  /// From 0, clear, to 1, covered.
  static float GetBlackOut() { return _blackOut; }
  static void SetBlackOut(float amount);
  static float GetGlitchAmt() { return _glitchAmt; }
  static void SetGlitchAmt(float amount);

  /// Closes the view, runs the action (which may be empty) or the routine, and opens it again. An
  /// action captures objects by `Ref`.
  RoutineHandle FishEyeTransition(std::function<void()> action);
  RoutineHandle FishEyeTransition(Routine routine);
  bool IsAnimating() const { return isAnimating; }

 private:
  VP_DESCRIBED(FishEyeManager);

  void WhenWoken() override;
  void WhenDestroyed() override;
  Routine C_Transition(std::function<void()> action, std::optional<Routine> routine);

  static inline float _fisheyeStrength = 0.0f;
  static inline float _headsetFishEyeContribution = 0.0f;
  static inline float _transitionFishEyeContribution = 0.0f;
  static inline float _blackOut = 0.0f;
  static inline float _glitchAmt = 0.0f;

  bool isAnimating = false;
};

}  // namespace vp
