#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class Duzu9000;
class Material;
class Renderer;
class Text;

/// The shop-vac's gauge: the goo collected, or in slow motion the seconds left of that.
class GooDisplay final : public Component {
 public:
  Color emmisiveColor, sloMoColor, baseColor;
  Ref<Transform> fillRoot;  ///< Its length along z shows the slow-motion reserve.

  /// Makes it glow for goo just eaten.
  void newPulse(float amount);

 private:
  VP_DESCRIBED(GooDisplay);

  void WhenWoken() override;
  void EveryFrame() override;
  void ShowSlowMotion(const Duzu9000& ai);
  void ShowCollected();
  void SetDisplayMaterials(float t, Color color);

  Ref<Text> valueText;
  Ref<Renderer> displayRenderer;

  Ref<Material> displayBackMat;
  float emmisiveLerp = 0.0f;  // 0..3; the glow is full from 1
  float lastSetLerpValue = 1.0f;
  float lerpingGhz = 0.0f;
  float roundedGhz = -999.0f;
  float nextTextSetTime = -999.0f;
  bool displayNeedsRefresh = false;
  int previousSTLValue = 0;
};

}  // namespace vp
