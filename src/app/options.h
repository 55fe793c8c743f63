#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vp {

/// The command line. A path that was not given is empty.
struct Options {
  /// Whether nothing but the seed and the script can steer the run.
  bool IsSimulated() const { return isHeadless || !script.empty(); }

  bool isHeadless = false;
  bool isFlat = false;
  bool isCheck = false;
  bool isSwaying = false;
  std::optional<int> frames;
  std::optional<uint64_t> seed;
  std::string contentFolder;
  std::string dataFolder;
  std::string scene;
  std::string script;
  std::string screenshot;
};

/// The options, or the code to exit with after printing the help, the version or a complaint.
std::variant<Options, int> ParseOptions(int argc, char** argv);

}  // namespace vp
