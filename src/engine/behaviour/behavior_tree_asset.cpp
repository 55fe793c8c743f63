/*
 * Checks a behaviour tree when it is loaded and flattens its nested JSON into a plan. The checker
 * walks the tree from the root, adds an entry per recognised task, tries out the task's fields and
 * sets its references aside with the index of their task. Problems are gathered along the way and
 * thrown together at the end, so an author sees them all at once. `ReadValue` turns the JSON of a
 * variable into a value of its kind; the checker calls it with no scene object, just to see
 * whether it fails.
 */
#include "engine/behaviour/behavior_tree_asset.h"

#include <set>

#include "engine/behaviour/internal/task_fields.h"
#include "engine/content/content.h"
#include "engine/content/describe.h"
#include "engine/content/scene_reference.h"
#include "engine/content/value_reader.h"

namespace vp {

VP_DESCRIBE(BehaviorTreeAsset::VariableDeclaration) { VP_FIELDS(name, kind, value); }

VP_DESCRIBE(BehaviorTreeAsset, Asset) { VP_FIELDS(variables, root); }

/// Goes through the whole tree and finds every problem in it.
class BehaviorTreeAsset::Checker {
 public:
  explicit Checker(BehaviorTreeAsset& checked) : asset(checked) {}

  void Run() {
    // Emptied first, so that a repeated run does not add to the results of the last one.
    asset.plan.clear();
    asset.sceneReferences.clear();
    CheckVariables();
    if (asset.root.IsNull()) {
      problems.push_back("the tree has no \"root\" task");
    } else {
      // The root has no parent, which -1 marks.
      Visit(asset.root, -1, "root");
    }
    // Thrown only after the whole walk, so the plan may by then hold entries of a faulty tree.
    if (!problems.empty()) throw Content::Problems(std::move(problems));
  }

 private:
  /// Reads the plain fields, and leaves references to the trees.
  class FieldReader final : public ValueReader {
   public:
    FieldReader() : ValueReader(UnknownMembers::Refuse, Numbers::Finite) {}
  };

  void CheckVariables() {
    std::set<std::string, std::less<>> names;
    for (const VariableDeclaration& variable : asset.variables) {
      if (variable.name.empty()) problems.push_back("a variable has no name");
      if (!names.insert(variable.name).second) {
        problems.push_back(fmt::format("variable \"{}\" is declared twice", variable.name));
      }
      try {
        // The value is dropped; only the error matters. With a null origin, a reference has to
        // start with '@', since there is no scene to search.
        ReadValue(variable.kind, variable.value, nullptr);
      } catch (const Error& error) {
        problems.push_back(fmt::format("variable \"{}\": {}", variable.name, error.what()));
      }
    }
  }

  // Adds a task before its children, so a parent's index is always lower than theirs. A root with
  // children A and B, where A has a child C, gives the order root, A, C, B with the parents -1, 0,
  // 1, 0. A node without a known task class is reported and its whole subtree skipped.
  void Visit(const Json& json, int parent, const std::string& place) {
    const Json* className = json.IsObject() ? json.Find("class") : nullptr;
    if (!className || !className->IsText()) {
      problems.push_back(fmt::format("{}: a task is an object with a \"class\"", place));
      return;
    }
    const ClassInfo* info = ClassInfo::Find(className->AsText());
    if (!info || !info->IsA(ClassOf<BehaviorTreeTask>())) {
      problems.push_back(fmt::format("{}: there is no task class {}", place, className->AsText()));
      return;
    }
    const Json* name = json.Find("name");
    // Problems are reported under the task's own name or, without one, under its path and class,
    // as in "root/children[1] Wait".
    const std::string label = name && name->IsText() && !name->AsText().empty()
                                  ? name->AsText()
                                  : fmt::format("{} {}", place, info->GetName());
    const int index = static_cast<int>(asset.plan.size());
    // The entry points into the asset's own JSON, which must stay unchanged while the plan is in
    // use.
    asset.plan.push_back({info, &json, parent, label});

    CheckFields(*info, json, index, label);
    const std::vector<Json> none;
    const Json* children = json.Find("children");
    if (children && !children->IsList()) {
      problems.push_back(fmt::format("{}: \"children\" is a list of tasks", label));
      // A malformed list then counts as no children, so the walk can go on.
      children = nullptr;
    }
    const std::vector<Json>& list = children ? children->AsList() : none;
    // Runs for an empty list too, which is how a decorator without "children" is caught.
    CheckChildCount(*info, list.size(), label);
    for (size_t i = 0; i < list.size(); ++i) {
      Visit(list[i], index, fmt::format("{}/children[{}]", place, i));
    }
  }

