#include "app/host.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/input/window.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "engine/xr/openxr_headset.h"
#include "engine/xr/simulated_headset.h"

namespace vp {
namespace {

constexpr const char* kTitle = "Vennport";
constexpr Vec2Int kCompanionWindowSize{480, 270};
/// How long to rest between looks at a headset that is not showing the game.
constexpr std::chrono::milliseconds kIdlePause{20};

void PumpEvents(Window& window) {
  window.PumpEvents();
  if (window.IsCloseRequested()) Application::RequestQuit();
}

/// No devices, and frames as fast as they can be run.
class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(bool isFlat) : isFlat(isFlat) {}

  bool IsFlatScreen() const override { return isFlat; }
  std::optional<float> BeginFrame() override { return Time::kSimulatedFrame; }
  void Draw() override {}

 private:
  bool isFlat;
};

/// A window, played at the desk or by a script. A person's window fits the display; a script has
/// the devices, the focus, the clock and the window's first size to itself.
class WindowHost final : public Host {
 public:
  WindowHost(bool isFlat, bool isScripted)
      : window({.title = kTitle, .fitsDisplay = !isScripted, .feedsInput = !isScripted}),
        isFlat(isFlat),
        isScripted(isScripted) {}

  bool IsFlatScreen() const override { return isFlat; }

  std::optional<float> BeginFrame() override {
    PumpEvents(window);
    if (isScripted) return Time::kSimulatedFrame;

    Screen::SetSize(window.GetSize());
    Application::SetFocus(window.HasFocus());
    const Clock::time_point now = Clock::now();
    const auto previous = std::exchange(lastFrame, now);
    return previous ? std::chrono::duration<float>(now - *previous).count() : Time::kSimulatedFrame;
  }

  void Draw() override { window.Draw(); }

 private:
  using Clock = std::chrono::steady_clock;

  Window window;
  bool isFlat;
  bool isScripted;
  std::optional<Clock::time_point> lastFrame;
};

/// A real headset. Where there is a display, a small blank window takes the keyboard.
class HeadsetHost final : public Host {
 public:
  /// Throws when there is no runtime or no headset, or the session does not open.
  HeadsetHost() {
    const bool needsWindow = headset.NeedsWindowContext();
    try {
      window.emplace(Window::Options{kTitle, kCompanionWindowSize, needsWindow});
    } catch (const Error&) {
      if (needsWindow) throw;
    }
    headset.OpenSession();
    Headset::Install(&headset);
  }

  bool IsFlatScreen() const override { return false; }

  std::optional<float> BeginFrame() override {
    if (window) PumpEvents(*window);
    const std::optional<float> elapsed = headset.WaitForFrame();
    Application::SetFocus(headset.HasFocus());
    if (headset.IsExitRequested()) Application::RequestQuit();
    if (!elapsed) std::this_thread::sleep_for(kIdlePause);
    return elapsed;
  }

  void Draw() override { headset.SubmitFrame(); }

 private:
  std::optional<Window> window;  // outlives the session, which may use its context
  OpenXrHeadset headset;
};

std::unique_ptr<Host> ChooseHost(const Options& options) {
  if (options.isHeadless) return std::make_unique<HeadlessHost>(options.isFlat);

  const bool isScripted = !options.script.empty();
  if (options.isFlat) {
    Log::Info("Starting in the flat-screen mode, as --flat asks");
    return std::make_unique<WindowHost>(/*isFlat=*/true, isScripted);
  }
  if (isScripted) return std::make_unique<WindowHost>(/*isFlat=*/false, isScripted);

  try {
    return std::make_unique<HeadsetHost>();
  } catch (const Error& error) {
    Log::Info("Starting in the flat-screen mode, as there is no headset to use: {}", error.what());
    return std::make_unique<WindowHost>(/*isFlat=*/true, isScripted);
  }
}

}  // namespace

std::unique_ptr<Host> Host::Open(const Options& options) {
  std::unique_ptr<Host> host = ChooseHost(options);
  SimulatedHeadset::Get().SetPresent(!host->IsFlatScreen());
  SimulatedHeadset::Get().SetSwaying(options.isSwaying);
  return host;
}

}  // namespace vp
