/*
 * Smooths the mech's total heat into a value from 0 to 1, which wets the window, and runs the
 * overheating state inside a fog hazard. Overheating follows from the time spent in the fog, not
 * from the heat: StartOverheatTimer sets a deadline, and UpdateOverheating acts once it has
 * passed. Fires then break out at intervals until the fog is left and CoolDown clears the state.
 */
#include "engine/scene/prelude.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

constexpr float kMaxCoreHeat = 1001.0f;
// The totals at which the normalised heat reads 0 and 1.
constexpr float kWarmHeat = 500.0f;
constexpr float kFullHeat = 1000.0f;
constexpr float kHeatSmoothing = 20.0f;

/// The window stays dry up to this normalised heat.
constexpr float kDropsOnset = 0.5f;
constexpr float kDropsPerHeat = 10.0f;

bool IsVacuuming() {
  const Ref<ShopVacTool> vacuum = VPGlobals::GetMech()->vacuumTool;
  return vacuum && vacuum->isVacuuming;
}

}  // namespace

void Duzu9000::ChangeCoreHeat(float amount) {
  JoinResetList();
  coreHeat = Math::Clamp(coreHeat + amount, 0.0f, kMaxCoreHeat);
}

// The fog flag must be set by the next UpdateOverheating: outside the fog CoolDown zeroes this
// deadline, and a zero deadline counts as passed.
void Duzu9000::StartOverheatTimer() { timeUntilOverheat = VPTimeInfo::Now() + overheatTimer; }

void Duzu9000::ResetHeat() {
  timeUntilOverheat = 0.0f;
  hazardHeat = 0.0f;
  coreHeat = normalCoreHeat;
}

void Duzu9000::SmoothHeat() {
  // A total of 750 gives 0.5. The next line closes part of the gap, 0.4 of it in a frame of 0.02
  // seconds.
  const float heat = Math::InverseLerp(kWarmHeat, kFullHeat, GetTotalCoreHeat());
  heatNormalized = Math::Lerp(heatNormalized, heat, Time::Delta() * kHeatSmoothing);
}

void Duzu9000::UpdateOverheating() {
  if (!SteamManager::i || !SteamManager::i->insideFogHazard) {
    CoolDown();
    return;
  }

  const float now = VPTimeInfo::Now();
  if (overheating) {
    if (now <= timeUntilStartFire) return;
    timeUntilStartFire = now + startFireTimer;
    FireManager::GetInstance()->SetRandomObjectOnFire();
  } else if (now > timeUntilOverheat) {
    overheating = true;
    // Delays the first fire as well: overheating at 100 with a 10-second timer lights it just
    // after 110.
    timeUntilStartFire = now + startFireTimer;
    SteamManager::i->FireJets();
    OnOverheat.Raise();
  }
}

void Duzu9000::CoolDown() {
  // CoolDown runs on every update outside the fog; testing the old state stops the steam only
  // once.
  if (overheating && SteamManager::i) SteamManager::i->StopAllSteam();
  overheating = false;
  timeUntilStartFire = 0.0f;
  timeUntilOverheat = 0.0f;

  // A chilled core warms up by itself; a hot one is cooled only by the vacuum.
  if (normalCoreHeat > GetTotalCoreHeat() && !IsVacuuming()) {
    // Warming slows near the normal heat: from 50 towards 250, a 0.02-second frame adds 4.
    coreHeat = Math::Lerp(coreHeat, normalCoreHeat, Time::Delta());
  }
}

// Holding the pointer is not enough, since the instance may be out of use or belong to another
// owner.
bool Duzu9000::OwnsWindowDrops() const {
  return fogDripsInst && fogDripsInst->isInUse && fogDripsInst->owner == this;
}

void Duzu9000::StartWindowDrops() {
  if (OwnsWindowDrops()) return;
  fogDripsInst = VPParticleManager::PlayParticle(this, ParticleTypes::FogWindowDrops,
                                                 VPGlobals::GetMech()->interiorEyeCenter,
                                                 VPSpaces::MechInterior);
  if (fogDripsInst) fogDripsInst->SetEmissionRateMultiplier(0.0f, 0, false);
}

void Duzu9000::UpdateWindowDrops() {
  // A heat of 0.8 gives a rate of 3, and full heat gives 5.
  const float rate = Math::Clamp01(heatNormalized - kDropsOnset) * kDropsPerHeat;
  if (rate > 0.0f) StartWindowDrops();  // a scene change takes the interior's effects away
  // A rate of 0 must get through too, or drops already running would never dry up.
  if (OwnsWindowDrops()) fogDripsInst->SetEmissionRateMultiplier(rate, 0, false);
}

void Duzu9000::StopWindowDrops() {
  if (OwnsWindowDrops()) VPParticleManager::StopParticle(fogDripsInst, true);
  fogDripsInst = nullptr;
}

}  // namespace vp
