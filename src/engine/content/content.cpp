/*
 * Keeps the content folder and the project settings, and hands out the bytes of content files. A
 * single shared `ContentState` holds the folder, the in-memory files, the importers and the
 * reference rules. Importers and rules enter it through constructors meant for objects at file
 * scope, while `Open` fills in the folder, on which reading from disk depends. `ReadFile` answers
 * from memory first and otherwise goes to disk by way of `Locate`, which confines the path.
 * Loading and checking are passed on to `Loader`, with the error count of the log deciding whether
 * a check succeeded.
 */
#include "engine/content/content.h"

#include <filesystem>
#include <fstream>

#include "engine/base/immortal.h"
#include "engine/content/class_info.h"
#include "engine/content/loader.h"
#include "engine/content/value_reader.h"
#include "engine/scene/scene.h"

namespace vp {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProjectFile = "project.json";

// Reached through a call on each use, because constructors at file scope write to it during static
// initialization, whose order across source files is not fixed.
struct ContentState {
  fs::path folder;
  std::map<std::string, std::string, std::less<>> memoryFiles;
  std::map<std::string, Content::Imported (*)(const std::string&)> importers;
  std::vector<std::pair<const std::type_info*, Content::ReferenceCheck>> referenceRules;
  uint64_t maxFileBytes = Content::kDefaultMaxFileBytes;
};

/// The file on disk. Links are followed, but never out of the folder.
fs::path Locate(std::string_view path) {
  const fs::path& folder = Immortal<ContentState>().folder;
  std::error_code error;
  // The weak form accepts a file that does not exist, so the caller can report it as missing. With
  // the folder /data/content, "../x.json" becomes /data/x.json, whose relative form begins with
  // "..".
  const fs::path file = fs::weakly_canonical(folder / path, error);
  const fs::path inside = file.lexically_relative(folder);
  // Without a folder the path would be taken from the working directory, and a NUL would end the
  // name early for the system. `inside` must be known to have a first part before that part is
  // compared.
  if (error || folder.empty() || path.find('\0') != path.npos || inside.empty() ||
      *inside.begin() == "..") {
    Fail("{} is not within the content folder", path);
  }
  return file;
}

void ReadLayerNames(const Json& json) {
  for (const auto& [name, number] : json.AsObject()) {
    if (number.AsInteger() < 0 || number.AsInteger() >= Layers::kCount) {
      number.FailExpecting("a layer from 0 to 31");
    }
    Layers::SetName(static_cast<int>(number.AsInteger()), name);
  }
}

/// Only the listed pairs collide.
void ReadCollisions(const Json& json) {
  // Running `b` only up to `a` visits each pair once, a layer with itself included: for 2 these
  // are (2,0), (2,1) and (2,2).
  for (int a = 0; a < Layers::kCount; ++a) {
    for (int b = 0; b <= a; ++b) Layers::SetCollide(a, b, false);
  }
  for (const auto& [name, others] : json.AsObject()) {
    // Names given by "layers" are known here only if that member comes earlier in the project
    // file, since `Open` applies members in file order.
    const int layer = Layers::FromName(name);
    if (layer < 0) Fail("there is no layer {}", name);
    LayerMask mask;
    ReadJson(others, mask);
    for (int other = 0; other < Layers::kCount; ++other) {
      if (mask.Contains(other)) Layers::SetCollide(layer, other, true);
    }
  }
}

void ReadProjectMember(const std::string& key, const Json& value) {
  if (key == "scenes") {
    std::vector<std::string> scenes;
    for (const Json& scene : value.AsList()) scenes.push_back(scene.AsText());
    Scenes::SetBuildList(std::move(scenes));
  } else if (key == "layers") {
    ReadLayerNames(value);
  } else if (key == "collisions") {
    ReadCollisions(value);
  } else {
    Fail("a project has no such member");
  }
}

}  // namespace

Content::Imported (*FindImporter(std::string_view path))(const std::string&) {
  for (const auto& [pattern, import] : Immortal<ContentState>().importers) {
    // ".png" matches the end of "ui/icon.png", "builtin/" the start of "builtin/cube". If several
    // patterns match, the first in the map's sorted order wins.
    if (pattern.ends_with('/') ? path.starts_with(pattern) : path.ends_with(pattern)) return import;
  }
  return nullptr;
}

std::string CheckReference(const Object& target, const FieldInfo& field) {
  for (const auto& [type, check] : Immortal<ContentState>().referenceRules) {
    // Looked up at each check, as a rule registered at file scope holds only the `type_info`. A
    // type without a description is skipped.
    const ClassInfo* info = ClassInfo::Find(*type);
    if (!info || !target.GetClass().IsA(*info)) continue;
    if (std::string problem = check(target, field); !problem.empty()) return problem;
  }
  return {};
}

