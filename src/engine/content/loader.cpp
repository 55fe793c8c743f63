// Files, assets and the course of a load. The trees of objects are in loader_objects.cpp.

#include "engine/content/loader.h"

#include "engine/base/immortal.h"
#include "engine/content/value_access.h"
#include "engine/content/value_reader.h"
#include "engine/scene/asset.h"
#include "engine/scene/kernel.h"
#include "engine/scene/scene.h"

namespace vp {
namespace {

using Cache = std::map<std::string, Content::Imported, std::less<>>;

// Document paths travel without this ending: `CheckFiles` cuts it off, `GetDocument` adds it to
// open the file, and `NewScope` adds it to the name that reports show.
constexpr std::string_view kJsonExtension = ".json";
// Once this many different lines are held, `Report` logs no new ones but still marks the load as
// failed.
constexpr size_t kMaxReports = 200;

/// The assets that were written out inside a scene object. Each load makes them anew, so each goes
/// at the first sweep after its object.
class InlineAssets {
 public:
  InlineAssets() {
    // The listener keeps `this` for good, so the object must stay where it is until the process
    // ends; it is used through `Immortal`.
    Scenes::OnFreeUnusedAssets().Add(ListenerOwner::Forever(), [this] { FreeOrphans(); });
  }

  void Add(Ref<Asset> asset, Ref<SceneObject> home) { entries.push_back({asset, home}); }

 private:
  struct Entry {
    Ref<Asset> asset;
    Ref<SceneObject> home;
  };

  void FreeOrphans() {
    // An empty `home` means that the scene object is gone. The asset has to be destroyed before
    // its entry is erased, since the entry is what leads to it here.
    std::erase_if(entries, [](const Entry& entry) {
      if (!entry.home) Destroy(entry.asset);
      return !entry.home;
    });
  }

  std::vector<Entry> entries;
};

// Null on either side gives false, so the main object that a library lacks, or a class that
// `ClassInfo::Find` does not know, adds nothing to a count.
bool IsOf(const Ref<Object>& object, const ClassInfo* info) {
  return object && info && object->GetClass().IsA(*info);
}

/// Adds what the cache holds: the templates, and the assets of the kinds that a check names.
void CountCached(Content::CheckedCounts& counts) {
  const ClassInfo* material = ClassInfo::Find("Material");
  const ClassInfo* sound = ClassInfo::Find("AudioClip");
  for (const auto& [path, imported] : Immortal<Cache>()) {
    // A model file counts once as a whole: its parts add nothing to the materials or sounds.
    if (path.ends_with(".gltf") || path.ends_with(".glb")) {
      ++counts.models;
      continue;
    }
    if (imported.main.As<SceneObject>()) ++counts.templates;
    std::vector<Ref<Object>> assets{imported.main};
    for (const auto& [name, part] : imported.parts) assets.push_back(part);
    for (const Ref<Object>& asset : assets) {
      counts.materials += IsOf(asset, material);
      counts.sounds += IsOf(asset, sound);
    }
  }
}

using ReferenceVisitor =
    FunctionRef<void(const Object& target, const FieldInfo& field, const std::string& path)>;

/// Whether a value of the type can lead to an object; a record held by pointer may be of a class
/// that adds references, so it always can.
bool CanHoldReferences(const ValueType& type) {
  // The answer depends on the type alone, so it is kept by the type's address, and the recursion
  // fills in nested types on the way.
  static std::unordered_map<const ValueType*, bool> known;
  if (const auto found = known.find(&type); found != known.end()) return found->second;
  bool can = false;
  switch (type.kind) {
    case ValueType::Kind::Reference:
    case ValueType::Kind::Shared:
      can = true;
      break;
    case ValueType::Kind::Record:
      for (const FieldInfo& field : type.getClass().GetFields())
        can = can || CanHoldReferences(*field.type);
      break;
    case ValueType::Kind::List:
    case ValueType::Kind::Optional:
      can = CanHoldReferences(*type.element);
      break;
    default:
      break;
  }
  known[&type] = can;
  return can;
}

void VisitReferences(RecordView record, const std::string& prefix, ReferenceVisitor visit);

// The type is tested first, so a long list of plain numbers costs one lookup instead of a walk.
// The path grows on the way down: the list "steps" gives "steps[2]" for its third element, the
// record there adds a dot, and its field makes it "steps[2].target".
void VisitReferences(const ValueType& type, const void* value, const FieldInfo& field,
                     const std::string& path, ReferenceVisitor visit) {
  if (!CanHoldReferences(type)) return;
  switch (type.kind) {
    case ValueType::Kind::Reference:
      // The walk stops at the target and does not enter its fields, so objects that refer to each
      // other cause no endless loop. Null references are passed over.
      if (const Object* target = static_cast<const RefBase*>(value)->GetObject()) {
        visit(*target, field, path);
      }
      return;
    case ValueType::Kind::Record:
    case ValueType::Kind::Shared:
      if (const RecordView record = RecordView::Of(type, value); record.address) {
        VisitReferences(record, path + ".", visit);
      }
      return;
    case ValueType::Kind::List:
    case ValueType::Kind::Optional:
      for (size_t i = 0; i < type.getCount(value); ++i) {
        VisitReferences(*type.element, type.getElement(value, i), field,
                        fmt::format("{}[{}]", path, i), visit);
      }
      return;
    default:
      return;
  }
}

/// Each object that the record's fields lead to, with the field that holds it and the path to it:
/// "animator", "steps[2].target".
void VisitReferences(RecordView record, const std::string& prefix, ReferenceVisitor visit) {
  for (const FieldInfo& field : record.info->GetFields()) {
    VisitReferences(*field.type, record.At(field.offset), field, prefix + std::string(field.name),
                    visit);
  }
}

}  // namespace

/// Reads the fields of one job, resolving references from where it stands.
class Loader::Reader final : public ValueReader {
 public:
  Reader(Loader& owner, const Job& reading)
      : ValueReader(UnknownMembers::Refuse, Numbers::Finite), loader(owner), job(reading) {}

