#pragma once

#include "engine/scene/component.h"

namespace vp {

class DataBodyBallisticTeleport;
class MindHandAnimator;

/// Ticks the two hands' teleport arcs and animators, the left before the right.
class MindHandManager final : public Component {
 private:
  VP_DESCRIBED(MindHandManager);

  void EveryFrame() override;
  void AfterFrame() override;

  std::vector<Ref<MindHandAnimator>> animators;
  std::vector<Ref<DataBodyBallisticTeleport>> teleporters;
};

}  // namespace vp
