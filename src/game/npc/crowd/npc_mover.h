#pragma once

#include <array>

#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace vp {

/// Clears a way: each frame it sends one crowd character out of a sphere.
class NpcMover final : public Component {
 private:
  VP_DESCRIBED(NpcMover);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<Transform> _moverOrigin;
  float _radius = 2.0f;
  int _npcLayer = 0;

  std::array<Ref<Collider>, 1> hits;
  LayerMask _layerMask;
};

}  // namespace vp
