/*
 * Runs sculpture behaviour tree tasks inside small trees registered as in-memory assets, which the
 * booted scenes then name with an "@" path. The tests read the outcome from the tree's status,
 * from integer variables that a SetInt step raises after the task succeeds, and from the component
 * the task works on. The asset has to be added before BootWith, since the scene refers to it. The
 * repeating trees show what one run of a task leaves behind for the next.
 */
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "game/enemies/sculptures/body/npc_base.h"
#include "game/enemies/sculptures/kinds/physics_fetch.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;
using SculptureTasksTest = GameTest;

// The goal is a Vector3 variable instead of an Object. The status is read straight after boot,
// without the test running a frame of its own.
TEST_F(SculptureTasksTest, GoingToAPointFailsAtOnce) {
  Content::AddMemoryFile("trees/go_to_point.json", R"({"class": "BehaviorTreeAsset",
      "variables": [{"name": "Goal", "kind": "Vector3", "value": [1, 2, 3]}],
      "root": {"class": "NPCGoToTarget", "target": {"var": "Goal"}}})");
  BootWith(R"({"name": "Goer", "position": [90, 0, 90], "components": {"NPCBase": {"body": "."},
      "BehaviorTreeComponent": {"asset": "@trees/go_to_point"}}})");
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Goer");
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Failure);
}

// A run that timed out leaves its move going; the next run's move ends it, and that answer must not
// count for the new run.
TEST_F(SculptureTasksTest, AGoToRunCountsOnlyTheAnswerToItsOwnMove) {
  // SetInt comes after the move in a Sequence, so Arrivals goes up only when a go-to run succeeds.
  // A run that times out after its attackTime of 1 second leaves the count alone, and the Repeater
  // starts another.
  Content::AddMemoryFile("trees/go_to_far.json", R"({"class": "BehaviorTreeAsset",
      "variables": [{"name": "Goal", "kind": "Object"}, {"name": "Arrivals", "kind": "Int"}],
      "root": {"class": "Repeater", "repeatForever": true, "children": [
        {"class": "Sequence", "children": [
          {"class": "NPCGoToTarget", "target": {"var": "Goal"}, "attackTime": 1,
           "distanceFromTarget": [0, 1]},
          {"class": "SetInt", "variable": {"var": "Arrivals"}, "value": 1, "add": true}]}]}})");
  // The slab's top lies at height 0 and reaches 10 m each way, so both corners at 8 m are on it.
  // The way between them is about 22.6 m, which takes some 113 seconds at 0.2 m/s, so no real
  // arrival can happen during the test.
  BootWith(R"({"name": "Go court", "position": [90, 0, 90], "children": [
      {"name": "Go paving", "components": {"NavSurface": {}}, "children": [
        {"name": "Go slab", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
         "components": {"BoxCollider": {"size": [20, 1, 20]}}}]},
      {"name": "Far goal", "position": [8, 0, 8]},
      {"name": "Slow goer", "position": [-8, 0, -8], "components": {
        "NavAgent": {"radius": 0.4, "height": 2, "speed": 0.2, "stoppingDistance": 0.2},
        "NpcLocomotion": {"agent": ".", "meshPivot": "Pivot"},
        "NPCBase": {"body": ".", "_moveWithNav": true, "_navigator": "."},
        "BehaviorTreeComponent": {"asset": "@trees/go_to_far", "variables": {"Goal": "../Far goal"}}},
       "children": [{"name": "Pivot"}]}]})");
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Go court/Slow goer");
  const Ref<NPCBase> npc = Find<NPCBase>("Go court/Slow goer");
  RunSeconds(0.5f);
  ASSERT_TRUE(npc->GetNavigator()->HasTask()) << "on its way";
  RunSeconds(2.2f);  // two runs timed out, each ending the one before's move
  // A count above 0 would mean that a new run took the end of the previous run's move for its own
  // arrival.
  EXPECT_EQ(tree->GetVariable("Arrivals")->Get<int>(), 0);
  EXPECT_TRUE(npc->GetNavigator()->HasTask()) << "the latest run's move goes on";
}

TEST_F(SculptureTasksTest, APreparationLastsItsTimeOnceAndAnAbortGivesTheFetchItsReachBack) {
  // With abort set to Self, the Sequence checks Stop again while the preparation is still running,
  // which lets the test cut a run short by changing the variable. Preps counts the preparations
  // that finished.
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
  // The tree does not start by itself, so the preparation's time begins here, after the references
  // are found.
  tree->EnableBehavior();
  RunSeconds(1.0f);
  // While the preparation runs, the fetch's reach is 20; its usual value of 5 must return however
  // the run ends.
  EXPECT_EQ(fetch->closeEnough, 20.0f);
  ASSERT_TRUE(tree->SetVariableValue("Stop", true));
  RunFrames(2);
  EXPECT_EQ(fetch->closeEnough, 5.0f) << "given back when the run was cut short";
  ASSERT_TRUE(tree->SetVariableValue("Stop", false));
  // The cut-short run's second still counts: 1.0 + 1.9 = 2.9 seconds is just short of three, and
  // the next 0.2 takes it past.
  RunSeconds(1.9f);
  EXPECT_EQ(tree->GetVariable("Preps")->Get<int>(), 0) << "three seconds over both runs";
  RunSeconds(0.2f);
  const int preps = tree->GetVariable("Preps")->Get<int>();
  EXPECT_GE(preps, 1);
  // The time spent is not reset by success, so four frames are enough for at least two more runs.
  RunFrames(4);
  EXPECT_GE(tree->GetVariable("Preps")->Get<int>(), preps + 2) << "later runs succeed at once";
  EXPECT_EQ(fetch->closeEnough, 5.0f);
}

}  // namespace
}  // namespace vp
