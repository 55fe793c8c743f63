/*
 * Measures after each frame how far the headset is from the origin across the ground plane. Past
 * the limit, the headset is teleported back over the origin, and the grid, the lasers and both
 * kinds of asteroid debris are given the same offset, so the surroundings shift with it.
 */
#include "game/vehicles/headset/hazards/infinite_grid_headset_syncer.h"

#include "engine/scene/prelude.h"
#include "game/core/components/debris/global_debris_pool.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(InfiniteGridHeadsetSyncer, Component) { VP_FIELDS(gridController, maxMag); }

void InfiniteGridHeadsetSyncer::AfterFrame() {
  if (!VPGlobals::I || !VPPlayerGlobals::I || !VPPlayerGlobals::I->pilotableHeadset) return;
  const Ref<Transform> headset = VPPlayerGlobals::I->pilotableHeadset->GetTransform();
  // Height is dropped, so climbing never triggers a recentre and the offset has no vertical part.
  // At (900, 50, 800) the length is about 1204, past the default 1000, so the offset is (-900, 0,
  // -800).
  const Vec3 flat = headset->GetLocalPosition().WithY(0.0f);
  mag = flat.Length();
  if (mag > maxMag) Recentre(-flat);
}

void InfiniteGridHeadsetSyncer::Recentre(Vec3 offset) {
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  const Ref<Transform> t = headset.GetTransform();
  // Height and rotation carry over; just x and z return to zero.
  headset.TeleportToPos({0.0f, t->GetPosition().y, 0.0f}, t->GetRotation(), false);
  if (gridController) gridController->OffsetGrid(offset);
  if (headset.GetLazer()) headset.GetLazer()->OffsetLazers(offset);
  if (const Ref<GlobalDebrisPool> debris = VPGlobals::I->debrisManager) {
    debris->OffsetDebris(GlobalDebrisPool::DebrisType::LargeAsteroids, offset);
    debris->OffsetDebris(GlobalDebrisPool::DebrisType::SmallAsteroids, offset);
  }
}

}  // namespace vp
