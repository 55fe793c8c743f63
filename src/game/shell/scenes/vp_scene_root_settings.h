#pragma once

#include "game/rooms/vp_room_lods.h"
#include "game/vehicles/headset/flight/pilotable_headset_settings_wrapper.h"

namespace vp {

class Light;
class VPRoom;
class VPSceneRoot;

/// The settings of the current level. These values hold until the first level is activated.
struct VPSceneRootSettings {
  /// Whether a respawn reloads the level.
  static inline bool IsHardReset = false;
  static inline float MechMovementSpeedMult = 1.0f;
  static inline float GrabDistanceMult = 1.0f;
  static inline float ExteriorHDR = 1.0f;
  static inline float InteriorHDR = 1.0f;
  static inline VPRoomLODs SmallObjectCullLOD = VPRoomLODs::RoomLevel2;
  static inline VPRoomLODs LargeObjectCullLOD = VPRoomLODs::RoomLevel4;
  static inline Ref<Light> MainDirectionalLight;
  static inline float ObjectKillFloorY = 0.0f;
  static inline Ref<VPRoom> HeadsetExteriorOverrideRoom;
  static inline bool HeadsetUsesAggressiveLODMode = false;
  static inline PilotableHeadsetSettingsWrapper defaultHeadsetSettings;

  static void UpdateSceneSettings(const VPSceneRoot& root);
};

}  // namespace vp
