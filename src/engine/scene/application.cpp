/*
 * Keeps the setup, the focus and the wish to quit in one immortal state behind free functions, and
 * hands focus changes and the shutdown to the kernel.
 */
#include "engine/scene/application.h"

#include "engine/base/immortal.h"
#include "engine/scene/kernel.h"

namespace vp::Application {
namespace {

struct State {
  Setup setup;
  bool hasFocus = true;
  bool isQuitRequested = false;
};

}  // namespace

const Setup& GetSetup() { return Immortal<State>().setup; }
void SetSetup(Setup setup) { Immortal<State>().setup = std::move(setup); }

std::string_view GetVersion() { return VENNPORT_VERSION; }

bool HasFocus() { return Immortal<State>().hasFocus; }

void SetFocus(bool hasFocus) {
  // The new value is stored before anyone is told, so a hook that asks `HasFocus` already sees it.
  // Setting the same value again notifies nobody.
  if (std::exchange(Immortal<State>().hasFocus, hasFocus) == hasFocus) return;
  Kernel::NotifyFocusChanged(hasFocus);
}

void RequestQuit() { Immortal<State>().isQuitRequested = true; }
bool IsQuitRequested() { return Immortal<State>().isQuitRequested; }

void Shutdown() {
  Kernel::NotifyQuitting();
  Kernel::DestroyAllScenes();
  Kernel::DestroyDue();
  Kernel::FreeRetired();
  Kernel::RunQuitTasks();
}

}  // namespace vp::Application
