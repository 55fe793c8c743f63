#pragma once

#include "support/world_test.h"

namespace vp {

class VPSceneRoot;

/// The fixture of tests that need the running game: it boots the bundled base scene, without the
/// logos, on an empty data folder. Each call returns once the view has faded in, and throws when
/// that never happens.
class GameTest : public WorldTest {
 protected:
  static constexpr std::string_view kBaseScene = "scenes/SCN_VPGlobal_BaseScene";
  /// The mech sandbox, which no chapter needs.
  static constexpr std::string_view kPlazaScene = "scenes/SCN_Plaza";
  /// Where a new game begins.
  static constexpr std::string_view kOpeningPlazaScene = "scenes/SCN_PlazaMain";
  static constexpr std::string_view kUploadScene = "scenes/SCN_Upload";

  /// To the main menu. The player scene is loaded but inactive, and pause-friendly time stands.
  static void BootToMenu();
  /// Into a level scene, with the player active. Answers the level's root.
  static Ref<VPSceneRoot> BootToLevel(std::string_view scenePath = kPlazaScene);
  /// Into a bare level, "templates/shell/level" at the plaza's milestone, that has these objects
  /// below its root: the JSON of none, one, or several with commas between.
  static Ref<VPSceneRoot> BootWith(std::string_view objectsJson = {});

  /// Makes the plaza's milestone load the mech sandbox, for a test that leaves the sandbox and
  /// comes back to it as a gate would. Needs the booted game.
  static void ReachSandboxAsThePlaza();
  /// Makes the next boot a flat-screen one.
  static void UseFlatScreen();
  /// Runs frames until the routine has ended. False when it has not after `timeout` seconds.
  [[nodiscard]] static bool RunToEnd(const RoutineHandle& routine, float timeout = 30.0f);
};

}  // namespace vp
