/*
 * Supplies the parts of a transition that do not depend on the implementation: finding the data
 * body's start, and the short forms of the teleport. Both short forms end in the virtual overload
 * that takes TeleportArgs.
 */
#include "game/mech/transition/base_mind_body_transitioner.h"

#include "engine/scene/prelude.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(BaseMindBodyTransitioner, Component) {
  VP_FIELDS(OnTransitionToMechPosession, OnTransitionToDataBody);
  VP_OPERATIONS(HardCutToData, FishEyeToData, ForceTransitionToMech, ForceTransitionToDataBody);
  VP_READOUT("bodyMode", self.GetBodyMode());
  VP_READOUT("isPlayingTransition", self.IsPlayingTransition());
}

Ref<Transform> BaseMindBodyTransitioner::GetDataBodyStart() const {
  const Ref<VPSpawnManager> manager = VPSpawnManager::Instance;
  // Although this method is const, asking uses up a one-shot place in the manager. Call it once
  // per placement and keep the result, or the second call gives the default start.
  const Ref<Transform> wanted = manager ? manager->GetInteriorOverrideSpawnPt() : nullptr;
  return wanted ? wanted : GetDataBodyDefaultStartTrans();
}

void BaseMindBodyTransitioner::TeleportMechAndBody(Vec3 startPos, Quat startRot,
                                                   SpawnConfig config) {
  TeleportMechAndBody({.Position = startPos, .Rotation = startRot, .Config = config});
  // Follows the teleport so that the cache is taken from the new placement.
  VPCameraAccess::Get().CacheCamTransformBeforePlayerOffset();
}

void BaseMindBodyTransitioner::TeleportMechAndBody(const Transform& startTransform,
                                                   SpawnConfig config) {
  TeleportMechAndBody(startTransform.GetPosition(), startTransform.GetRotation(), config);
}

}  // namespace vp
