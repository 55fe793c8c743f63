/*
 * Copies a level root's settings into statics as the level becomes current. Every one is assigned,
 * so no value of the previous level lingers, and a later change to the root's fields shows only
 * after another copy.
 */
#include "game/shell/scenes/vp_scene_root_settings.h"

#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

void VPSceneRootSettings::UpdateSceneSettings(const VPSceneRoot& root) {
  IsHardReset = root.isHardReset;
  MechMovementSpeedMult = root.MechMovementSpeedMult;
  GrabDistanceMult = root.GrabDistanceMult;
  ExteriorHDR = root.ExteriorHDR;
  InteriorHDR = root.InteriorHDR;
  SmallObjectCullLOD = root.SmallObjectCullLOD;
  LargeObjectCullLOD = root.LargeObjectCullLOD;
  MainDirectionalLight = root.MainDirectionalLight;
  ObjectKillFloorY = root.ObjectKillFloorY;
  HeadsetExteriorOverrideRoom = root.HeadsetExteriorOverrideRoom;
  HeadsetUsesAggressiveLODMode = root.HeadsetUsesAggressiveLODMode;
  defaultHeadsetSettings = root.defaultHeadsetSettings;
}

}  // namespace vp
