#pragma once

#include <vector>

#include "game/chapters/interior/zozivo/base_zozivo_flashback_enabler.h"

namespace vp {

/// Shows or hides its objects, and raises its event, by which of Zozivo's flashbacks is enabled.
class ZozivoFlashbackObjectEnabler final : public BaseZozivoFlashbackEnabler {
 public:
  Event<> Sequence1Actions;
  Event<> Sequence2Actions;
  Event<> Sequence3Actions;
  Event<> Sequence4Actions;

  void EnableAllObjects(bool willEnable);

 private:
  VP_DESCRIBED(ZozivoFlashbackObjectEnabler);

  void WhenStarted() override;
  Routine C_Setup();

  std::vector<Ref<SceneObject>> _objectsToEnable;
  bool _enabledInSequence1 = false;
  bool _enabledInSequence2 = false;
  bool _enabledInSequence3 = false;
  bool _enabledInSequence4 = false;
};

}  // namespace vp
