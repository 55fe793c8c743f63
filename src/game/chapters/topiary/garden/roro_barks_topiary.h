#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class VPDialogueData;
class VPNpc;

/// Roro's numbered lines in the topiary: a sequence asks for one by its index, and it cuts
/// whatever Roro was saying.
class RoroBarksTopiary final : public Component {
 public:
  /// Nothing before Roro is known, nor for an index outside the list.
  void PlayBark(int whichBark);

 private:
  VP_DESCRIBED(RoroBarksTopiary);

  void WhenStarted() override;

  std::vector<Ref<VPDialogueData>> _roroBarks;
  Ref<VPNpc> Roro;
};

}  // namespace vp
