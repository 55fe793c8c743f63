#pragma once

#include "game/shell/save/records/hotel_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class LobbySequenceTrigger;
class MergeHotelGlobals;

/// Keeps the hotel's place in its chain of lobby sequences, rebuilds the hotel around it, and
/// sends the player back out to the district.
class MergeHotelSceneSaveManager final : public VPSceneSaveManager<MergeHotelSaveData> {
 public:
  /// Back to 150 or 210, whichever the player came from (any other is forced to 150), fading in.
  void ReturnToDestroyedPlaza();

  Ref<MergeHotelGlobals> _globals;
  Ref<vp::LobbySequenceTrigger> _lobbySequenceTrigger;

 private:
  VP_DESCRIBED(MergeHotelSceneSaveManager);

  Routine OnLoad() override;
  void OnBeforeSave() override;
  void OnLobbySequenceQueued();
};

}  // namespace vp
