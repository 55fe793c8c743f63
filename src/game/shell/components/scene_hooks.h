#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class VPSpawnPoint;

/// One place for the calls that several triggers share.
class VPSharedEvents final : public Component {
 public:
  Event<> Events;

  void Fire() { Events.Raise(); }

 private:
  VP_DESCRIBED(VPSharedEvents);
};

/// Kept so that old scenes still load. Resets go through `VPSceneRoot`.
class SceneResetTrigger final : public Component {
 public:
  Ref<VPSpawnPoint> resetPoint;
  bool reloadOnReset = true;
  VPScene parentScene;

  /// Only warns.
  void ResetScene();

 private:
  VP_DESCRIBED(SceneResetTrigger);

  void WhenWoken() override;
};

}  // namespace vp
