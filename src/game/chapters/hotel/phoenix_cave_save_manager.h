#pragma once

#include "game/shell/save/records/hotel_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class VPScriptedSequence;
class VPSpawnPoint;

/// Sets the phoenix cave up for the first visit or for the return, by milestone, and asks for that
/// visit's sequence once the cave has been on a moment.
class PhoenixCaveSaveManager final : public VPSceneSaveManager<PhoenixCaveSaveData> {
 public:
  /// Of the cave being on, before the visit's sequence is asked for.
  static constexpr float kSequenceDelay = 0.3f;

  Ref<VPSpawnPoint> firstVisitSpawn;
  Ref<SceneObject> firstVisitRoot;
  Ref<VPScriptedSequence> firstVisitSequence;
  Ref<SceneObject> firstVisitRoom;
  Ref<VPSpawnPoint> returnSpawn;
  Ref<SceneObject> returnRoot;
  Ref<VPScriptedSequence> returnSequence;
  Ref<SceneObject> returnRoom;

 private:
  VP_DESCRIBED(PhoenixCaveSaveManager);

  Routine OnLoad() override;
  /// Runs beside the load, bound to the manager, so that its wait counts once the root is on.
  Routine C_StartVisitSequence(bool firstVisit);
};

}  // namespace vp
