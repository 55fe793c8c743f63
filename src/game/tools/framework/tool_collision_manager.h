#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPTool;

/// On an arm's body: passes its collisions to the equipped tool. It knows only the tools that were
/// active below it when it woke.
class ToolCollisionManager final : public Component {
 private:
  VP_DESCRIBED(ToolCollisionManager);

  void WhenWoken() override;
  void WhenCollisionEntered(const Collision& collision) override;

  std::vector<Ref<VPTool>> _tools;
};

}  // namespace vp
