#include "booted_game.h"

#include <filesystem>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

bool HasBooted() {
  return VPGlobals::I && VPGlobals::I->initializer && VPGlobals::I->initializer->HasBooted();
}

}  // namespace

bool BootGameOnce() {
  constexpr int kMaxFrames = 3000;
  if (HasBooted()) return true;
  Content::Open(Content::GetBundledFolder());
  Application::Setup setup = Application::GetSetup();
  setup.startScene = "scenes/SCN_Plaza";
  setup.dataFolder = (std::filesystem::temp_directory_path() / "vennport_bench").string();
  std::filesystem::create_directories(setup.dataFolder);
  Application::SetSetup(setup);
  Scenes::LoadNow("scenes/SCN_VPGlobal_BaseScene", Scenes::LoadMode::Single);
  for (int i = 0; i < kMaxFrames && !HasBooted(); ++i) Frame::Run(Time::kSimulatedFrame);
  return HasBooted();
}

}  // namespace vp
