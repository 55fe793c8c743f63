#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/content/content.h"
#include "engine/content/json.h"
#include "engine/scene/scene_object.h"

namespace vp {

/// One load: a file and all that it refers to. It first builds the objects, then reads their
/// fields, so that references may point anywhere and run in circles. It reports every problem, and
/// if there was one it leaves nothing behind.
class Loader {
 public:
  /// The top-level objects, in no scene yet.
  static std::optional<std::vector<Ref<SceneObject>>> LoadScene(const std::string& path);
  static Ref<Object> LoadObject(std::string_view path);
  /// Loads these files, of any kind, reports each problem once, and counts what loaded.
  static Content::CheckedCounts CheckFiles(const std::vector<std::string>& files);

 private:
  /// One use of a file: what the references written in it can reach.
  struct Scope {
    using Index = std::unordered_map<std::string, std::vector<Ref<SceneObject>>>;

    std::string file;
    bool isTemplate = false;
    std::vector<Ref<SceneObject>> tops;
    Index written;   // the objects that the file itself spells out, by name
    Index included;  // and all below them, built on demand
  };

  /// An object whose fields are still to be read.
  struct Job {
    Ref<Object> object;
    const Json* fields;
    Scope* scope;
    Ref<SceneObject> origin;  // where relative references start
  };

  class Reader;

  // loader.cpp
  Ref<Object> Request(std::string_view path);
  Content::Imported BuildFile(const std::string& path);
  Ref<Object> BuildAsset(const ClassInfo& info, const Json& json, std::string name, Scope& scope,
                         Ref<SceneObject> origin);
  std::vector<Ref<SceneObject>> BuildScene(const std::string& path);
  const Json& GetDocument(const std::string& path);
  Scope& NewScope(const std::string& path, bool isTemplate);
  /// Runs `build`, then all that it left to do. False when it was all undone.
  bool Run(std::string_view path, FunctionRef<void()> build);
  void ReadFields(const Job& job);
  void RunLoadedHooks();
  /// Reports each reference that the rules for its target refuse.
  void CheckReferences(const Object& object, const Scope& scope);
  void Undo();
  void Report(std::string_view file, std::string_view object, std::string_view problem);

  // loader_objects.cpp
  SceneObject& BuildObject(const Json& json, Transform* parent, Scope& scope, int depth);
  SceneObject& IncludeTemplate(const std::string& path, Transform* parent, int depth);
  void ApplyMembers(const Json& json, SceneObject& object, Scope& scope, int depth);
  void ApplyMember(const Json::Member& member, SceneObject& object, Scope& scope, int depth);
  void ApplyComponent(const Json::Member& entry, SceneObject& object, Scope& scope);
  Ref<Object> BuildComponent(const ClassInfo& info, const Json& json, Scope& scope,
                             SceneObject& object);
  Ref<Object> Resolve(std::string_view reference, Scope& scope, Ref<SceneObject> origin);
  static Ref<SceneObject> FindNamed(const std::string& name, Scope& scope);
  static Ref<SceneObject> FollowPath(std::string_view path, Scope& scope, Ref<SceneObject> origin);

  std::map<std::string, Json, std::less<>> documents;
  std::deque<Scope> scopes;
  std::deque<Job> jobs;
  std::vector<std::string> includeChain;
  std::vector<std::string> cachedPaths;
  std::vector<std::pair<Ref<Object>, Scope*>> made;  // assets and top-level objects
  std::set<std::string> problems;
  int objectCount = 0;
  bool hasFailed = false;
};

/// What is wrong with `target` as the value of `field`, by the rules for its type; empty when
/// nothing is.
std::string CheckReference(const Object& target, const FieldInfo& field);

/// The importer that claims the path, or null.
Content::Imported (*FindImporter(std::string_view path))(const std::string&);

}  // namespace vp
