#pragma once

#include <map>

#include "engine/scene/component.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class LarvaeBody;
class VPNpc;

/// In the destroyed topiary, where the player hunts stronger larvae: the roommates remark on loaded
/// larvae and follow the player between the cockpit and the lab, as at the arena, while the
/// admittance's saved progress is DeviceBuilt. No interior beat starts meanwhile.
class DestroyedTopiaryDialogueManager final : public Component {
 public:
  RLDArenaAdmittanceSaveData::SaveableProgressState GetArenaAdmittanceProgress() const {
    return arenaAdmittanceProgress;
  }

 private:
  VP_DESCRIBED(DestroyedTopiaryDialogueManager);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void OnLarvaeLoaded(LarvaeBody& larva);

  Ref<VPBarkContainer> bc_RemarkBadLarvae;
  Ref<VPBarkContainer> bc_RemarkMediocreLarvae;
  Ref<VPBarkContainer> bc_RemarkGoodLarvae;
  Ref<Transform> bushLabMoveTarget;
  Ref<Transform> daverudLabMoveTarget;
  Ref<Transform> rezovudovLabMoveTarget;

  RLDArenaAdmittanceSaveData::SaveableProgressState arenaAdmittanceProgress =
      RLDArenaAdmittanceSaveData::SaveableProgressState::NotStarted;
  std::map<Ref<LarvaeBody>, int> larvaeAlreadyCommentedOn;
  VPBarkContainerInstanceGroup barkPlayer;
  bool wasPlayerInCockpitLastFrame = false;
  float lastRoommateChangeFollowRoomTs = -1.0f;
  Ref<VPNpc> daverud;
  Ref<VPNpc> rezovudov;
  Ref<VPNpc> bush;
};

}  // namespace vp
