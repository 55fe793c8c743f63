#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class ObjectButtonReal;

/// Swaps between two scene set-ups with plain loads, past the game's scene changes and saves.
class PrototypeSceneSwapButton final : public Component {
 public:
  enum class SceneSetup { OriginalPrototype = 0, NewPlaza = 1 };

 private:
  VP_DESCRIBED(PrototypeSceneSwapButton);

  void WhenStarted() override;
  void WhenDestroyed() override;
  void EveryFrame() override;

  SceneField baseScene;
  SceneField originalPrototypeScene;
  SceneField newPlazaScene;
  Ref<ObjectButtonReal> button;

  SceneSetup sceneSetup = SceneSetup::OriginalPrototype;
  bool shouldTransitionFlag = false;
};
VP_ENUM(PrototypeSceneSwapButton::SceneSetup, OriginalPrototype, NewPlaza);

}  // namespace vp
