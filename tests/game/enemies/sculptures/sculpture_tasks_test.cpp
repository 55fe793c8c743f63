#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "game/enemies/sculptures/kinds/physics_fetch.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;
using SculptureTasksTest = GameTest;

TEST_F(SculptureTasksTest, GoingToAPointFailsAtOnce) {
  Content::AddMemoryFile("trees/go_to_point.json", R"({"class": "BehaviorTreeAsset",
      "variables": [{"name": "Goal", "kind": "Vector3", "value": [1, 2, 3]}],
      "root": {"class": "NPCGoToTarget", "target": {"var": "Goal"}}})");
  BootWith(R"({"name": "Goer", "position": [90, 0, 90], "components": {"NPCBase": {"body": "."},
      "BehaviorTreeComponent": {"asset": "@trees/go_to_point"}}})");
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Goer");
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Failure);
}

TEST_F(SculptureTasksTest, APreparationLastsItsTimeOnceAndAnAbortGivesTheFetchItsReachBack) {
  Content::AddMemoryFile("trees/prep.json", R"({"class": "BehaviorTreeAsset",
      "variables": [{"name": "Stop", "kind": "Bool"}, {"name": "Preps", "kind": "Int"}],
      "root": {"class": "Repeater", "repeatForever": true, "children": [
        {"class": "Sequence", "abort": "Self", "children": [
          {"class": "CompareBool", "variable": {"var": "Stop"}, "value": false},
          {"class": "BTSculpturePrepAttack", "physicsFetch": "Dog fetch:PhysicsFetch"},
          {"class": "SetInt", "variable": {"var": "Preps"}, "value": 1, "add": true}]}]}})");
  BootWith(R"({"name": "Dog", "position": [90, 0, 90], "components": {"NPCBase": {"body": "."},
      "BehaviorTreeComponent": {"asset": "@trees/prep", "startWhenEnabled": false}},
      "children": [{"name": "Dog fetch", "components": {"PhysicsFetch": {}}}]})");
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Dog");
  const Ref<PhysicsFetch> fetch = Find<PhysicsFetch>("Dog fetch");
  tree->EnableBehavior();
  RunSeconds(1.0f);
  EXPECT_EQ(fetch->closeEnough, 20.0f);
  ASSERT_TRUE(tree->SetVariableValue("Stop", true));
  RunFrames(2);
  EXPECT_EQ(fetch->closeEnough, 5.0f) << "given back when the run was cut short";
  ASSERT_TRUE(tree->SetVariableValue("Stop", false));
  RunSeconds(1.9f);
  EXPECT_EQ(tree->GetVariable("Preps")->Get<int>(), 0) << "three seconds over both runs";
  RunSeconds(0.2f);
  const int preps = tree->GetVariable("Preps")->Get<int>();
  EXPECT_GE(preps, 1);
  RunFrames(4);
  EXPECT_GE(tree->GetVariable("Preps")->Get<int>(), preps + 2) << "later runs succeed at once";
  EXPECT_EQ(fetch->closeEnough, 5.0f);
}

}  // namespace
}  // namespace vp
