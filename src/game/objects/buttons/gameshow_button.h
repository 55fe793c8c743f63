#pragma once

#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class MeshRenderer;
class VPAudioEvent;

/// A stage prop that glows red. It cannot be pressed.
class GameshowButton final : public Component {
 private:
  VP_DESCRIBED(GameshowButton);

  void WhenStarted() override;

  Ref<MeshRenderer> r;
  // Scenes set these three, and nothing reads them.
  Ref<Transform> root;
  Ref<Collider> col;
  Ref<VPAudioEvent> buttonPressSound;
  VPTransform startTransform;
};

}  // namespace vp
