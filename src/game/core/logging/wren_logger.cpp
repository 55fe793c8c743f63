/*
 * Writes console lines stamped with the game time; warnings and errors pass a per-call switch
 * first, and only the channel's display name reaches the text.
 */
#include "game/core/logging/wren_logger.h"

#include "engine/scene/time.h"
#include "game/core/text/text_helpers.h"

namespace vp {

std::string WrenLogger::GetConsoleTime() { return FormatGrouped(Time::Now(), 3); }

void WrenLogger::LogWarning(const WrenChannelHandle& handle, std::string_view message,
                            bool alsoConsoleLog) {
  // Leaving here first means that a silent call never formats the time.
  if (!alsoConsoleLog) return;
  Log::Warning("Warning at t = {0} {1}: {2}", GetConsoleTime(), handle.displayName, message);
}

void WrenLogger::LogError(const WrenChannelHandle& handle, std::string_view message,
                          bool alsoConsoleLog) {
  if (!alsoConsoleLog) return;
  Log::Error("Error at t = {0} {1}: {2}", GetConsoleTime(), handle.displayName, message);
}

void ZoUtil::DebugLogWithWarningStyling(std::string_view log) {
  Log::Info("{}{}</color>", k_warningColorTag, log);
}

}  // namespace vp
