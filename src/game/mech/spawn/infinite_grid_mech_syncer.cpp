/*
 * Watches the mech's horizontal distance from the origin and, once it has been too far out for
 * long enough, shifts the mech, grid and drones by one common offset. Since they share that
 * offset, their positions relative to each other are kept. The teleport goes through a private
 * spawn point created on waking.
 */
#include "game/mech/spawn/infinite_grid_mech_syncer.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_direct_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {

VP_DESCRIBE(InfiniteGridMechSyncer, Component) {
  VP_FIELDS(_gridController, _maxMag, _useShiftTimer);
}

void InfiniteGridMechSyncer::WhenWoken() {
  // The point sits on its own child object, so moving it leaves this component's transform where
  // it is.
  _recenterSpawn = ZoExtensions::EmptyChild(*GetTransform())->AddComponent<VPDirectSpawnPoint>();
  _recenterSpawn->ResetMovingPlatformDelta = true;
}

void InfiniteGridMechSyncer::EveryFrame() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!VPGlobals::I || !mech || VPGlobals::GetBodyMode() == BodyMode::Mech) {
    _shiftTimer = 0.0f;
    return;
  }
  _currentMag = mech->GetRootPosition().XZ().Length();
  if (_currentMag <= _maxMag || mech->transitioner->IsPlayingTransition()) return;
  if (ScrunchManager::instance && ScrunchManager::instance->IsRecentlyScrunching()) return;

  // The count is only paused, not cleared, by the early returns for distance, transitions and
  // scrunching. Without the timer, the shift comes in the first frame that passes those checks.
  if (_useShiftTimer && _shiftTimer < SHIFT_DELAY) {
    _shiftTimer += Time::Delta();
  } else {
    FixPositions(*mech);
  }
}

void InfiniteGridMechSyncer::FixPositions(VPMech& mech) {
  _shiftTimer = 0.0f;
  // A mech at (300, 50, 300) is about 424 from the origin, past the default limit of 400. The
  // offset is (-300, 0, -300) and the mech lands at (0, 50, 0), keeping its height.
  const Vec3 offset = -mech.GetRootPosition().WithY(0.0f);
  // Must come before SetPosition, because it writes the mech's present pose, position included,
  // into the point.
  _recenterSpawn->StorePlayerState(/*useActiveState=*/true);
  _recenterSpawn->GetTransform()->SetPosition(mech.GetRootPosition() + offset);
  _recenterSpawn->DirectTeleport(/*forceStopMech=*/false);
  if (_gridController) _gridController->OffsetGrid(offset);

  mech.mechUI->ForceRefreshPositioning();
  mech.handManager->ForceRefreshHandRoots();

  if (const Ref<DroneManager> drones = DroneManager::I()) drones->WarpAllDrones(offset);
}

}  // namespace vp
