// The benchmarks' own entry point: standard output carries only the benchmark library's report, so
// that `--benchmark_format=json` gives a document that parses, and the game's log goes to standard
// error.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/base/log.h"

namespace {

void WriteToStandardError(vp::Log::Level level, std::string_view text) {
  constexpr const char* kLevelNames[] = {"info", "warning", "error"};
  fmt::print(stderr, "{}: {}\n", kLevelNames[static_cast<int>(level)], text);
}

}  // namespace

int main(int argc, char** argv) {
  vp::Log::Redirect(&WriteToStandardError);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
