#pragma once

#include <vector>

#include "engine/math/gradient.h"
#include "engine/scene/component.h"

namespace vp {

class DrawElectricity;

/// Electric arcs that flicker at random around a wandering start point.
class LightningStorm final : public Component {
 public:
  Ref<Transform> startPos;  ///< The storm moves it. Its own transform when not set.
  Ref<DrawElectricity> fx_Electricity;
  int ammountOfLightning = 0;
  float radiousLightning = 2.0f;  ///< The length of an arc.
  Gradient lightColor;
  std::vector<Ref<DrawElectricity>> drawElectricities;

  /// Each call makes `ammountOfLightning` more arcs.
  void InitiateStorm();
  /// Each pass lights the arcs one by one, but counts only one of its pauses against `time`.
  Routine StartLighting(float time);
  void LightningNow(float time);

 private:
  VP_DESCRIBED(LightningStorm);

  void Strike(DrawElectricity& arc) const;
  void SwitchArcsOff() const;
};

}  // namespace vp
