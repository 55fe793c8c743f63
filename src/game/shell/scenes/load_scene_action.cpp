/*
 * Turns one call from content into a single-scene `VPChangeScenes`, refused while any change runs.
 */
#include "game/shell/scenes/load_scene_action.h"

#include "engine/scene/prelude.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {

VP_DESCRIBE(LoadSceneAction, Component) {
  VP_FIELDS(_scene, _enterLoadingSpace);
  VP_OPERATIONS(LoadScene);
  VP_READOUT("isTriggered", self.IsTriggered());
}

void LoadSceneAction::LoadScene() {
  if (isTriggered || VPChangeScenes::IsChangingScenes) return;
  if (!_scene) {
    Log::Error("{}: there is no scene to load; set _scene", GetSceneObject()->GetPath());
    return;
  }
  // Set only past the checks, so a call refused for lack of a scene leaves the action usable.
  isTriggered = true;
  VPChangeScenes change(_scene);
  change.EnterLoadingSpace = _enterLoadingSpace;
  change.Execute();
}

}  // namespace vp
