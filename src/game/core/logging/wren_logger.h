#pragma once

#include <string_view>

#include "game/core/logging/wren_channel_handle.h"

/// Wraps a recording call, so that it and its arguments vanish from a build without the recorder:
/// `WREN_LOG(LogSphere(channel, center, radius, ColorExt::red));`. The calls are declared in
/// components/recorder/.
#define WREN_LOG(...)                                                          \
  do {                                                                         \
    if constexpr (::vp::WrenLogger::kIsEnabled) ::vp::WrenLogger::__VA_ARGS__; \
  } while (false)

namespace vp::WrenLogger {

/// Define this symbol for the whole build to compile the recording calls in.
inline constexpr std::string_view K_CompileSymbol = "WREN_LOGGER_ENABLED";
#ifdef WREN_LOGGER_ENABLED
inline constexpr bool kIsEnabled = true;
#else
inline constexpr bool kIsEnabled = false;
#endif

/// In every build, these write to the console when asked to and otherwise do nothing.
void LogWarning(const WrenChannelHandle& handle, std::string_view message,
                bool alsoConsoleLog = false);
void LogError(const WrenChannelHandle& handle, std::string_view message,
              bool alsoConsoleLog = false);

/// The game time as console lines show it: seconds, three decimals, digits grouped (1,234.500).
std::string GetConsoleTime();

}  // namespace vp::WrenLogger

namespace vp::ZoUtil {

/// Opens the rich text of warning-coloured diagnostics; close it with "</color>".
inline constexpr std::string_view k_warningColorTag = "<color=#F26D21>";

/// An information line in the warning colour.
void DebugLogWithWarningStyling(std::string_view log);

/// Debug switches are authoring preferences, of which the running game has none.
constexpr bool GetRuntimeSafeEditorPrefBool([[maybe_unused]] std::string_view prefKey,
                                            bool defaultValue) {
  return defaultValue;
}

}  // namespace vp::ZoUtil
