/*
 * Passes each line to the log file, if one is open, and then to either the redirection or the
 * console. The formatting helpers render their text first and hand it to `Write`, where filtering,
 * tolerance and counting take place. All calls share one set of outputs, made on first use.
 */
#include "engine/base/log.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/log_tolerance.h"

// Lets every other file format with the light <fmt/core.h> alone: the packaged library exports this
// under a name that clang does not look for.
template void fmt::detail::vformat_to<char>(buffer<char>&, string_view, format_args, locale_ref);

namespace vp {

void detail::Throw(fmt::string_view format, fmt::format_args args) {
  throw Error(fmt::vformat(format, args));
}

namespace {

// The sinks are spdlog's single-threaded kind and take no lock, hence the rule of one thread.
struct Outputs {
  Outputs() {
    console.set_pattern("%^%l%$: %v");
    // Verbose lines go out at debug level, which spdlog's default level of info would drop.
    console.set_level(spdlog::level::debug);
  }

  spdlog::logger console{"console", std::make_shared<spdlog::sinks::stdout_color_sink_st>()};
  std::unique_ptr<spdlog::logger> file;
  void (*redirection)(Log::Level, std::string_view) = nullptr;
  std::vector<std::string> tolerated;
  int errorCount = 0;
  bool verbose = false;
};

// Never destroyed: the destructors of other statics may still log.
Outputs& GetOutputs() {
  static Outputs& outputs = *new Outputs;
  return outputs;
}

}  // namespace

void Log::Write(Level level, std::string_view text) {
  // Indexed by `Level`, so the order must match that enumeration: Info, Warning, Error, Verbose.
  constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::info, spdlog::level::warn,
                                                   spdlog::level::err, spdlog::level::debug};
  Outputs& outputs = GetOutputs();
  const auto isInText = [text](const std::string& part) { return text.find(part) != text.npos; };
  if (level == Level::Error && std::ranges::any_of(outputs.tolerated, isInText)) {
    // Lowered before the severity is chosen and the errors are counted, so the file, the
    // redirection and the counter all see a warning.
    level = Level::Warning;
  }
  const auto severity = kLevels[static_cast<int>(level)];
  if (level == Level::Verbose && !outputs.verbose) return;
  if (level == Level::Error) ++outputs.errorCount;
  if (outputs.file) outputs.file->log(severity, text);
  if (outputs.redirection) {
    outputs.redirection(level, text);
  } else {
    outputs.console.log(severity, text);
  }
}

void Log::WriteFormatted(Level level, fmt::string_view format, fmt::format_args args) {
  // Short lines are formatted on the stack: some are written every frame.
  fmt::memory_buffer line;
  fmt::vformat_to(fmt::appender(line), format, args);
  Write(level, std::string_view(line.data(), line.size()));
}

void Log::OpenFile(const std::string& path) {
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, /*truncate=*/true);
    auto file = std::make_unique<spdlog::logger>("file", std::move(sink));
    file->set_pattern("%H:%M:%S.%e %l: %v");
    file->set_level(spdlog::level::debug);
    // Lines of info and above reach the file at once; verbose ones may wait in the buffer until
    // the next such line.
    file->flush_on(spdlog::level::info);
    // Replaced only once the new file has opened; after a failure the earlier output stays in use.
    GetOutputs().file = std::move(file);
  } catch (const spdlog::spdlog_ex& error) {
    Warning("No log file: {}", error.what());
  }
}

void Log::Redirect(void (*sink)(Level, std::string_view)) { GetOutputs().redirection = sink; }

int Log::GetErrorCount() { return GetOutputs().errorCount; }

void Log::Tolerate(std::string text) { GetOutputs().tolerated.push_back(std::move(text)); }

void Log::SetVerbose(bool on) { GetOutputs().verbose = on; }

bool Log::IsVerbose() { return GetOutputs().verbose; }

}  // namespace vp
