/*
 * Loads one configured scene by its build index, on waking or on the space key, through either the
 * asynchronous or the immediate call.
 */
#include "game/shell/components/simple_scene_loader.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SimpleSceneLoader, Component) {
  VP_FIELDS(sceneToLoad, loadMode, loadType, buildOnly, loadOnAwake, loadOnSpace);
}

void SimpleSceneLoader::WhenWoken() {
  // The exchange marks the first load as done even if this loader then loads nothing. The space
  // key does not consult the flag.
  if (std::exchange(didDoFirstLoad, true)) return;
  if (buildOnly || loadOnAwake) Load();
}

void SimpleSceneLoader::EveryFrame() {
  if (loadOnSpace && Input::WasKeyPressed(Key::Space)) Load();
}

void SimpleSceneLoader::Load() {
  const int index = sceneToLoad.GetBuildIndex();
  if (index < 0)
    Fail("Add \"{}\" to the scenes of the project file", sceneToLoad.GetFullScenePath());
  if (loadType == LoadOperationType::Async) {
    Scenes::LoadAsync(index, loadMode);
  } else {
    Scenes::LoadNow(Scenes::GetBuildList().at(index), loadMode);
  }
}

}  // namespace vp