namespace Content {

bool Open(const std::string& folder) {
  try {
    if (!fs::is_directory(folder)) Fail("{} is not a folder", folder);
    // The canonical form is absolute and free of links, as the comparison in `Locate` requires. It
    // must be set before `ReadFile` below; a later failure does not reset it.
    Immortal<ContentState>().folder = fs::canonical(folder);
    const Json project = Json::Parse(ReadFile(kProjectFile));
    for (const auto& [key, value] : project.AsObject()) {
      try {
        ReadProjectMember(key, value);
      } catch (const Error& error) {
        throw FieldError(key, error);
      }
    }
    return true;
  } catch (const std::exception& error) {
    Log::Error("{}: {}", kProjectFile, error.what());
    return false;
  }
}

std::string GetBundledFolder() {
  // The link names the running program on Linux, so /opt/app/bin/demo gives /opt/app/bin/content
  // whatever the working directory is.
  return fs::read_symlink("/proc/self/exe").parent_path() / "content";
}

Problems::Problems(std::vector<std::string> problems)
    : Error(problems.empty() ? std::string() : problems.front()), lines(std::move(problems)) {}

std::vector<std::string> ListFiles() {
  const fs::path& folder = Immortal<ContentState>().folder;
  std::set<std::string> files;
  Guarded(nullptr, folder.string(), [&] {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      // The iterator does not descend into linked folders by default, but a link to a regular file
      // counts as one.
      if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder));
    }
  });
  return {files.begin(), files.end()};
}

std::optional<CheckedCounts> Check() {
  const std::vector<std::string> listed = ListFiles();
  std::set<std::string> files(listed.begin(), listed.end());
  files.erase(std::string(kProjectFile));
  // A scene of the build list that has no file is added too, so that its absence comes up in the
  // check. The set merges the others with the listed files.
  for (const std::string& scene : Scenes::GetBuildList()) files.insert(scene + ".json");
  return Check({files.begin(), files.end()});
}

std::optional<CheckedCounts> Check(const std::vector<std::string>& files) {
  const int errorsBefore = Log::GetErrorCount();
  const CheckedCounts counts = Loader::CheckFiles(files);
  if (Log::GetErrorCount() != errorsBefore) return std::nullopt;
  return counts;
}

std::string ReadFile(std::string_view path) {
  const auto& memoryFiles = Immortal<ContentState>().memoryFiles;
  // Memory files match by exact name and skip both `Locate` and the size limit.
  if (const auto found = memoryFiles.find(path); found != memoryFiles.end()) return found->second;

  const fs::path file = Locate(path);
  std::error_code error;
  if (!fs::is_regular_file(file, error)) Fail("there is no file {}", path);
  const uint64_t size = fs::file_size(file);
  const uint64_t limit = Immortal<ContentState>().maxFileBytes;
  // Tested before the string is allocated, so the limit also bounds the memory used.
  if (size > limit)
    Fail("{} has {} bytes, more than the {} that a content file may have", path, size, limit);
  std::string bytes(size, '\0');
  // Getting fewer bytes than `size` counts as a failure, so a file that shrank meanwhile is not
  // returned with zeros at its end.
  if (!std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes))) {
    Fail("{} cannot be read", path);
  }
  return bytes;
}

void SetMaxFileBytes(uint64_t bytes) { Immortal<ContentState>().maxFileBytes = bytes; }

bool IsSceneFile(std::string_view path) {
  std::string text;
  try {
    text = ReadFile(path);
  } catch (const std::exception&) {
    return false;
  }
  std::string_view rest = text;
  // Past white space and comments to the next character.
  const auto next = [&rest]() -> std::string_view& {
    for (;;) {
      while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) {
        rest.remove_prefix(1);
      }
      if (!rest.starts_with("//")) return rest;
      // The newline stays and is dropped as white space in the next round. A comment that ends the
      // text has none, and `min` turns `npos` into the remaining length.
      rest.remove_prefix(std::min(rest.find('\n'), rest.size()));
    }
  };
  if (!next().starts_with('{')) return false;
  rest.remove_prefix(1);
  return next().starts_with("\"objects\"");
}

bool HasFile(std::string_view path) {
  try {
    return Immortal<ContentState>().memoryFiles.contains(path) || fs::is_regular_file(Locate(path));
  } catch (const std::exception&) {
    return false;
  }
}

void AddMemoryFile(std::string path, std::string bytes) {
  Immortal<ContentState>().memoryFiles[std::move(path)] = std::move(bytes);
}

Ref<Object> LoadObject(std::string_view path) { return Loader::LoadObject(path); }

// `T` arrives only as `cast` and `id`, so this body is compiled once for all types.
Ref<Object> detail::LoadAs(std::string_view path, void* (*cast)(Object&),
                           const std::type_info& id) {
  Ref<Object> result;
  if (const Ref<Object> object = LoadObject(path)) {
    Guarded(nullptr, path, [&] { result = NarrowTo(*object, cast, id); });
  }
  return result;
}

Importer::Importer(std::string_view pattern, Imported (*import)(const std::string& path)) {
  // Registering a pattern again replaces its importer, whereas reference rules accumulate.
  Immortal<ContentState>().importers[std::string(pattern)] = import;
}

ReferenceRule::ReferenceRule(const std::type_info& target, ReferenceCheck check) {
  Immortal<ContentState>().referenceRules.emplace_back(&target, check);
}

}  // namespace Content
}  // namespace vp
