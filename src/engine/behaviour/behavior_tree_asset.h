#pragma once

#include "engine/behaviour/behavior_tree_variable.h"
#include "engine/content/json.h"
#include "engine/scene/asset.h"

namespace vp {

struct FieldInfo;

/// A behaviour tree as content: its shared variables and its tasks. It is checked whole as it
/// loads; a tree component makes new tasks from it at each assignment.
class BehaviorTreeAsset final : public Asset {
 public:
  /// A variable that the tree declares, with its first value.
  struct VariableDeclaration {
    std::string name;
    BehaviorTreeVariable::Kind kind = BehaviorTreeVariable::Kind::Untyped;
    Json value;
  };

  /// One task, in the order of the asset: the root, then each child after its parent.
  struct TaskPlan {
    const ClassInfo* info;
    const Json* fields;  // within `root`
    int parent;          // -1 for the root
    std::string label;   // its name, or its class and place
  };

  /// A field of a task that names scene things, which each tree finds from its own object.
  struct SceneReference {
    int task;
    std::string field;
    std::vector<std::string> references;
  };

  const std::vector<VariableDeclaration>& GetVariables() const { return variables; }
  const std::vector<TaskPlan>& GetPlan() const { return plan; }
  const std::vector<SceneReference>& GetSceneReferences() const { return sceneReferences; }
  /// Null when it declares no such variable.
  const VariableDeclaration* FindVariable(std::string_view variableName) const;

  /// Reads a declared variable's value from content for a variable of that kind: a constant, or a
  /// reference followed from `origin`, which only objects may be. Throws what is wrong.
  static BehaviorTreeValue ReadValue(BehaviorTreeVariable::Kind kind, const Json& json,
                                     const SceneObject* origin);

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(BehaviorTreeAsset);
  class Checker;

  std::vector<VariableDeclaration> variables;
  Json root;

  // Derived as it loads.
  std::vector<TaskPlan> plan;
  std::vector<SceneReference> sceneReferences;
};

}  // namespace vp
