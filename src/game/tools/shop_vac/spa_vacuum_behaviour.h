#pragma once

#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class ShopVacTool;

/// In the spa, blowing with the shop-vac vents the mech's heat as steam.
class SpaVacuumBehaviour final : public Component {
 public:
  static inline Ref<SpaVacuumBehaviour> i;

  float heatChangeRate = 100.0f;  ///< Core heat per second.
  bool vacuumingSteam = false;    ///< Lasts one frame; only content sets it.

  static Ref<ShopVacTool> GetVac();

 private:
  VP_DESCRIBED(SpaVacuumBehaviour);

  void WhenWoken() override { i = this; }
  void EveryFrame() override;
  void AfterFrame() override { vacuumingSteam = false; }
  void UpdateSteam(const ShopVacTool& vac);

  Ref<ParticleSystem> vacSteamIn;
  Ref<ParticleSystem> vacSteamOut;
};

}  // namespace vp