  using ValueReader::ReadClass;

 private:
  // An asset written inside a scene object has an origin, so there "." goes on to `FollowPath` and
  // means that scene object.
  Ref<Object> Resolve(const std::string& reference) override {
    // Within an asset, "." is the asset.
    if (reference == "." && !job.origin) return job.object;
    return loader.Resolve(reference, *job.scope, job.origin);
  }

  // With an origin, a component class is attached to that scene object. Without one it falls
  // through to `BuildAsset`, which refuses classes that are not assets. An inline asset is named
  // after its class.
  Ref<Object> MakeInline(const ClassInfo& info, const Json& json) override {
    if (info.IsA(ClassOf<Component>()) && job.origin) {
      return loader.BuildComponent(info, json, *job.scope, *job.origin);
    }
    return loader.BuildAsset(info, json, std::string(info.GetName()), *job.scope, job.origin);
  }

  Loader& loader;
  const Job& job;
};

std::optional<std::vector<Ref<SceneObject>>> Loader::LoadScene(const std::string& path) {
  Loader loader;
  std::vector<Ref<SceneObject>> tops;
  if (!loader.Run(path, [&] { tops = loader.BuildScene(path); })) return std::nullopt;
  return tops;
}

Ref<Object> Loader::LoadObject(std::string_view path) {
  Loader loader;
  Ref<Object> object;
  return loader.Run(path, [&] { object = loader.Request(path); }) ? object : nullptr;
}

Content::CheckedCounts Loader::CheckFiles(const std::vector<std::string>& files) {
  Content::CheckedCounts counts;
  std::set<std::string> problems;
  for (std::string path : files) {
    const bool isJson = path.ends_with(kJsonExtension);
    if (!isJson && !FindImporter(path)) continue;
    if (isJson) path.resize(path.size() - kJsonExtension.size());

    Loader loader;
    // The set passes from loader to loader, so a problem in an asset that several files share is
    // logged once, and the limit on reports holds for the whole check.
    loader.problems = std::move(problems);
    std::vector<Ref<SceneObject>> tops;
    loader.Run(path, [&] {
      if (isJson && loader.GetDocument(path).Find("objects")) {
        tops = loader.BuildScene(path);
        ++counts.scenes;
      } else if (!Immortal<Cache>().contains(path)) {
        Immortal<Cache>()[path] = loader.BuildFile(path);
        loader.cachedPaths.push_back(path);
      }
    });
    // The scene's own objects go before the next file is built, while templates and assets stay in
    // the cache, where `CountCached` finds them afterwards.
    Kernel::DestroyTogether(std::vector<Ref<Object>>(tops.begin(), tops.end()));
    problems = std::move(loader.problems);
  }
  CountCached(counts);
  return counts;
}

// A failed `build` does not end the run: the fields of what was already built are still read, so
// one load reports as many problems as it can.
bool Loader::Run(std::string_view path, FunctionRef<void()> build) {
  try {
    build();
  } catch (const std::exception& error) {
    Report(path, "", error.what());
  }
  // Reading a field can queue more jobs. Adding at the end of a deque leaves the reference to its
  // front valid, and the job is removed after it has been read.
  for (; !jobs.empty(); jobs.pop_front()) ReadFields(jobs.front());
  // The hooks see objects only when everything before went well. They can report problems
  // themselves, hence the second test of `hasFailed` after them.
  if (!hasFailed) RunLoadedHooks();
  if (hasFailed) Undo();
  return !hasFailed;
}

Ref<Object> Loader::Request(std::string_view path) {
  // "rocks#wet" splits into the file "rocks" and the part "wet". Without a '#', `hash` is `npos`
  // and the file is the whole path.
  const size_t hash = path.find('#');
  const std::string file(path.substr(0, hash));
  Cache& cache = Immortal<Cache>();
  if (!cache.contains(file)) {
    // The right side of the assignment is evaluated first, so a file that fails to build leaves no
    // empty entry in the cache.
    cache[file] = BuildFile(file);
    // An importer is given nothing but the path, so what it makes is not in `made` and `Undo` does
    // not destroy it. Its cache entry therefore may outlive a failed load.
    if (!FindImporter(file)) cachedPaths.push_back(file);
  }

  const Content::Imported& loaded = cache[file];
  if (hash == path.npos) {
    if (!loaded.main) Fail("{} holds several assets: name one after a '#'", file);
    return loaded.main;
  }
  for (const auto& [name, part] : loaded.parts) {
    if (name == path.substr(hash + 1)) return part;
  }
  Fail("{} has nothing named {}", file, path.substr(hash + 1));
}

Content::Imported Loader::BuildFile(const std::string& path) {
  if (const auto import = FindImporter(path)) return import(path);

  const Json& document = GetDocument(path);
  if (document.Find("objects")) Fail("{} is a scene, which nothing can refer to", path);
  if (const Json* assets = document.Find("assets")) {
    Scope& scope = NewScope(path, false);
    Content::Imported library;
    for (const auto& [name, json] : assets->AsObject()) {
      // Caught for each asset, so that one bad entry does not hide the problems of the next; the
      // report still makes the whole load fail.
      try {
        const ClassInfo& info = Reader::ReadClass(json, nullptr);
        library.parts.emplace_back(name, BuildAsset(info, json, name, scope, nullptr));
      } catch (const Error& error) {
        Report(scope.file, name, error.what());
      }
    }
    return library;
  }
  if (document.Find("class")) {
    // "sounds/door" gives "door". Without a slash, `npos + 1` wraps round to 0 and the whole path
    // is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    const ClassInfo& info = Reader::ReadClass(document, nullptr);
    return {BuildAsset(info, document, name, NewScope(path, false), nullptr), {}};
  }
  return {IncludeTemplate(path, nullptr, 0), {}};
}

Ref<Object> Loader::BuildAsset(const ClassInfo& info, const Json& json, std::string name,
                               Scope& scope, Ref<SceneObject> origin) {
  if (!info.IsA(ClassOf<Asset>())) Fail("{} is not an asset class", info.GetName());
  const Ref<Asset> asset = info.CreateObject().As<Asset>();
  asset->SetName(std::move(name));
  // Noted as soon as it exists, so that `Undo` can destroy it whatever fails later. The fields
  // wait in `jobs`, since they may refer to things that are not built yet.
  made.emplace_back(asset, &scope);
  if (origin) Immortal<InlineAssets>().Add(asset, origin);
  jobs.push_back({asset, &json, &scope, origin});
  return asset;
}

std::vector<Ref<SceneObject>> Loader::BuildScene(const std::string& path) {
  const Json& document = GetDocument(path);
  const Json* objects = document.Find("objects");
  // The size is tested too, so a second "objects" member is refused like any other extra one.
  if (!objects || document.AsObject().size() != 1) Fail("a scene has \"objects\" and nothing else");
  Scope& scope = NewScope(path, false);
  for (const Json& json : objects->AsList()) {
    scope.tops.push_back(BuildObject(json, nullptr, scope, 0));
  }
  return scope.tops;
}

const Json& Loader::GetDocument(const std::string& path) {
  if (const auto found = documents.find(path); found != documents.end()) return found->second;
  const std::string file = path + std::string(kJsonExtension);
  const std::string text = Content::ReadFile(file);
  try {
    Json document = Json::Parse(text);
    // Called for its exception: later code can rely on the top of a document being an object.
    document.AsObject();
    // Jobs keep pointers into the document. A map does not move its elements, so they hold as long
    // as the loader does.
    return documents.emplace(path, std::move(document)).first->second;
  } catch (const Error& error) {
    Fail("{} is broken: {}", file, error.what());
  }
}

Loader::Scope& Loader::NewScope(const std::string& path, bool isTemplate) {
  // Each use of a file gets its own scope, so a template included twice does not find two objects
  // of one name. The deque keeps earlier scopes in place for the pointers to them.
  return scopes.emplace_back(Scope{path + std::string(kJsonExtension), isTemplate});
}

void Loader::ReadFields(const Job& job) {
  Reader reader(*this, job);
  for (const Json::Member& member : job.fields->AsObject()) {
    try {
      reader.ReadField(RecordView::Of(*job.object), member);
    } catch (const std::exception& error) {
      Report(job.scope->file, job.object->GetLabel(), error.what());
    }
  }
}

void Loader::RunLoadedHooks() {
  // Last made first: what an object refers to was made after it.
  for (auto entry = made.rbegin(); entry != made.rend(); ++entry) {
    const auto& [top, scope] = *entry;
    std::vector<Ref<Object>> objects{top};
    if (const auto tree = top.As<SceneObject>()) {
      const auto components = tree->FindAllInChildren<Component>(Search::IncludeInactive);
      objects.assign(components.begin(), components.end());
    }
    for (Ref<Object> object : objects) {
      if (object) CheckReferences(*object, *scope);
      try {
        object->WhenLoaded();
      } catch (const Content::Problems& found) {
        for (const std::string& line : found.GetLines())
          Report(scope->file, object->GetLabel(), line);
      } catch (const std::exception& error) {
        // The hook may have destroyed the object, so the label is read only if it is still there.
        Report(scope->file, object ? object->GetLabel() : "", error.what());
      }
    }
  }
}

void Loader::CheckReferences(const Object& object, const Scope& scope) {
  VisitReferences(RecordView::Of(object), "",
                  [&](const Object& target, const FieldInfo& field, const std::string& path) {
                    const std::string problem = CheckReference(target, field);
                    if (!problem.empty()) {
                      Report(scope.file, object.GetLabel(), fmt::format("{}: {}", path, problem));
                    }
                  });
}

void Loader::Undo() {
  // The cache forgets the paths before the objects go, so that no later request is handed a
  // destroyed one.
  for (const std::string& path : cachedPaths) Immortal<Cache>().erase(path);
  std::vector<Ref<Object>> objects;
  for (const auto& [object, scope] : made) objects.push_back(object);
  Kernel::DestroyTogether(objects);
}

void Loader::Report(std::string_view file, std::string_view object, std::string_view problem) {
  // Set before the tests below, so a repeated problem, or one past the limit, still fails the
  // load.
  hasFailed = true;
  std::string line = fmt::format("{}: {}{}{}", file, object, object.empty() ? "" : ": ", problem);
  if (problems.size() < kMaxReports && problems.insert(line).second) Log::Error("{}", line);
}

}  // namespace vp
