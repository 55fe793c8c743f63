/*
 * A press only raises a flag, which EveryFrame clears and acts on, so several presses before that
 * make one swap. The set-up to leave is worked out once, at the start, from the loaded scenes.
 */
#include "game/objects/buttons/prototype_scene_swap_button.h"

#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/objects/buttons/object_button_real.h"

namespace vp {

VP_DESCRIBE(PrototypeSceneSwapButton, Component) {
  VP_FIELDS(baseScene, originalPrototypeScene, newPlazaScene, button);
}

void PrototypeSceneSwapButton::WhenStarted() {
  // Anything but a loaded original scene counts as the new plaza.
  sceneSetup = Scenes::FindLoaded(originalPrototypeScene.GetSceneName())
                   ? SceneSetup::OriginalPrototype
                   : SceneSetup::NewPlaza;
  button->OnButtonPress.Add(*this, [this] { shouldTransitionFlag = true; });
}

void PrototypeSceneSwapButton::WhenDestroyed() {
  if (button) button->OnButtonPress.RemoveAll(*this);
}

void PrototypeSceneSwapButton::EveryFrame() {
  if (!std::exchange(shouldTransitionFlag, false)) return;
  const SceneField& other =
      sceneSetup == SceneSetup::NewPlaza ? originalPrototypeScene : newPlazaScene;
  // The base scene is the single load, and the chosen set-up is then added to it.
  Scenes::LoadAsync(baseScene.GetSceneName(), Scenes::LoadMode::Single);
  Scenes::LoadAsync(other.GetSceneName(), Scenes::LoadMode::Additive);
}

}  // namespace vp
