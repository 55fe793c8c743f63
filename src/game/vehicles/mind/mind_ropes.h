#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The jumprope stage of the mind mini-game, between its two ropes.
// TODO(vehicles/mind): its two ropes, their signals and the rope bridge.
class Mind_Jumprope final : public Component {
 public:
  static inline Ref<Mind_Jumprope> instance;

  /// The stage asks nothing of it each frame.
  void Step() {}

 private:
  VP_DESCRIBED(Mind_Jumprope);

  void WhenWoken() override { instance = this; }
  void WhenDestroyed() override;
};

}  // namespace vp
