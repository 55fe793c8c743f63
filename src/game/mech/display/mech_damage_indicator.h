#pragma once

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class MechLocomotion;
class MeshRenderer;

/// While the mech stumbles, colours and shakes its iris and flashes the window.
class MechDamageIndicator final : public Component {
 private:
  VP_DESCRIBED(MechDamageIndicator);

  void WhenStarted() override;
  void EveryFrame() override;

  void ShowStumble();
  void ShowRest();

  Color defaultIrisColor;
  Color damagedIrisColor;
  Ref<MeshRenderer> viewportOverlay;
  Curve overlayOpacityOverTime{{{0.0f, 0.0f}, {0.1f, 1.0f}, {1.0f, 0.0f}}};

  bool wasStumblingLastFrame = false;
  Ref<Material> damageOverlayMat;
  Ref<MechLocomotion> locomotion;
};

}  // namespace vp
