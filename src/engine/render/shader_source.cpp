#include "engine/render/shader_source.h"

#include <sstream>

#include "engine/content/content.h"

namespace vp::ShaderSource {
namespace {

constexpr int kMaxIncludeDepth = 8;

void Append(const std::string& path, int depth, std::string& source) {
  constexpr std::string_view kInclude = "#include \"";
  if (depth > kMaxIncludeDepth) Fail("{} includes itself", path);
  std::istringstream lines(Content::ReadFile(path));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.starts_with(kInclude)) {
      source += line + '\n';
      continue;
    }
    const size_t end = line.find('"', kInclude.size());
    if (end == std::string::npos) Fail("{}:{}: the include has no closing quote", path, number);
    source += "#line 1\n";
    Append(line.substr(kInclude.size(), end - kInclude.size()), depth + 1, source);
    source += fmt::format("#line {}\n", number + 1);
  }
}

}  // namespace

std::string Read(const std::string& path) {
  std::string source;
  Append(path, 0, source);
  return source;
}

Json ParseHeader(const std::string& source) {
  if (!source.starts_with("/* {")) return Json::Object();
  return Json::Parse(source.substr(2, source.find("*/") - 2));
}

}  // namespace vp::ShaderSource
