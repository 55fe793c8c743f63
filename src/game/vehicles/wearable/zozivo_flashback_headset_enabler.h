#pragma once

#include "game/chapters/interior/zozivo/base_zozivo_flashback_enabler.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class VPHeadset;

/// Shows the battery room's headset in the flashbacks that use it, pointed at that flashback's
/// scene.
class ZozivoFlashbackHeadsetEnabler final : public BaseZozivoFlashbackEnabler {
 public:
  void SetupHeadset(bool willEnable, const VPScene& targetScene, std::string debugSequenceName);

 private:
  VP_DESCRIBED(ZozivoFlashbackHeadsetEnabler);

  void WhenStarted() override;
  Routine C_Setup();

  bool EnabledInSequence1 = false;
  VPScene TargetSceneSequence1;
  bool EnabledInSequence2 = false;
  VPScene TargetSceneSequence2;
  bool EnabledInSequence3 = false;
  VPScene TargetSceneSequence3;
  bool EnabledInSequence4 = false;
  VPScene TargetSceneSequence4;
  Ref<VPHeadset> _targetHeadset;
};

}  // namespace vp
