#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

/// What a gate of a sample level calls to go to a level that no milestone names, such as the mech
/// sandboxes. The change covers nothing; the level's own milestone becomes the current one. It
/// works once, and not while scenes change.
class LoadSceneAction final : public Component {
 public:
  void LoadScene();
  bool IsTriggered() const { return isTriggered; }

 private:
  VP_DESCRIBED(LoadSceneAction);

  VPScene _scene;
  bool _enterLoadingSpace = true;

  bool isTriggered = false;
};

}  // namespace vp
