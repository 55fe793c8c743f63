/*
 * Teleports the mech and body straight through the transitioner, so neither the manager's override
 * nor its last spawned set-up changes.
 */
#include "game/mech/spawn/vp_direct_spawn_point.h"

#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(VPDirectSpawnPoint, VPSpawnPoint) {
  VP_FIELDS(_setRotation, _setConfig, AdjustResetInMech, ResetMovingPlatformDelta);
  VP_OPERATIONS(DirectTeleport);
}

void VPDirectSpawnPoint::DirectTeleport(bool forceStopMech) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  const Ref<VPSpawnManager> manager = VPSpawnManager::Instance;
  mech->transitioner->TeleportMechAndBody({
      .Position = GetTransform()->GetPosition(),
      .Rotation = (_setRotation ? GetTransform() : mech->GetRotation())->GetRotation(),
      .Config = _setConfig || !manager ? GetConfig() : manager->GetLastSpawnedConfig(),
      .AdjustResetBodyInMech = AdjustResetInMech,
      .ResetMovingPlatformDelta = ResetMovingPlatformDelta,
  });
  // Stopping comes after the teleport, since the transitioner does not do it.
  if (forceStopMech) mech->locomotion->ForceStop(false);
}

}  // namespace vp
