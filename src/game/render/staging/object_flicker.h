#pragma once

#include "engine/base/enum.h"
#include "engine/scene/component.h"

namespace vp {

/// Blinks an object for a while, like a failing light, and then leaves it on or off.
class ObjectFlicker final : public Component {
 public:
  enum class FlickerType { FixedRate, SemiRandom, FullyRandom };

  Ref<SceneObject> obj;
  FlickerType type = FlickerType::FixedRate;
  float time = 1.0f;
  int numFlickers = 5;            ///< Switches within `time`, unless fully random.
  float semiRandomRange = 0.05f;  ///< The share of the period by which it varies.
  float randomBias = 0.5f;        ///< The chance of a switch in each frame, if fully random.
  bool keepRepeating = false;     ///< A fully random flicker never ends.

  bool IsObjectOn() const;
  /// `on` is the state at the end. Flickers do not cancel each other.
  void FlickerObject(bool on);

 private:
  VP_DESCRIBED(ObjectFlicker);

  Routine C_FlickerAtRate(bool on, bool isSemiRandom);
  Routine C_FlickerAtRandom(bool on);
};
VP_ENUM(ObjectFlicker::FlickerType, FixedRate, SemiRandom, FullyRandom);

}  // namespace vp
