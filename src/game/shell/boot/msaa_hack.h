#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Has the headset's eye textures made anew once at start, by halving their size for a frame. It
/// then removes itself.
class MSAAHack final : public Component {
 private:
  VP_DESCRIBED(MSAAHack);

  void WhenStarted() override;
  Routine C_RebuildEyeTextures();
};

}  // namespace vp
