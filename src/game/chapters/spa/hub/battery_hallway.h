#pragma once

#include <memory>
#include <vector>

#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class DaverudNpc;
class MaterialGroup;
class Renderer;
class RigidBody;
class SpaSaveProgressor;
class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPDialogueSource;
class VPNpc;
class VPObject;

/// The hallway with the spare battery among enemies: Daverud and the onboard AI comment on seeing
/// the battery, on the enemies turning hostile, on a safe spot reached without it, and on the
/// battery brought into the mech. Scene triggers set the three flags.
class BatteryHallwaySequence final : public VPSequenceBigCoroutine {
 public:
  void PlayerSeeBattery() { _hasSeenBattery = true; }
  void EnemiesAggrod() { _enemiesAggro = true; }
  void ReachSafeSpot() { _inSafeSpot = true; }
  /// Each grab of the battery tries the next grab bark.
  void PlayerGrabsBattery();

  bool HasSeenBattery() const { return _hasSeenBattery; }

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BatteryHallwaySequence);

  bool BatterySavedInside() const;
  /// Stops Daverud's line and empties his queue when he is speaking.
  void StopDaverud() const;
  /// Until a stop or interrupt that Daverud has queued has gone through.
  Routine C_WaitForDaverudStop() const;
  Ref<VPDialogueSource> DaverudSource() const;
  Ref<VPDialogueSource> RoroSource() const;
  void SetGrabListened(bool listened);

  Ref<VPDialogueData> DG_PRP_HallwayBeginning;
  Ref<VPDialogueData> DG_PRP_GoBackToCollectBattery;
  Ref<VPDialogueData> DG_PRP_EnemiesAggro;
  Ref<VPDialogueData> DG_PRP_GoToTumbler;
  Ref<VPDialogueData> DG_RRO_BatteryAcquired;
  Ref<VPDialogueData> DG_rro_HostilesDetected;
  Ref<VPConversationBeatData> CB_BatteryDetected;
  Ref<VPBarkContainer> BC_GrabBattery;
  Ref<VPObject> Battery;
  Ref<SpaSaveProgressor> spaSave;

  Ref<DaverudNpc> Daverud;
  Ref<VPNpc> Roro;
  BeatInstancePtr batteryDetected;
  VPBarkContainerInstanceGroup barkInstanceGroup;
  bool _hasSeenBattery = false;
  bool _enemiesAggro = false;
  bool _inSafeSpot = false;
  bool grabListened = false;
};

/// A sequence that stands in for one that does nothing yet.
class VADovSequence final : public VPSequenceBigCoroutine {
 public:
  void EnableGooVac() {}
  /// Named apart from the base's start so that content can tell the two apart; does nothing.
  void TryStartPlaceholderSequence() {}
  void ForceStartSequence() {}

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VADovSequence);
};

/// A wall in the fun zone that blows apart into its pieces, pushed away from the vacuum, and then
/// glitches.
class FunZoneWall final : public Component {
 public:
  FunZoneWall();

  void BlowWallOut();
  bool HasFired() const { return fired; }

 private:
  VP_DESCRIBED(FunZoneWall);

  Routine C_BlowOut();
  void RebuildPropertyBlock();

  std::vector<Ref<RigidBody>> rbs;
  std::vector<Ref<Renderer>> renderers;
  Ref<SceneObject> staticWall;
  Ref<SceneObject> brokenWall;
  float forceMult = 1.0f;
  bool fired = false;
  Ref<VPAudioEvent> sfx;
  Ref<VPAudioEvent> ambience;
  Ref<Transform> vacTarget;

  std::shared_ptr<MaterialGroup> propertyBlock;
};

}  // namespace vp
