#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class FrameByFrameAnimation;

/// Shows the pictures of the controllers that the player holds, and hides those of other families.
class PlatformImageSwap final : public Component {
 private:
  using Pictures = std::vector<Ref<SceneObject>>;

  VP_DESCRIBED(PlatformImageSwap);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  void ShowCurrentFamily();
  void ShowOnly(const Pictures& chosen) const;

  Pictures StandaloneUI;
  Pictures FingerTrackingUI;
  Pictures WandUI;
  Ref<FrameByFrameAnimation> anim;  // optional: flips through the pictures shown

  std::string currControllerType;
  Pictures currFrames;
};

}  // namespace vp
