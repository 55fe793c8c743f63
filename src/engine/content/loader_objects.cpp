// Trees of scene objects, and the references between them.

#include <algorithm>

#include "engine/content/loader.h"
#include "engine/content/scene_reference.h"
#include "engine/content/value_reader.h"
#include "engine/scene/kernel.h"

namespace vp {
namespace {

// Templates multiply what a file spells out, so a small file could otherwise ask for any amount.
constexpr int kMaxDepth = 200;
// `objectCount` runs over the whole load. An object made from a JSON template counts twice, once
// for itself and once for the template's top object; copies of imported models add nothing for
// what they contain.
constexpr int kMaxObjects = 300'000;

/// Ends the whole load, where other errors cost only the member that they are in.
class LimitError : public std::length_error {
 public:
  using std::length_error::length_error;
};

template <class T>
T ReadFinite(const Json& json) {
  T value;
  ReadJson(json, value);
  // JSON text such as "Infinity" reads as a number, so the parts have to be tested after reading.
  if (!value.IsFinite()) json.FailExpecting("finite numbers");
  return value;
}

int ReadLayer(const Json& json) {
  // A name and a number end up as the same index, so the one range test below serves both.
  const int64_t layer = json.IsText() ? Layers::FromName(json.AsText()) : json.AsInteger();
  if (layer < 0 || layer >= Layers::kCount) json.FailExpecting("a layer of project.json");
  return static_cast<int>(layer);
}

std::string ReadTemplatePath(const Json& json) {
  if (!json.AsText().starts_with('@')) json.FailExpecting("a path that starts with '@'");
  // "@props/door" becomes "props/door", the form that `Request` and `GetDocument` take.
  return json.AsText().substr(1);
}

}  // namespace

SceneObject& Loader::BuildObject(const Json& json, Transform* parent, Scope& scope, int depth) {
  if (depth > kMaxDepth) throw LimitError(fmt::format("objects nest over {} deep", kMaxDepth));
  if (++objectCount > kMaxObjects) throw LimitError(fmt::format("over {} objects", kMaxObjects));

  // The name comes first, since every error line has it.
  const Json* name = json.AsObject().empty() ? nullptr : json.Find("name");
  Ref<SceneObject> object;
  // A template that cannot be included is reported here and replaced by an empty object below, so
  // the other members and the children are still checked. A `LimitError` is not caught and ends
  // the build.
  if (const Json* source = json.Find("template")) {
    try {
      object = IncludeTemplate(ReadTemplatePath(*source), parent, depth + 1);
    } catch (const Error& error) {
      Report(scope.file, name && name->IsText() ? name->AsText() : "",
             FieldError("template", error).what());
    }
  }
  if (!object) {
    object = Kernel::NewObject("Object", parent);
    // Children go with their parent, so only an object without one is listed. One that came from a
    // template was listed while the template was built.
    if (!parent) made.emplace_back(object, &scope);
  }
  if (name && name->IsText()) object->SetName(name->AsText());
  // Indexed after naming, so a templated object is found under the name that this file gives it.
  // The template's own scope keeps it under the name used there.
  scope.written[object->GetName()].push_back(object);
  ApplyMembers(json, *object, scope, depth);
  return *object;
}

SceneObject& Loader::IncludeTemplate(const std::string& path, Transform* parent, int depth) {
  Scope& scope = NewScope(path, true);
  if (FindImporter(path)) {
    const Ref<SceneObject> model = Request(path).As<SceneObject>();
    if (!model) Fail("{} holds no objects", path);
    // The model in the cache is shared by its users, so the scene gets a copy and the original
    // stays as it was imported.
    SceneObject& copy = Kernel::CopyTree(*model, parent);
    if (!parent) made.emplace_back(copy, &scope);
    return copy;
  }

  // The chain holds the templates that are being built at this moment. If A includes B and B
  // includes A, the second A is found here; including A twice side by side is fine, since the
  // first has been popped by then.
  if (std::ranges::count(includeChain, path) > 0) Fail("{} includes itself", scope.file);
  const Json& document = GetDocument(path);
  includeChain.push_back(path);
  SceneObject& top = BuildObject(document, parent, scope, depth);
  includeChain.pop_back();
  // Set after the build, which is early enough: references are resolved when the jobs run.
  scope.tops.push_back(top);
  return top;
}

void Loader::ApplyMembers(const Json& json, SceneObject& object, Scope& scope, int depth) {
  for (const Json::Member& member : json.AsObject()) {
    try {
      ApplyMember(member, object, scope, depth);
    } catch (const Error& error) {
      Report(scope.file, object.GetPath(), FieldError(member.name, error).what());
    }
  }
}

// Members apply in the order of the file. "overrides" therefore finds children that came with the
// template, or from a "children" member that stands before it.
void Loader::ApplyMember(const Json::Member& member, SceneObject& object, Scope& scope, int depth) {
  const auto& [key, value] = member;
  Transform& transform = *object.GetTransform();
  if (key == "name") {
    object.SetName(value.AsText());
  } else if (key == "position") {
    transform.SetLocalPosition(ReadFinite<Vec3>(value));
  } else if (key == "rotation") {
    transform.SetLocalRotation(ReadFinite<Quat>(value));
  } else if (key == "scale") {
    transform.SetLocalScale(ReadFinite<Vec3>(value));
  } else if (key == "layer") {
    object.SetLayer(ReadLayer(value));
  } else if (key == "tag") {
    object.SetTag(value.AsText());
  } else if (key == "active") {
    object.SetActive(value.AsBool());
  } else if (key == "static") {
    object.SetStatic(value.AsBool());
  } else if (key == "components") {
    for (const Json::Member& entry : value.AsObject()) ApplyComponent(entry, object, scope);
  } else if (key == "children") {
    for (const Json& child : value.AsList()) BuildObject(child, &transform, scope, depth + 1);
  } else if (key == "overrides") {
    for (const auto& [path, patch] : value.AsObject()) {
      const Ref<Transform> below = transform.FindChild(path);
      if (!below) Fail("there is no object {} below it", path);
      // The patch is read in this file's scope, so names in it mean what they mean here and not
      // what they mean inside the template.
      ApplyMembers(patch, *below->GetSceneObject(), scope, depth + 1);
    }
  } else if (key != "template") {
    Fail("an object has no such member");
  }
}

void Loader::ApplyComponent(const Json::Member& entry, SceneObject& object, Scope& scope) {
  try {
    const ComponentKey key(entry.name);
    // `ReadFields` opens the object outside its `try`, so a value of another kind has to be
    // refused here.
    entry.value.AsObject();
    if (key.info == &ClassOf<Transform>()) Fail("use \"position\", \"rotation\" and \"scale\"");
    // One that came with the template is overridden, field by field.
    for (Ref<Component> component : object.GetComponents()) {
      // Both the exact class and the label must match; a component of a derived class is left
      // alone and a new one is added.
      if (&component->GetClass() == key.info && Kernel::GetContentLabel(*component) == key.label) {
        // The template's own job is already in the queue and runs first, so the values given here
        // overwrite those of the template, and fields not named keep theirs.
        return jobs.push_back({component, &entry.value, &scope, object});
      }
    }
    const Ref<Object> component = BuildComponent(*key.info, entry.value, scope, object);
    Kernel::SetContentLabel(*component.As<Component>(), key.label);
  } catch (const Error& error) {
    Report(scope.file, object.GetPath(), FieldError(entry.name, error).what());
  }
}

Ref<Object> Loader::BuildComponent(const ClassInfo& info, const Json& json, Scope& scope,
                                   SceneObject& object) {
  const Ref<Component> component = info.CreateObject().As<Component>();
  // Attached before its fields are read, so references from elsewhere can find it. It needs no
  // entry in `made`, as it belongs to the object.
  Kernel::Attach(object, *component);
  jobs.push_back({component, &json, &scope, object});
  return component;
}

Ref<Object> Loader::Resolve(std::string_view reference, Scope& scope, Ref<SceneObject> origin) {
  // "#Door/Hinge:Motor" splits into the path "#Door/Hinge" and the selector "Motor". In ":Motor"
  // the path is empty, which `FollowPath` answers with the origin itself.
  const size_t colon = reference.find(':');
  const std::string_view path = reference.substr(0, colon);
  const Ref<Object> object = path.starts_with('@') ? Request(path.substr(1))
                                                   : Ref<Object>(FollowPath(path, scope, origin));
  if (!object) Fail("\"{}\" leads to no object", reference);
  if (colon == reference.npos) return object;
  if (!object.As<SceneObject>()) Fail("{} has no components", object->GetLabel());
  return FindComponentBySelector(*object.As<SceneObject>(), reference.substr(colon + 1));
}

Ref<SceneObject> Loader::FindNamed(const std::string& name, Scope& scope) {
  // The wider index is built on the first name that the file does not spell out, and then kept.
  if (!scope.written.contains(name) && scope.included.empty()) {
    for (Ref<SceneObject> top : scope.tops) {
      Kernel::Visit(*top, Search::IncludeInactive, [&](SceneObject& object) {
        scope.included[object.GetName()].push_back(object);
        return false;
      });
    }
  }
  // A name that the file spells out hides the same name inside its templates, so a change to a
  // template cannot make such a reference ambiguous.
  const Scope::Index& index = scope.written.contains(name) ? scope.written : scope.included;
  const auto found = index.find(name);
  if (found == index.end()) return nullptr;
  if (found->second.size() > 1) Fail("{} objects are named {}", found->second.size(), name);
  return found->second.front();
}

Ref<SceneObject> Loader::FollowPath(std::string_view path, Scope& scope, Ref<SceneObject> origin) {
  const auto takeStep = [&path] {
    const std::string_view step = path.substr(0, path.find('/'));
    // "a/b" yields "a" and leaves "b". The last step has no slash after it, so the length to
    // remove is capped at what is left.
    path.remove_prefix(std::min(step.size() + 1, path.size()));
    return step;
  };

  Ref<SceneObject> object = origin;
  if (path.starts_with('#')) {
    object = FindNamed(std::string(takeStep().substr(1)), scope);
  } else if (path.starts_with('/')) {
    path.remove_prefix(1);
    // In a template, "/" is its one top object whatever its name, so "/Hinge" is a child of it. In
    // a scene the first step names the top object: "/Door/Hinge".
    const std::string_view name = scope.isTemplate ? "" : takeStep();
    const auto top = std::ranges::find_if(scope.tops, [&](Ref<SceneObject> candidate) {
      return scope.isTemplate || candidate->GetName() == name;
    });
    object = top == scope.tops.end() ? nullptr : *top;
  }

  // A step that leads nowhere, such as ".." above the top, makes `object` null and ends the loop.
  // So does a relative path without an origin, and `Resolve` then reports the reference.
  while (object && !path.empty()) {
    const std::string_view step = takeStep();
    if (step == ".") continue;
    const Transform& transform = *object->GetTransform();
    const Ref<Transform> next = step == ".." ? transform.GetParent() : transform.FindChild(step);
    object = next ? next->GetSceneObject() : nullptr;
  }
  return object;
}

}  // namespace vp
