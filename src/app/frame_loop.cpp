/*
 * Drives the game one frame at a time from a host, which supplies the elapsed time and does the
 * drawing. Drawing happens inside the frame as a render task, which finds its host through a
 * pointer set just for that frame. Its exception is kept aside and thrown again once the frame is
 * over.
 */
#include "app/frame_loop.h"

#include <csignal>

#include "engine/scene/application.h"
#include "engine/scene/frame.h"

namespace vp {
namespace {

volatile std::sig_atomic_t wasSignalled = false;

Host* drawingHost = nullptr;
std::exception_ptr drawFailure;

/// The frame would log an exception and go on, but a host that cannot draw ends the run.
void Draw() {
  try {
    if (drawingHost) drawingHost->Draw();
  } catch (...) {
    drawFailure = std::current_exception();
  }
}

const FrameTask kDraw(FramePhase::Render, &Draw);

void RunFrame(Host& host, float elapsed) {
  drawingHost = &host;
  Frame::Run(elapsed);
  drawingHost = nullptr;
  if (drawFailure) std::rethrow_exception(drawFailure);
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = [](int) { wasSignalled = true; };
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool RunFrames(Host& host, std::optional<InputScript>& script, std::optional<int> frameLimit) {
  int64_t frames = 0;
  while (!script || script->Advance()) {
    // An empty frameLimit equals no count, so it sets no limit; 0 stops before the first frame.
    if (wasSignalled || Application::IsQuitRequested() || frames == frameLimit) {
      if (!script) return true;
      Log::Error("{}: the run ended before the script", script->DescribeCurrentStep());
      return false;
    }
    if (const std::optional<float> elapsed = host.BeginFrame()) {
      RunFrame(host, *elapsed);
      ++frames;
    }
  }
  // Reached only with a script, as without one the loop ends by the return above.
  return !script->HasFailed();
}

}  // namespace vp
