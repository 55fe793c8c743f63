#pragma once

#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace vp {

/// What the engine and the game throw. The engine catches it at every hook, listener and routine
/// step, logs it and goes on.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
[[noreturn]] void Throw(fmt::string_view format, fmt::format_args args);
}

/// Throws an `Error` with a formatted message.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<const Args&...> format, const Args&... args) {
  detail::Throw(format, fmt::make_format_args(args...));
}

/// The console and the log file. Main thread only.
namespace Log {

/// `Verbose` lines are dropped unless `SetVerbose` switched them on.
enum class Level { Info, Warning, Error, Verbose };

void Write(Level level, std::string_view text);
/// Off at the start.
void SetVerbose(bool on);
bool IsVerbose();
void WriteFormatted(Level level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void Info(fmt::format_string<const Args&...> format, const Args&... args) {
  WriteFormatted(Level::Info, format, fmt::make_format_args(args...));
}

template <class... Args>
void Warning(fmt::format_string<const Args&...> format, const Args&... args) {
  WriteFormatted(Level::Warning, format, fmt::make_format_args(args...));
}

/// For what happens every frame: written only while verbose lines are switched on.
template <class... Args>
void Verbose(fmt::format_string<const Args&...> format, const Args&... args) {
  if (IsVerbose()) WriteFormatted(Level::Verbose, format, fmt::make_format_args(args...));
}

/// An error line fails a headless run, and a test that did not expect it.
template <class... Args>
void Error(fmt::format_string<const Args&...> format, const Args&... args) {
  WriteFormatted(Level::Error, format, fmt::make_format_args(args...));
}

/// From now on also writes to this file, which is emptied first.
void OpenFile(const std::string& path);

/// Sends the lines to `sink` in place of the console; null restores the console.
void Redirect(void (*sink)(Level level, std::string_view text));

int GetErrorCount();

}  // namespace Log
}  // namespace vp
