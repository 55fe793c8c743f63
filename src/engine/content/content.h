#pragma once

#include <optional>
#include <vector>

#include "engine/scene/object.h"

namespace vp {
struct FieldInfo;
}

/// The content folder. Paths are relative to it, use "/", and leave out ".json"; docs/content.md
/// has the format.
namespace vp::Content {

/// Chooses the folder and reads its project file. Logs and answers false when that fails.
bool Open(const std::string& folder);
/// The bundled sample content, which lies beside the program.
std::string GetBundledFolder();

/// What `WhenLoaded` throws to report several problems at once, a line each.
class Problems : public Error {
 public:
  explicit Problems(std::vector<std::string> problems);
  const std::vector<std::string>& GetLines() const { return lines; }

 private:
  std::vector<std::string> lines;
};

/// What a check went through.
struct CheckedCounts {
  int scenes = 0;
  int templates = 0;
  /// Assets, whether each has a file or shares a library.
  int materials = 0;
  int sounds = 0;
  int models = 0;
};
/// Loads every file and logs every problem, waking nothing. Empty when there was a problem.
std::optional<CheckedCounts> Check();
/// The same for these files, by their full names, and all that they refer to.
std::optional<CheckedCounts> Check(const std::vector<std::string>& files);
/// The paths of the folder's files, sorted; logs and leaves out what cannot be listed.
std::vector<std::string> ListFiles();

/// Far beyond any real model or sound, and still little memory: a file is read whole before it is
/// judged.
inline constexpr uint64_t kDefaultMaxFileBytes = uint64_t{256} << 20;

/// The bytes of a file, by its full name. Throws when it is missing, outside the folder, or larger
/// than the limit.
std::string ReadFile(std::string_view path);
/// The limit on the size of a file of the folder; `kDefaultMaxFileBytes` until set.
void SetMaxFileBytes(uint64_t bytes);
bool HasFile(std::string_view path);
/// Whether the file, by its full name, holds a scene rather than a template or assets: its first
/// member is "objects". False when it is missing or cannot be read.
bool IsSceneFile(std::string_view path);
/// Puts a file in front of the folder's, for tests and fuzzing.
void AddMemoryFile(std::string path, std::string bytes);

/// An asset or a template: "materials/steel", "materials/palette#red", "models/crab.glb". Each is
/// loaded once and then shared. Logs and answers nothing when it fails.
Ref<Object> LoadObject(std::string_view path);

namespace detail {
Ref<Object> LoadAs(std::string_view path, void* (*cast)(Object&), const std::type_info& id);
}

/// `LoadObject` as a `T`; of a template, `T` may also be a component of its top object.
template <class T>
Ref<T> Load(std::string_view path) {
  const auto cast = [](Object& object) -> void* { return dynamic_cast<T*>(&object); };
  return detail::LoadAs(path, cast, typeid(T)).template As<T>();
}

/// What a file turned into: the object that its path names, and parts that "path#name" names.
struct Imported {
  Ref<Object> main;
  std::vector<std::pair<std::string, Ref<Object>>> parts;
};

/// Teaches the loader a kind of file: `const Content::Importer kPng(".png", &ImportImage);` at file
/// scope. A pattern that ends in "/" claims a folder that is not on disk, such as "builtin/". An
/// importer that throws fails the load; to go on, it logs an error and answers a placeholder.
struct Importer {
  Importer(std::string_view pattern, Imported (*import)(const std::string& path));
};

/// A rule for what a field may refer to: `const Content::ReferenceRule kRule(typeid(Animator),
/// &Check);` at file scope. Whenever content is loaded, each field, list element or record member
/// that refers to an object of that type is shown to `check`, which answers what is wrong with the
/// object there, or nothing; an answer is a problem of the file.
using ReferenceCheck = std::string (*)(const Object& target, const FieldInfo& field);
struct ReferenceRule {
  ReferenceRule(const std::type_info& target, ReferenceCheck check);
};

}  // namespace vp::Content

namespace vp {

class SceneObject;
class Transform;

/// For importers: an object of a template, in no scene, under `parent` or at the top.
Ref<SceneObject> CreateTemplateObject(std::string name, Ref<Transform> parent);

}  // namespace vp
