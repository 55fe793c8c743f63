/*
 * Boots the game for tests, to the base scene or into a level. BootWith wraps objects in a level
 * held in memory and passes it to BootToLevel, which makes it the start scene and runs BootToMenu
 * until the game has booted. A scene that does not load or a boot that outlasts its timeout ends
 * in Fail.
 */
#include "support/game_test.h"

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

void GameTest::BootToMenu() {
  constexpr float kTimeout = 30.0f;
  if (!Scenes::LoadNow(kBaseScene, Scenes::LoadMode::Single)) Fail("The base scene did not load");
  if (!RunUntil([] { return VPGlobals::I->initializer->HasBooted(); }, kTimeout)) {
    Fail("The game did not finish booting");
  }
}

Ref<VPSceneRoot> GameTest::BootToLevel(std::string_view scenePath) {
  // Changing a copy of the current setup keeps its other fields.
  Application::Setup setup = Application::GetSetup();
  setup.startScene = scenePath;
  Application::SetSetup(setup);
  BootToMenu();  // which the start scene replaces
  if (!VPSceneManager::lastActivatedSceneRoot) Fail("{} did not become the level", scenePath);
  return VPSceneManager::lastActivatedSceneRoot;
}

Ref<VPSceneRoot> GameTest::BootWith(std::string_view objectsJson) {
  // The objects land inside an array: several need commas between them, and an empty string adds
  // no children.
  Content::AddMemoryFile("scenes/TestLevel.json", fmt::format(R"({{"objects": [{{
    "name": "Test level", "template": "@templates/shell/level",
    "components": {{"VPSceneMilestone": {{
      "_milestoneKey": "_020_PlazaMain", "_overridePreloadMilestone": true
    }}}},
    "children": [{}]
  }}]}})",
                                                              objectsJson));
  return BootToLevel("scenes/TestLevel");
}

void GameTest::ReachSandboxAsThePlaza() {
  MilestoneManager::Instance->GetMilestoneData(VPMilestone::_020_PlazaMain)->RootScene =
      VPScene(kPlazaScene);
}

void GameTest::UseFlatScreen() {
  Application::Setup setup = Application::GetSetup();
  setup.isFlatScreen = true;
  Application::SetSetup(setup);
}

bool GameTest::RunToEnd(const RoutineHandle& routine, float timeout) {
  // False means that the timeout passed with the routine still active.
  return RunUntil([&routine] { return !routine.IsActive(); }, timeout);
}

}  // namespace vp