  // Makes a trial task and reads the plain fields into it, only to bring out their errors; the
  // task is dropped at the end. If the class cannot be made, its fields go unchecked.
  void CheckFields(const ClassInfo& info, const Json& json, int index, const std::string& label) {
    void* record = nullptr;
    std::shared_ptr<BehaviorTreeTask> task;
    try {
      task = detail::NewTask(info, &record);
    } catch (const Error& error) {
      problems.push_back(fmt::format("{}: {}", label, error.what()));
      return;
    }
    FieldReader reader;
    for (const Json::Member& member : json.AsObject()) {
      // These two describe the tree's structure and are handled by `Visit`.
      if (member.name == "class" || member.name == "children") continue;
      const FieldInfo* field = info.FindField(member.name);
      if (!field) {
        problems.push_back(
            fmt::format("{}: {}: {} has no such field", label, member.name, info.GetName()));
      } else if (detail::HoldsReferences(*field)) {
        CheckReferences(index, member, label);
      } else {
        // Caught field by field, so that one bad value does not hide the next.
        try {
          reader.ReadField(RecordView{&info, record}, member);
        } catch (const Error& error) {
          problems.push_back(fmt::format("{}: {}", label, error.what()));
        }
      }
    }
    // Must follow the loop above: a shared field has its binding name only once it has been read.
    // An empty name means that the field is bound to no variable.
    detail::ForEachSharedField(info, record, [&](const FieldInfo& field, SharedVariable& shared) {
      const std::string& bound = shared.GetBindingName();
      if (bound.empty()) return;
      const VariableDeclaration* variable = asset.FindVariable(bound);
      if (!variable) {
        problems.push_back(
            fmt::format("{}: {}: the tree has no variable \"{}\"", label, field.name, bound));
      } else if (!shared.Fits(variable->kind)) {
        problems.push_back(fmt::format("{}: {}: variable \"{}\" holds {}, which this field cannot",
                                       label, field.name, bound, EnumName(variable->kind)));
      }
    });
  }

  // Treats a single reference as a list of one. A null is accepted and adds nothing: ["a", null,
  // "b"] records two references. The record is kept even when it ends up empty.
  void CheckReferences(int index, const Json::Member& member, const std::string& label) {
    SceneReference found{index, member.name, {}};
    const bool isList = member.value.IsList();
    for (const Json& element :
         isList ? std::span(member.value.AsList()) : std::span(&member.value, 1)) {
      if (element.IsText()) {
        found.references.push_back(element.AsText());
      } else if (!element.IsNull()) {
        problems.push_back(fmt::format("{}: {}: expected a reference, found {}", label, member.name,
                                       element.ToText()));
      }
    }
    asset.sceneReferences.push_back(std::move(found));
  }

  void CheckChildCount(const ClassInfo& info, size_t count, const std::string& label) {
    // Tested before the parent class, so that a task which is both is held to exactly one child.
    if (info.IsA(ClassOf<BehaviorTreeDecorator>())) {
      if (count != 1) {
        problems.push_back(
            fmt::format("{}: a decorator has exactly one child, not {}", label, count));
      }
    } else if (info.IsA(ClassOf<BehaviorTreeParentTask>())) {
      if (count == 0) problems.push_back(fmt::format("{}: a composite needs children", label));
    } else if (count > 0) {
      problems.push_back(
          fmt::format("{}: {} is a leaf and has no children", label, info.GetName()));
    }
  }

