#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/frame_loop.h"
#include "engine/content/content.h"
#include "engine/input/script/script_judge.h"
#include "engine/math/random.h"
#include "engine/render/graphics.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

fs::path GetDataHome() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && fs::path(dataHome).is_absolute()) return dataHome;
  const char* home = std::getenv("HOME");
  if (!home || !*home) Fail("Neither XDG_DATA_HOME nor HOME is set; name a folder with --data");
  return fs::path(home) / ".local/share";
}

/// A read-only disk, or one that the player may not write to, as a full one, leaves the game
/// playable.
bool IsWriteRefused(const std::error_code& error) {
  return error == std::errc::read_only_file_system || error == std::errc::permission_denied ||
         error == std::errc::operation_not_permitted;
}

/// The factory reset empties this folder, so it is always one of the game's own. Empty when it
/// cannot be made, on a read-only disk for one: the game then plays without saving.
std::string MakeDataFolder(const Options& options) {
  const fs::path parent = options.dataFolder.empty() ? GetDataHome() : fs::path(options.dataFolder);
  const fs::path folder = fs::absolute(parent / "vennport");
  if (fs::is_symlink(folder)) {
    Fail("{} is a link; to keep the data elsewhere, use --data", folder.string());
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error && IsWriteRefused(error)) {
    Log::Warning("Cannot make the data folder {}: {}. The game plays, and saves nothing",
                 folder.string(), error.message());
    return "";
  }
  if (error) Fail("Cannot make the data folder {}: {}", folder.string(), error.message());
  return folder;
}

constexpr std::string_view kSceneExtension = ".json";

/// The path of a scene given by its path or its file, or by its name alone: that of one in the
/// project's list, or else of a file in a folder named "scenes".
std::string FindScene(std::string scene) {
  if (scene.ends_with(kSceneExtension)) scene.resize(scene.size() - kSceneExtension.size());
  if (Content::HasFile(scene + std::string(kSceneExtension))) return scene;
  for (const std::string& path : Scenes::GetBuildList()) {
    if (fs::path(path).filename() == scene) return path;
  }
  for (const fs::path file : Content::ListFiles()) {
    if (file.stem() == scene && file.extension() == kSceneExtension &&
        file.parent_path().filename() == "scenes") {
      return (file.parent_path() / file.stem()).string();
    }
  }
  Fail("The content has no scene \"{}\"", scene);
}

/// A level that cannot load would leave the player in the menu, with its errors on a terminal that
/// they may never see; so the game does not start.
void RequireSound(const std::string& scene) {
  if (!Content::Check({scene + std::string(kSceneExtension)})) {
    Fail(
        "Cannot start in {}: its content is broken, as the lines above say; `vennport --check` "
        "lists every problem of the content",
        scene);
  }
}

void LoadFirstScene() {
  if (Scenes::GetBuildList().empty()) Fail("The project lists no scene to start with");
  const std::string first = Scenes::GetBuildList().front();
  if (!Scenes::LoadNow(first, Scenes::LoadMode::Single)) Fail("Cannot start without {}", first);
}

/// False when `work` threw, which is then logged.
bool Succeeds(FunctionRef<void()> work) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    Log::Error("{}", error.what());
    return false;
  }
}

bool Play(const Options& options) {
  std::optional<InputScript> script;
  if (!options.script.empty()) script = InputScript::Load(options.script);
  const std::string startScene = options.scene.empty() ? "" : FindScene(options.scene);
  if (!startScene.empty()) RequireSound(startScene);
  const std::string dataFolder = MakeDataFolder(options);
  if (!dataFolder.empty()) Log::OpenFile(dataFolder + "/Player.log");
  Random::Seed(options.seed.value_or(options.IsSimulated() ? 0 : std::random_device()()));

  CatchStopSignals();
  const std::unique_ptr<Host> host = Host::Open(options);
  // A script at a desk does only what a person who sees the screen could.
  ScriptJudge::HoldToTheScreen(script && host->IsFlatScreen());
  Application::SetSetup({.dataFolder = dataFolder,
                         .isHeadless = options.isHeadless,
                         .isFlatScreen = host->IsFlatScreen(),
                         .startScene = startScene});
  bool scriptHeld = true;
  const bool hasRun = Succeeds([&] {
    LoadFirstScene();
    scriptHeld = RunFrames(*host, script, options.frames);
    if (!options.screenshot.empty()) Graphics::WriteScreenshot(options.screenshot);
  });
  Application::Shutdown();
  return hasRun && scriptHeld && (!options.IsSimulated() || Log::GetErrorCount() == 0);
}

std::string Count(int count, std::string_view thing) {
  return fmt::format("{} {}{}", count, thing, count == 1 ? "" : "s");
}

/// Names every problem, or says what was checked: a quiet answer would look like no answer.
bool Check() {
  const std::optional<Content::CheckedCounts> counts = Content::Check();
  const bool areShadersSound = Graphics::CheckShaders();
  if (!counts || !areShadersSound) return false;
  Log::Info("Checked {}, {}, {}, {}, {} and the shaders: no problem found.",
            Count(counts->scenes, "scene"), Count(counts->templates, "template"),
            Count(counts->materials, "material"), Count(counts->sounds, "sound"),
            Count(counts->models, "model"));
  return true;
}

bool Run(const Options& options) {
  const bool isBundled = options.contentFolder.empty();
  if (!Content::Open(isBundled ? Content::GetBundledFolder() : options.contentFolder)) return false;
  if (!options.isCheck) return Play(options);
  return Check();
}

}  // namespace
}  // namespace vp

int main(int argc, char** argv) {
  const auto parsed = vp::ParseOptions(argc, argv);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;

  bool isWell = false;
  vp::Succeeds([&] { isWell = vp::Run(std::get<vp::Options>(parsed)); });
  return isWell ? EXIT_SUCCESS : EXIT_FAILURE;
}
