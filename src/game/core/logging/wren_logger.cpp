#include "game/core/logging/wren_logger.h"

#include "engine/scene/time.h"
#include "game/core/text/text_helpers.h"

namespace vp {

std::string WrenLogger::FormatConsoleLine(const WrenChannelHandle& handle,
                                          std::string_view message) {
  return fmt::format("t = {0} {1}: {2}", FormatGrouped(Time::Now(), 3), handle.displayName,
                     message);
}

void WrenLogger::LogWarning(const WrenChannelHandle& handle, std::string_view message,
                            bool alsoConsoleLog) {
  if (alsoConsoleLog) Log::Warning("Warning at {}", FormatConsoleLine(handle, message));
}

void WrenLogger::LogError(const WrenChannelHandle& handle, std::string_view message,
                          bool alsoConsoleLog) {
  if (alsoConsoleLog) Log::Error("Error at {}", FormatConsoleLine(handle, message));
}

void ZoUtil::DebugLogWithWarningStyling(std::string_view log) {
  Log::Info("{}{}</color>", k_warningColorTag, log);
}

}  // namespace vp
