/*
 * Adds up frames and seconds until the measurement time is reached, then shows their quotient and
 * starts again from zero.
 */
#include "game/devtools/debug/fps_display.h"

#include <fmt/args.h>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"

namespace vp {

VP_DESCRIBE(FPSDisplay, Component) { VP_FIELDS(_displayText, measurmentTime, display); }

void FPSDisplay::EveryFrame() { CountFrame(Time::UnscaledDelta()); }

void FPSDisplay::CountFrame(float seconds) {
  if (seconds >= kLongFrameSeconds) Log::Info("MAX DELT");
  ++frameCount;
  timer += seconds;
  if (timer < measurmentTime) return;
  // The cast truncates: 179 frames in 3.0 seconds give 59.67, shown as 59.
  const auto rate = static_cast<int>(static_cast<float>(frameCount) / timer);
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  args.push_back(rate);
  _displayText->SetText(fmt::vformat(display, args));
  timer = 0.0f;
  frameCount = 0;
}

}  // namespace vp