  BehaviorTreeAsset& asset;
  std::vector<std::string> problems;
};

// The result points into `variables` and is valid only until that list changes; null means there
// is no such name.
const BehaviorTreeAsset::VariableDeclaration* BehaviorTreeAsset::FindVariable(
    std::string_view variableName) const {
  for (const VariableDeclaration& variable : variables) {
    if (variable.name == variableName) return &variable;
  }
  return nullptr;
}

BehaviorTreeValue BehaviorTreeAsset::ReadValue(BehaviorTreeVariable::Kind kind, const Json& json,
                                               const SceneObject* origin) {
  using Kind = BehaviorTreeVariable::Kind;
  // The argument sets the type to read, as well as the value that the reading starts from.
  const auto readAs = [&json]<class T>(T value) -> BehaviorTreeValue {
    ReadJson(json, value);
    return value;
  };
  const auto readFinite = [&json]<class T>(T value) -> BehaviorTreeValue {
    ReadJson(json, value);
    if constexpr (std::is_same_v<T, float>) {
      if (!std::isfinite(value)) json.FailExpecting("a finite number");
    } else {
      if (!value.IsFinite()) json.FailExpecting("finite numbers");
    }
    return value;
  };
  const auto follow = [&]() -> Ref<Object> {
    const std::string& text = json.AsText();
    // With an origin, the text is resolved from that scene object. Without one, only content can
    // be named: the '@' is cut off and the rest is loaded.
    if (origin) return FollowReference(*origin, text);
    if (!text.starts_with('@')) Fail("\"{}\": only a tree component may name scene objects", text);
    const Ref<Object> loaded = Content::LoadObject(text.substr(1));
    if (!loaded) Fail("\"{}\" does not load", text);
    return loaded;
  };
  // A null is valid for every kind and gives that kind's default, so a declaration need not state
  // a value.
  if (json.IsNull()) return BehaviorTreeVariable::DefaultOf(kind);
  switch (kind) {
    case Kind::Bool:
      return readAs(false);
    case Kind::Int:
      return readAs(0);
    case Kind::Float:
      return readFinite(0.0f);
    case Kind::Vector3:
      return readFinite(Vec3());
    // The JSON decides the type, and whole numbers must be tested before numbers in general: 3
    // becomes an int, 3.5 a float, a list a vector, and what is left is followed as a reference.
    case Kind::Untyped:
      if (json.IsBool()) return json.AsBool();
      if (json.IsInteger()) return static_cast<int>(json.AsInteger());
      if (json.IsNumber()) return readFinite(0.0f);
      if (json.IsList()) return readFinite(Vec3());
      return follow();
    case Kind::Transform:
    case Kind::SceneObject:
    case Kind::Object: {
      Ref<Object> object = follow();
      if (kind == Kind::Transform) {
        // A scene object or one of its components may stand for the transform.
        if (const auto sceneObject = object.As<SceneObject>()) object = sceneObject->GetTransform();
        if (const auto component = object.As<Component>()) object = component->GetTransform();
        if (!object.As<Transform>()) Fail("\"{}\" leads to no transform", json.AsText());
      } else if (kind == Kind::SceneObject) {
        // Likewise, a component stands for the scene object that it belongs to.
        if (const auto component = object.As<Component>()) object = component->GetSceneObject();
        if (!object.As<SceneObject>()) Fail("\"{}\" leads to no scene object", json.AsText());
      }
      return object;
    }
  }
  // Reached only by a kind that has no case above.
  return {};
}

void BehaviorTreeAsset::WhenLoaded() { Checker(*this).Run(); }

}  // namespace vp
