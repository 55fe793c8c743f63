/*
 * Checks what happens between the JSON of a behaviour tree and a running tree. Broken assets must
 * fail to load with an error that names the file, the task and the field. References inside a good
 * asset are resolved later, from the object that runs the tree, so one asset can point at
 * different objects. Both tests put their trees into memory files through AddTree.
 */
#include "engine/content/content.h"
#include "tree_probe.h"

namespace vp {
namespace {

TEST_F(BehaviourTest, ABrokenTreeNamesFileTaskAndFieldAndDoesNotLoad) {
  struct Case {
    const char* root;
    const char* variables;
    const char* problem;
  };
  // The problem text starts with the place: the task's path and class, or its name alone when it
  // has one, as with Hunt. Children count from 0, so children[2] is the third. Texts that break
  // off at "expected" match as part of the logged line.
  const Case cases[] = {
      {R"({"class": "Nope"})", "[]", "root: there is no task class Nope"},
      {R"({"class": "Transform"})", "[]", "root: there is no task class Transform"},
      {R"({"class": "Wait", "bogus": 1})", "[]", "root Wait: bogus: Wait has no such field"},
      {R"({"class": "Wait", "waitTime": true})", "[]", "root Wait: waitTime: expected"},
      {R"({"class": "Wait", "waitTime": {"var": "T"}})", "[]",
       "root Wait: waitTime: the tree has no variable \"T\""},
      {R"({"class": "Wait", "waitTime": {"var": "T"}})", R"([{"name": "T", "kind": "Bool"}])",
       "root Wait: waitTime: variable \"T\" holds Bool, which this field cannot"},
      {R"({"class": "Idle"})",
       R"([{"name": "T", "kind": "Float"}, {"name": "T", "kind": "Float"}])",
       "variable \"T\" is declared twice"},
      {R"({"class": "Idle"})", R"([{"name": "T", "kind": "Int", "value": "x"}])",
       "variable \"T\": expected"},
      {R"({"class": "Idle"})", R"([{"name": "T", "kind": "Float", "value": "NaN"}])",
       "variable \"T\": expected a finite number"},
      {R"({"class": "Wait", "waitTime": "Infinity"})", "[]",
       "root Wait: waitTime: expected a finite number"},
      {R"({"class": "Inverter", "children": []})", "[]",
       "root Inverter: a decorator has exactly one child, not 0"},
      {R"({"class": "Sequence"})", "[]", "root Sequence: a composite needs children"},
      {R"({"class": "Idle", "children": [{"class": "Idle"}]})", "[]",
       "root Idle: Idle is a leaf and has no children"},
      {R"({"class": "Selector", "name": "Hunt", "children": [{"class": "Idle"},
          {"class": "Inverter", "children": [{"class": "Idle"}]},
          {"class": "Wait", "waitTime": "long"}]})",
       "[]", "root/children[2] Wait: waitTime: expected"},
      {R"({"class": "Selector", "name": "Hunt", "abort": "Sideways", "children": [{"class": "Idle"}]})",
       "[]", "Hunt: abort: expected a member of BehaviorTreeAbort"},
  };
  int number = 0;
  for (const Case& test : cases) {
    // The number gives each case a file of its own, broken1 for the first, and that name appears
    // twice in the expected line.
    const std::string name = fmt::format("broken{}", ++number);
    AddTree(name, test.root, test.variables);
    ExpectError(fmt::format("trees/{}.json: {} (BehaviorTreeAsset): {}", name, name, test.problem));
    EXPECT_FALSE(Content::Load<BehaviorTreeAsset>("trees/" + name)) << test.root;
  }
}

TEST_F(BehaviourTest, AReferenceIsFollowedFromEachObjectThatRunsTheTree) {
  // The mark sits in the shared asset, while Goal gets its value from the component. Both use a
  // path relative to the object that runs the tree.
  AddTree("marks", R"({"class": "ProbeAction", "tag": "M", "mark": "../Post"})",
          R"([{"name": "Goal", "kind": "Transform"}])");
  const std::string first = R"({"name": "Yard", "children": [{"name": "Post"}, {"name": "Enemy",
      "components": {"BehaviorTreeComponent": {"asset": "@trees/marks",
      "variables": {"Goal": "../Post"}}}}]})";
  LoadObjects(first);
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Yard/Enemy");
  // From Yard/Enemy, "../Post" is Yard/Post. Goal is of kind Transform, so the path to an object
  // yields that object's Transform.
  EXPECT_EQ(tree->GetVariable("Goal")->Get<Ref<Transform>>(), Find("Yard/Post")->GetTransform());

  // Lonely has no sibling, so the asset's own mark and the component's Goal both lead nowhere.
  // Both are reported before the load throws.
  ExpectError("tree marks: root ProbeAction: mark: \"../Post\" leads to no object");
  ExpectError("variables: Goal: \"../Gone\" leads to no object");
  EXPECT_THROW(LoadObjects(R"({"name": "Lonely", "components": {"BehaviorTreeComponent": {
      "asset": "@trees/marks", "variables": {"Goal": "../Gone"}}}})"),
               std::exception);
}

}  // namespace
}  // namespace vp
