/*
 * Models a box of steam that the vacuum drains and that refills by itself. Suction lowers health
 * from 1 toward 0 and starts a single refill routine; reaching 0 marks the region depleted and
 * stops that routine. Enabled regions list themselves in the shared enabledRegions.
 */
#include "game/enemies/robots/spa/steam_surface_region.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/steam/steam_surface.h"

namespace vp {
namespace {

/// The volume, in cubic metres, that one second of full suction empties.
constexpr float kVolumeSuckedPerSecond = 25.0f;
constexpr float kRefillShare = 0.5f;  // of the draining speed

}  // namespace

VP_DESCRIBE(SteamSurfaceRegion, Component) {
  VP_FIELDS(ParentSurface, RegionInd, Width, Depth, Height, BoxCol);
  VP_READOUT("health", self.health);
  VP_READOUT("IsDepleted", self.IsDepleted);
}

void SteamSurfaceRegion::WhenEnabled() { enabledRegions.emplace_back(this); }

void SteamSurfaceRegion::WhenDisabled() {
  std::erase(enabledRegions, Ref<SteamSurfaceRegion>(this));
}

void SteamSurfaceRegion::WhenStarted() {
  // Worked out once, at the start, from sides that must not be zero. A box of 5 by 5 by 2 m holds
  // 50 cubic metres, so it loses 0.5 health a second at an intensity of 1 and is empty after two.
  suckSpeed = kVolumeSuckedPerSecond / (Width * Depth * Height);
}

bool SteamSurfaceRegion::Overlaps(const Collider& collider) const {
  const Ref<Transform> box = BoxCol->GetTransform();
  const Ref<Transform> other = collider.GetTransform();
  return Physics::ComputePenetration(*BoxCol, box->GetPosition(), box->GetRotation(), collider,
                                     other->GetPosition(), other->GetRotation())
      .has_value();
}

void SteamSurfaceRegion::OnVacuumSuck(ShopVacTool& /*tool*/, float suckIntensity) {
  health -= Time::Delta() * suckSpeed * suckIntensity;
  lastTimeSucked = Time::Now();
  // A finished refill starts again with the next suction.
  if (!restoreRoutine.IsActive()) {
    restoreRoutine = GlobalCoroutineContainer::AddThread(C_Restore(), this);
  }
  if (health <= 0.0f) {
    IsDepleted = true;
    // Stopped after the start above, so the call that empties the region leaves no refill running.
    if (restoreRoutine.IsActive()) restoreRoutine.Stop();
    restoreRoutine = {};
    health = 0.0f;
  }
}

Routine SteamSurfaceRegion::C_Restore() {
  while (health < 1.0f) {
    if (Time::Now() - lastTimeSucked <= 2.0f * Time::Delta()) co_yield Wait::NextFrame();
    health += Time::Delta() * suckSpeed * kRefillShare;
    co_yield Wait::NextFrame();
  }
  // The last step can overshoot, say from 0.998 to 1.003, so health is set back to its maximum.
  health = 1.0f;
}

}  // namespace vp
