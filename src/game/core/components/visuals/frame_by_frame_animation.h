#pragma once

#include <vector>

#include "engine/math/scalar.h"
#include "engine/scene/component.h"

namespace vp {

/// A flip-book: shows its objects one at a time, round and round.
class FrameByFrameAnimation final : public Component {
 public:
  /// The pages turn on from the same place, or from the start if the new list is too short.
  void UpdateFrames(std::vector<Ref<SceneObject>> newFrames) { frames = std::move(newFrames); }
  void UpdateHoldTime(float newHoldTime) { holdTime = newHoldTime; }

 private:
  VP_DESCRIBED(FrameByFrameAnimation);

  void WhenWoken() override;
  void EveryFrame() override;
  void HideAll();

  std::vector<Ref<SceneObject>> frames;
  float holdTime = 0.5f;  // seconds

  float t = Math::kMaxFloat;  // so that the first page shows at once
  size_t frameIndex = 0;
};

}  // namespace vp
