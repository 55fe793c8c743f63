#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class ParticleFXInstance;
class ParticleSystem;
class VPAudioEvent;
class VPDoor;
class VPHeadset;
class VPScene;

/// The mech's battery room, as the interior's story beats use it: it can keep the player inside,
/// locking its doors once the player is in and fetching the player back while one of Zozivo's
/// beats plays, and it holds the first headset of Zozivo's flashbacks and the places and props
/// that those beats read.
class InteriorSequenceBatteryRoomController final : public Component {
 public:
  /// Seconds in the room before the player counts as inside, and out of it before outside.
  static constexpr float TIME_PLAYER_IN_BATTERY_ROOM_TO_COUNT_AS_BEING_INSIDE_BATTERY_ROOM = 1.0f;
  static constexpr float TIME_PLAYER_IN_BATTERY_ROOM_TO_COUNT_AS_BEING_OUTSIDE_BATTERY_ROOM = 3.0f;

  Ref<SceneObject> VacuumHologram() const { return vacuumHologram; }
  Ref<SceneObject> ZodidaGoo() const { return zodidaGoo; }
  Ref<Transform> HeadsetMoveTarget() const { return headsetMoveTarget; }
  Ref<Transform> NpcMoveTargetZodidaBatteryRoom() const { return npcMoveTargetZodidaBatteryRoom; }
  Ref<Transform> NpcTeleportTargetZodidaBatteryRoomOutsideEntrance() const {
    return npcTeleportTargetZodidaBatteryRoomOutsideEntrance;
  }
  Ref<VPHeadset> FirstHeadset() const { return firstHeadset; }
  bool IsLocked() const { return isLocked; }

  bool PlayerInBatteryRoom() const;
  bool PlayerHasBeenInsideBatteryRoomForShortPeriod() const;
  bool PlayerHasBeenOutsideBatteryRoomForShortPeriod() const;
  /// One of Zozivo's beats plays in the mech.
  bool ZozivoSequenceIsPlayingFailsafe() const;

  void KeepPlayerInsideBatteryRoom(bool keepIn) { shouldKeepPlayerIn = keepIn; }
  void ForceMovePlayerToBatteryRoom();
  void SetFirstVPHeadsetScene(const VPScene& scene);
  void SetFirstHeadsetVisible(bool visible);
  void SetFirstHeadsetInteractable(bool interactable);
  /// Ends once the headset is on the player's face.
  Routine ForceHeadsetOn();
  void PlayZozivoChurnSound();

 private:
  VP_DESCRIBED(InteriorSequenceBatteryRoomController);

  void EveryFrame() override;

  void CountTimeInAndOut();
  void SetLocked(bool locked);

  std::vector<Ref<VPDoor>> batteryRoomDoors;
  Ref<VPHeadset> firstHeadset;
  std::vector<Ref<ParticleSystem>> doorLockParticleEffects;
  Ref<VPAudioEvent> lockAudioEvent;
  Ref<VPAudioEvent> unlockAudioEvent;
  Ref<VPAudioEvent> zozivoChurnAudioEvent;
  Ref<Transform> playerTeleportTarget;
  Ref<SceneObject> vacuumHologram;
  Ref<Transform> npcMoveTargetZodidaBatteryRoom;
  Ref<Transform> npcTeleportTargetZodidaBatteryRoomOutsideEntrance;
  Ref<Transform> headsetMoveTarget;
  Ref<SceneObject> zodidaGoo;

  bool isLocked = false;
  bool shouldKeepPlayerIn = false;
  float timePlayerHasBeenInsideBatteryRoom = 0.0f;
  float timePlayerHasBeenOutsideBatteryRoom = 0.0f;
  std::shared_ptr<ParticleFXInstance> particleFxInstance;
};

}  // namespace vp
