#pragma once

#include "game/shell/save/records/topiary_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class TopiaryPlacard;

/// Keeps the topiary garden's flags. At the first activation after a load it records the snail's
/// death from then on, hands the record to the garden's hub, lists the garden's tasks and pushes
/// the questboard flags that the record implies.
class TopiarySaveManager final : public VPSceneSaveManager<TopiarySceneSaveData> {
 public:
  /// The snail died.
  void SaveSnailDeath();
  /// Adds the placard's path unless it is listed.
  void AddPlacard(Ref<TopiaryPlacard> placard);

 private:
  VP_DESCRIBED(TopiarySaveManager);

  Routine OnLoad() override;
  void OnRootActivate() override;

  void ApplyRecord();

  bool awaitingFirstActivation = false;
};

}  // namespace vp
