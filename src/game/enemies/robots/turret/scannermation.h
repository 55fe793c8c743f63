#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class Renderer;

/// The flickering icon that the owl turret shows while it scans. Its renderers share one material.
class Scannermation final : public Component {
 public:
  void SetColor(Color colour);

 private:
  VP_DESCRIBED(Scannermation);

  void WhenWoken() override;
  void EveryFrame() override;

  std::vector<Ref<Renderer>> renderers;
  Ref<Material> sharedMat;
  float lastUpdate = -999.0f;  // seconds of game time
};

}  // namespace vp
