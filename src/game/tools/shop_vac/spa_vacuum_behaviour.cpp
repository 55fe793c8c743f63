/*
 * Each frame, this places two steam effects at the shop-vac's mouth and heats or cools the mech's
 * core. The effects follow the measured power, while the heat follows the held trigger and the
 * switch, so the two can differ for a moment as the power builds up or fades.
 */
#include "game/tools/shop_vac/spa_vacuum_behaviour.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(SpaVacuumBehaviour, Component) {
  VP_FIELDS(heatChangeRate, vacSteamIn, vacSteamOut, vacuumingSteam);
}

namespace {

// Called every frame for both effects, so even a stopped one keeps up with the mouth and starts in
// the right place.
void ShowSteam(ParticleSystem& steam, const Transform& mouth, float distance, bool show) {
  steam.GetTransform()->SetPosition(mouth.GetPosition() + mouth.GetForward() * distance);
  steam.GetTransform()->SetForward(mouth.GetForward());
  show ? steam.Play() : steam.Stop();
}

}  // namespace

Ref<ShopVacTool> SpaVacuumBehaviour::GetVac() { return VPPlayerGlobals::Mech->vacuumTool; }

void SpaVacuumBehaviour::EveryFrame() {
  const ShopVacTool& vac = *GetVac();
  UpdateSteam(vac);
  if (!vac.isVacuuming) return;

  Duzu9000& ai = *Duzu9000::i;
  if (vac.IsVaccumingIn()) {
    if (vacuumingSteam) ai.ChangeCoreHeat(heatChangeRate * Time::Delta());
  } else if (ai.GetTotalCoreHeat() > ai.normalCoreHeat) {
    ai.ChangeCoreHeat(-heatChangeRate * Time::Delta());
  }
}

void SpaVacuumBehaviour::UpdateSteam(const ShopVacTool& vac) {
  const Duzu9000& ai = *Duzu9000::i;
  // Starting the steam takes heat above the threshold; once it is out, the `overheating` flag
  // alone keeps it going.
  const bool isHot =
      vacSteamOut->IsEmitting() ? ai.overheating : ai.heatNormalized > ai.overheatingThreshold;
  ShowSteam(*vacSteamIn, *vac.vacMouth, 2.0f, vacuumingSteam && vac.IsSucking());
  ShowSteam(*vacSteamOut, *vac.vacMouth, 0.1f, isHot && vac.IsBlowing());
}

}  // namespace vp
