#pragma once

#include <vector>

#include "game/shell/save/records/quiet_place_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class Transform;
class VPScriptedSequence;
class VPSpawnPoint;

/// Keeps which of the quiet place's tutorials the player has reached, and starts that one when the
/// scene first comes on. Each tutorial stores the next step as it finishes, and the file is
/// written at once.
class QuietPlaceSaveManager final : public VPSceneSaveManager<QuietPlaceSaveData> {
 public:
  using ActiveSequence = QuietPlaceSaveData::ActiveSequence;

  /// Stores the step after `completedStep`, and saves. The last step stays the last.
  void MarkSequenceCompleted(ActiveSequence completedStep);
  using VPSceneSaveManagerBase::MarkSequenceCompleted;

 private:
  VP_DESCRIBED(QuietPlaceSaveManager);

  Routine OnLoad() override;
  void PlayFirstSequence();
  /// The template of a step; none for the steps after the vacuum tutorial.
  Ref<VPScriptedSequence> SequenceFor(ActiveSequence step) const;

  Ref<VPScriptedSequence> introSequence;
  Ref<VPScriptedSequence> batteryRoomSequence;
  Ref<VPScriptedSequence> vacuumTutorialSequence;
  /// Where the data body starts inside the mech at each step; the last serves for those after.
  std::vector<Ref<Transform>> dataBodySpawns;
  /// Where the player appears once the quiet place is done with.
  Ref<VPSpawnPoint> receptionSpawn;
};

}  // namespace vp
