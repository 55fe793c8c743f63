#pragma once

#include <vector>

#include "engine/math/vector.h"

#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/save/records/endgame_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class InfiniteGridController;
class VPNpc;
class VPScriptedSequenceTrench;

/// Sets the trench up, flown in the pilotable headset over the infinite grid: the mech is put far
/// out of the way, Zozivo is seated as co-pilot, the roommates the sonar can find are known by
/// name, the saved stage is applied a frame after the load and the story starts. Mech damage is
/// refused meanwhile, and a headset-only reset keeps the grid in step.
class TrenchSceneController final : public Component, public IAbilityRestricter {
 public:
  /// Where the mech waits while the trench is flown.
  static inline const Vec3 kMechParking{100000.0f, 100000.0f, 100000.0f};
  static constexpr float kResetCullDistance = 600.0f;

  /// Culled and re-anchored after a headset-only reset.
  Ref<InfiniteGridController> gridController;
  Ref<VPScriptedSequenceTrench> sequence;
  std::vector<Ref<VPNpc>> scannableRoomies;

  /// By the trench's save manager once the record is restored.
  void HandleLoad(const TrenchSceneSaveData& data);
  void Init();
  void InitMechAndHeadset();
  bool IsPermitted(VPRestrictableAbility ability) const override;
  void OnDeathReset(bool headsetOnly);
  void OnSceneUnload();

 private:
  VP_DESCRIBED(TrenchSceneController);

  void WhenDestroyed() override;

  Routine DelayHandleLoad(TrenchSceneSaveData::SequenceState state);
};

/// Recentres the board mech's timeline around the headset, so that its coordinates stay small.
class TrenchAnimPositionResyncer final : public Component {
 public:
  /// The timeline's moving content.
  Ref<Transform> timelineRoot;
  /// What takes the headset's place in the timeline: its horizontal position is brought to zero.
  Ref<Transform> followRoot;
  /// Offset with the rest.
  Ref<InfiniteGridController> gridController;

  void InitPositionSync();
  void ResyncPosition();

 private:
  VP_DESCRIBED(TrenchAnimPositionResyncer);
};

/// Keeps the trench's stage and hands it to the scene controller.
class TrenchSaveManager final : public VPSceneSaveManager<TrenchSceneSaveData> {
 public:
  Ref<TrenchSceneController> sceneController;

  /// Written at once, so that closing the game keeps it.
  void SaveStage(TrenchSceneSaveData::SequenceState state);

 private:
  VP_DESCRIBED(TrenchSaveManager);

  Routine OnLoad() override;
};

}  // namespace vp
