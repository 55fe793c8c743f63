#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class MaterialGroup;

/// Flashes the renderers of a sculpture's parts with an emissive colour when it is hurt.
class DamageFeedback final : public Component {
 public:
  /// Starts a flash of `timeDamage`; flashes may overlap, and the last to end leaves black.
  void DamageReceived();

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(DamageFeedback);

  Routine DamageFeedbackAnim(float time);

  std::vector<Ref<SceneObject>> thingsToAnimate;
  Color colorEffect;
  std::shared_ptr<MaterialGroup> materialGroup;
  float timeDamage = 0.5f;        // seconds
  float frequencyFlicker = 0.5f;  // of the flicker, over the game's scaled time
};

}  // namespace vp
