#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class MaterialGroup;
class Renderer;

/// One animatable glitch amount for all of Razoze's renderers.
class RazozeGlitchForAnimation final : public Component {
 public:
  RazozeGlitchForAnimation();

  float glitchAmmount = 0.0f;  ///< Driven by animations.
  std::vector<Ref<Renderer>> allRendersInObject;
  std::shared_ptr<MaterialGroup> materialGroup;

 private:
  VP_DESCRIBED(RazozeGlitchForAnimation);

  void WhenStarted() override;
  void EveryFrame() override;
};

}  // namespace vp
