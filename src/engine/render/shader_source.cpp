/*
 * Joins a shader file and its includes into one text, depth first, and parses the JSON header that
 * may open it. `Append` calls itself for each include line and numbers the files in the order it
 * meets them.
 */
#include "engine/render/shader_source.h"

#include <sstream>

#include "engine/content/content.h"

namespace vp::ShaderSource {
namespace {

// Files may nest eight deep below the first; a ninth level is taken for a cycle.
constexpr int kMaxIncludeDepth = 8;

void Append(const std::string& path, int depth, std::string& source,
            std::vector<std::string>& files) {
  constexpr std::string_view kInclude = "#include \"";
  if (depth > kMaxIncludeDepth) Fail("{} includes itself", path);
  // The file's place in `files`, taken before its includes add theirs. A file included twice is
  // listed twice.
  const size_t number = files.size();
  files.push_back(path);
  std::istringstream lines(Content::ReadFile(path));
  std::string line;
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    if (!line.starts_with(kInclude)) {
      source += line + '\n';
      continue;
    }
    const size_t end = line.find('"', kInclude.size());
    if (end == std::string::npos) {
      Fail("{}:{}: the include has no closing quote", path, lineNumber);
    }
    source += fmt::format("#line 1 {}\n", files.size());
    Append(line.substr(kInclude.size(), end - kInclude.size()), depth + 1, source, files);
    source += fmt::format("#line {} {}\n", lineNumber + 1, number);
  }
}

}  // namespace

std::string Read(const std::string& path, std::vector<std::string>* files) {
  std::string source;
  std::vector<std::string> read;
  Append(path, 0, source, read);
  if (files) *files = std::move(read);
  return source;
}

Json ParseHeader(const std::string& source) {
  if (!source.starts_with("/* {")) return Json::Object();
  return Json::Parse(source.substr(2, source.find("*/") - 2));
}

}  // namespace vp::ShaderSource
