/*
 * Builds behaviour trees from JSON held in memory, runs them on scene objects and checks which
 * tasks ran and what their variables hold afterwards. AddTree registers a tree, Run puts it on an
 * object of the same name, and NoteTask leaves its tag in a shared list, so the order of execution
 * can be compared as strings. The walking tests use the court's NPC instead, as moving needs
 * locomotion. The random tests compare whole runs, so seeding and clearing the notes must happen
 * in the same order before each run.
 */
#include "engine/behaviour/behavior_tree_task.h"
#include "engine/content/content.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/npc/court_fixture.h"
#include "game/npc/vp_spatial_target.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;

// Tasks are created from JSON and get no pointer to the test, so they write to this one list. It
// outlives a tree, and a test that compares several runs clears it between them.
std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

/// Notes its tag as it runs, and answers `result`.
class NoteTask final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override {
    // With `withOwner` the note is "T7 1" instead of "1", so notes from many objects running the
    // same tree stay distinct.
    Notes().push_back(withOwner ? fmt::format("{} {}", GetSceneObject()->GetName(), tag) : tag);
    return result;
  }

 private:
  VP_DESCRIBED(NoteTask);

  std::string tag;
  // Success ends a selector's pass and Failure makes it try the next child, so this value sets how
  // many notes a pass leaves.
  BehaviorTreeStatus result = BehaviorTreeStatus::Success;
  bool withOwner = false;
};

// Describes the fields by name, which lets a tree's JSON set "tag", "result" and "withOwner" on a
// node of class NoteTask.
VP_DESCRIBE(NoteTask, BehaviorTreeAction) { VP_FIELDS(tag, result, withOwner); }

class TreeLayerTest : public CourtTest {
 protected:
  static void AddTree(std::string_view name, std::string_view root,
                      std::string_view variables = "[]") {
    // The file trees/x.json is then reached as "@trees/x". `variables` and `root` are pasted in as
    // raw JSON; their braces stay single because fmt does not read its arguments as format text.
    Content::AddMemoryFile(
        fmt::format("trees/{}.json", name),
        fmt::format(R"({{"class": "BehaviorTreeAsset", "variables": {}, "root": {}}})", variables,
                    root));
  }

  /// An object named after the tree, which runs it alone: the last one's object is gone.
  static Ref<VPBehaviorTree> Run(std::string_view tree, std::string_view extra = "") {
    // Kept between calls so that each Run removes the object of the one before; otherwise an older
    // tree that repeats forever would go on adding notes.
    static Ref<SceneObject> last;
    DestroyImmediately(last);
    // `extra` lands right behind the asset inside the component, so it has to begin with a comma.
    LoadObjects(fmt::format(
        R"({{"name": "{}", "components": {{"VPBehaviorTree": {{"asset": "@trees/{}"{}}}}}}})", tree,
        tree, extra));
    last = Find(tree);
    return last->FindComponent<VPBehaviorTree>();
  }

  /// A random selector over three children that note 0, 1 and 2 and answer as `results` says.
  static std::string Selector(std::string_view settings, std::array<const char*, 3> results,
                              std::string_view disabled = "false") {
    // `settings` stands between two commas and must hold at least one JSON field. `disabled`
    // applies to children 1 and 2, so child 0 remains enabled in any case. The Repeater starts a
    // new pass after every end, whatever the result.
    return fmt::format(R"({{"class": "Repeater", "repeatForever": true, "children": [
        {{"class": "VPRandomSelector", {}, "children": [
          {{"class": "NoteTask", "tag": "0", "result": "{}"}},
          {{"class": "NoteTask", "tag": "1", "result": "{}", "disabled": {}}},
          {{"class": "NoteTask", "tag": "2", "result": "{}", "disabled": {}}}]}}]}})",
                       settings, results[0], results[1], disabled, results[2], disabled);
  }
};

TEST_F(TreeLayerTest, ASeededRandomSelectorRepeatsItsOrdersAndStopsAtASuccess) {
  AddTree("seeded", Selector(R"("useSeed": true, "seed": 7)", {"Failure", "Failure", "Failure"}));
  const Ref<VPBehaviorTree> tree = Run("seeded");
  RunFrames(6);
  const std::vector<std::string> first = Notes();
  // One pass runs a frame: six frames of three failing children make 18 notes.
  ASSERT_EQ(first.size(), 18u) << "each pass tries all three";
  // Setting the same asset again rebuilds the tree, and its selector starts over from the seed.
  // The notes are cleared before the next frame, so they hold the second run alone.
  tree->SetAsset(tree->GetAsset());
  Notes().clear();
  RunFrames(6);
  EXPECT_EQ(Notes(), first);
  EXPECT_NE(std::vector(first.begin(), first.begin() + 3),
            std::vector(first.begin() + 3, first.begin() + 6))
      << "a pass starts from where the last one left the list";

  Notes().clear();
  AddTree("succeeds", Selector(R"("useSeed": true)", {"Success", "Success", "Success"}));
  Run("succeeds");
  RunFrames(4);
  // Four frames give four passes, and each ends at its first child because that child succeeds.
  EXPECT_EQ(Notes().size(), 4u) << "one child a pass";
}

TEST_F(TreeLayerTest, ManyRandomTreesRepeatTheirRunsExactly) {
  AddTree("many", R"({"class": "Repeater", "repeatForever": true, "children": [
      {"class": "VPRandomSelector", "skipRepeats": true, "children": [
        {"class": "Sequence", "children": [{"class": "RandomChance", "chance": 0.3},
            {"class": "NoteTask", "tag": "0", "withOwner": true}, {"class": "Wait", "waitTime": 0.2}]},
        {"class": "Sequence", "children": [{"class": "RandomChance", "chance": 0.3},
            {"class": "NoteTask", "tag": "1", "withOwner": true}]},
        {"class": "NoteTask", "tag": "2", "withOwner": true, "result": "Failure"}]}]})");
  const auto play = [] {
    // Seeding comes before the objects load, so any draws made while the trees start are repeated
    // too.
    Random::Seed(5);
    Notes().clear();
    std::string objects;
    for (int i = 0; i < 100; ++i) {
      objects += fmt::format(
          R"({}{{"name": "T{}", "components": {{"VPBehaviorTree": {{"asset": "@trees/many"}}}}}})",
          i ? "," : "", i);
    }
    const Ref<Scene> scene = LoadObjects(objects);
    RunFrames(600);
    // All trees are destroyed and a frame runs to finish it, so none of them adds notes or draws
    // numbers during the next play.
    for (Ref<SceneObject> top : scene->GetTopObjects()) Destroy(top);
    RunFrames(1);
    // The lambda returns by value, so the caller gets a copy that the clearing at the start of the
    // next play does not touch.
    return Notes();
  };
  const std::vector<std::string> first = play();
  // A hundred trees over 600 frames give 60,000 chances to note something. The lower bound keeps
  // two nearly empty runs from passing as equal.
  EXPECT_GT(first.size(), 10'000u);
  EXPECT_EQ(play(), first);
}

TEST_F(TreeLayerTest, ARandomSelectorSkipsTheRepeatAndRunsTheForcedChildFirst) {
  AddTree("skips", Selector(R"("skipRepeats": true)", {"Failure", "Failure", "Failure"}));
  Run("skips");
  RunFrames(1);
  ASSERT_EQ(Notes().size(), 3u);
  const std::string last = Notes().back();
  RunFrames(1);
  // Three notes from the first pass and two from the second.
  ASSERT_EQ(Notes().size(), 5u) << "the child that ran last sits the next pass out";
  EXPECT_NE(Notes()[3], last);
  EXPECT_NE(Notes()[4], last);

  Notes().clear();
  // The last argument disables children 1 and 2. Skipping the sole enabled child would leave
  // nothing to run.
  AddTree("alone", Selector(R"("skipRepeats": true)", {"Success", "Success", "Success"}, "true"));
  Run("alone");
  RunFrames(3);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"0", "0", "0"})) << "one enabled child never skips";

  Notes().clear();
  AddTree("forced",
          Selector(R"("forceNextIndex": {"var": "Force"})", {"Failure", "Failure", "Failure"}),
          R"([{"name": "Force", "kind": "Int", "value": 2}])");
  const Ref<VPBehaviorTree> tree = Run("forced");
  RunFrames(1);
  EXPECT_EQ(Notes().front(), "2");
  // The forced index is used for one pass and set back to -1, which forces nothing.
  EXPECT_EQ(tree->GetVariable("Force")->Get<int>(), -1);
  ASSERT_TRUE(tree->SetVariableValue("Force", 7));
  RunFrames(1);
  // 7 names no child of three, so the pass runs as if unforced: all three fail, and 3 + 3 makes
  // six notes.
  EXPECT_EQ(Notes().size(), 6u);
  EXPECT_EQ(tree->GetVariable("Force")->Get<int>(), -1) << "consumed though out of range";
}

TEST_F(TreeLayerTest, TheGenericTasksKeepTheirCountsFlagsAndTimers) {
  AddTree("limited", R"({"class": "Repeater", "repeatForever": true, "children": [
      {"class": "BTDec_LimitExecutionCount", "children": [{"class": "NoteTask", "tag": "once"}]}]})");
  const Ref<VPBehaviorTree> limited = Run("limited");
  RunFrames(3);
  // The execution count survives a restart of the tree, so the second three frames add no note.
  BehaviorTreeManager::Restart(limited);
  RunFrames(3);
  EXPECT_EQ(Notes(), std::vector<std::string>{"once"});

  AddTree("timers", R"({"class": "Parallel", "children": [
      {"class": "BTTask_TickTimer", "timerValue": {"var": "Clamped"}, "tickDirection": "Backwards",
       "shouldClampRange": true, "clampedMinimum": 0, "clampedMaximum": 5},
      {"class": "BTTask_TickTimer", "timerValue": {"var": "Free"}, "tickDirection": "Backwards",
       "speedMultiplier": 2},
      {"class": "BTDec_FlagSyncingBranch", "inBranchFlag": {"var": "InBranch"}, "children": [
          {"class": "Wait", "waitTime": 0.5}]}]})",
          R"([{"name": "Clamped", "kind": "Float", "value": 0.5}, {"name": "Free", "kind": "Float"},
              {"name": "InBranch", "kind": "Bool"}])");
  const Ref<VPBehaviorTree> timers = Run("timers");
  RunFrames(1);
  // The flag is raised as the branch starts and stays up while its Wait of 0.5 s is running.
  EXPECT_TRUE(timers->GetVariable("InBranch")->Get<bool>());
  RunSeconds(1.0f);
  // Counting down from 0.5, the timer reaches its minimum after half a second and is held there
  // for the rest.
  EXPECT_EQ(timers->GetVariable("Clamped")->Get<float>(), 0.0f);
  // Without a clamp the timer goes below zero at twice real time. The extra 1/72 s is the single
  // frame run before the second: -2 * 1.0139 is about -2.03.
  EXPECT_NEAR(timers->GetVariable("Free")->Get<float>(), -2.0f * (1.0f + 1.0f / 72.0f), 0.05f);
  EXPECT_FALSE(timers->GetVariable("InBranch")->Get<bool>()) << "false as its branch ended";
}

TEST_F(TreeLayerTest, VariablesAreClearedCopiedAndTested) {
  AddTree(
      "vars", R"({"class": "Sequence", "children": [
      {"class": "BTCon_VariableIsSet", "btVariable": {"var": "Count"}},
      {"class": "BTTask_SetSharedVariable", "sourceVariable": {"var": "Here"},
       "destinationVariable": {"var": "There"}},
      {"class": "BTTask_ClearVariable", "btVariables": [{"var": "Flag"}, {"var": "Point"},
          {"var": "Here"}, {"var": "Count"}]},
      {"class": "Inverter", "children": [
          {"class": "BTCon_VariableIsSet", "btVariable": {"var": "Point"}}]}]})",
      R"([{"name": "Count", "kind": "Int", "value": 0}, {"name": "Flag", "kind": "Bool", "value": true},
              {"name": "Point", "kind": "Vector3", "value": [1, 2, 3]},
              {"name": "Here", "kind": "Transform"}, {"name": "There", "kind": "Object"}])");
  // The clear task cannot clear an int and logs this error, but it does not fail, so the sequence
  // still reaches the Inverter. The error is announced before the run that causes it.
  ExpectError("BTTask_ClearVariable was given unuspported variable type int");
  const Ref<VPBehaviorTree> tree = Run("vars", R"(, "variables": {"Here": "."})");
  RunFrames(1);
  // Success needs every step: Count counted as set, the copy and the clearing passed, and Point no
  // longer set, which the Inverter turns into a success.
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Success) << "an int of 0 counts as set";
  // The copy was made before Here was cleared, and it keeps the transform although its source is
  // now empty. A Transform value also fits a variable of kind Object.
  EXPECT_EQ(tree->GetVariable("There")->Get<Ref<Transform>>(), tree->GetTransform());
  EXPECT_FALSE(tree->GetVariable("Here")->HasValue());
  EXPECT_FALSE(tree->GetVariable("Flag")->Get<bool>());
}

TEST_F(TreeLayerTest, TheUtilitiesReadTargetsAndObjectsFromVariables) {
  EXPECT_EQ(VPBTreeUtility::BoolToSuccessStatus(true), Status::Success);
  EXPECT_EQ(VPBTreeUtility::BoolToSuccessStatus(false), Status::Failure);
  LoadObjects(R"({"name": "Crate", "components": {"VPObject": {}, "BoxCollider": {}}},
                 {"name": "Bare"})");
  VPSpatialTarget target;
  Ref<VPObject> object;
  BehaviorTreeVariable variable("V", BehaviorTreeVariable::Kind::Untyped);
  variable.SetValue(Vec3());
  // A zero vector is a real target and must not be mistaken for an unset value.
  EXPECT_TRUE(VPBTreeUtility::TryGetTargetFromVar(variable, target)) << "the origin is a point";
  variable.SetValue(3);
  EXPECT_FALSE(VPBTreeUtility::TryGetTargetFromVar(variable, target));
  EXPECT_FALSE(VPBTreeUtility::TryGetVPObjectFromVar(variable, object));
  // The variable holds a collider, not the VPObject itself; the lookup goes through to the
  // VPObject on the same scene object.
  variable.SetValue(Ref<Object>(Find<BoxCollider>("Crate")));
  EXPECT_TRUE(VPBTreeUtility::TryGetVPObjectFromVar(variable, object));
  EXPECT_EQ(object, Find<VPObject>("Crate"));
  variable.SetValue(Ref<Object>(Find("Bare")->GetTransform()));
  // A bare transform is enough for a target, but without a VPObject beside it there is no object
  // to return.
  EXPECT_TRUE(VPBTreeUtility::TryGetTargetFromVar(variable, target));
  EXPECT_FALSE(VPBTreeUtility::TryGetVPObjectFromVar(variable, object));
  DestroyImmediately(Find("Bare"));
  // The variable still holds a reference to the destroyed transform, and the lookup has to notice
  // that it is dead.
  EXPECT_FALSE(VPBTreeUtility::TryGetTargetFromVar(variable, target));
  EXPECT_FALSE(VPBTreeUtility::TryGetTargetFromVar(nullptr, target));
}

TEST_F(TreeLayerTest, ATreesErrorsGoToTheOrdinaryLogAndItsChannelFallsBack) {
  AddTree("logs", R"({"class": "Log", "text": "x", "logError": true})");
  LoadObjects(R"({"name": "Owner"}, {"name": "Logger", "components": {"VPBehaviorTree": {
      "asset": "@trees/logs", "wrenLogTaskChanges": true, "wLogChannelOwner": "/Owner"}}})");
  const Ref<VPBehaviorTree> tree = Find<VPBehaviorTree>("Logger");
  EXPECT_EQ(tree->GetWrenChannelOwner(), Find("Owner"));
  EXPECT_TRUE(tree->LoggingEnabled());
  RunFrames(1);
  // The task sets logError, yet no error is announced beforehand as in the clearing test: its text
  // is looked for among the ordinary log lines.
  EXPECT_EQ(CountLogged("x"), 1);
  DestroyImmediately(Find("Owner"));
  // With the named owner destroyed, the tree itself serves as the channel's owner.
  EXPECT_EQ(tree->GetWrenChannelOwner(), Ref<Object>(tree));
}

TEST_F(TreeLayerTest, MoveToWalksToTheGoalFixedAtItsStart) {
  AddTree("walk", R"({"class": "Sequence", "children": [
      {"class": "BTLocomotion_MoveTo", "_target": {"var": "Goal"}, "_lateralSuccessDistance": 0.6},
      {"class": "NoteTask", "tag": "arrived"}]})",
          R"([{"name": "Goal", "kind": "Transform"}])");
  Boot(R"({"name": "Goal", "position": [4, 0, 3]})",
       R"("VPBehaviorTree": {"asset": "@trees/walk", "variables": {"Goal": "../Goal"}})");
  const Ref<VPBehaviorTree> tree = npc->GetSceneObject()->FindComponent<VPBehaviorTree>();
  ASSERT_TRUE(RunUntil([&] { return tree->GetExecutionStatus() != Status::Running; }, 20.0f));
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Success);
  // NoteTask follows MoveTo in the sequence, so its note also proves that the walk ended in
  // Success.
  EXPECT_EQ(Notes(), std::vector<std::string>{"arrived"});

  AddTree("nowhere", R"({"class": "BTLocomotion_MoveTo"})");
  // Run returns before any frame has passed, so the tree has not been ticked and is still
  // Inactive. The failure comes with its first update.
  EXPECT_EQ(Run("nowhere")->GetExecutionStatus(), Status::Inactive);
  RunFrames(1);
  EXPECT_EQ(Find<VPBehaviorTree>("nowhere")->GetExecutionStatus(), Status::Failure)
      << "no locomotion";
}

TEST_F(TreeLayerTest, AWalkAnswersOnlyTheRequestOfTheTaskThatStillAsksForIt) {
  AddTree("walk", R"({"class": "Sequence", "children": [
      {"class": "BTLocomotion_MoveTo", "_target": {"var": "Goal"}, "_lateralSuccessDistance": 0.6},
      {"class": "NoteTask", "tag": "arrived"}]})",
          R"([{"name": "Goal", "kind": "Transform"}])");
  Boot(R"({"name": "Goal", "position": [4, 0, 3]})",
       R"("VPBehaviorTree": {"asset": "@trees/walk", "variables": {"Goal": "../Goal"}})");
  const Ref<VPBehaviorTree> tree = npc->GetSceneObject()->FindComponent<VPBehaviorTree>();
  // Holds the asset in a reference of the test's own, so the same tree can be put back after
  // SetAsset(nullptr) has taken it off the component.
  const Ref<BehaviorTreeAsset> walk = tree->GetAsset();
  RunFrames(3);
  // Three frames in, the walk must be under way, or there would be nothing for the next tree's
  // task to interrupt.
  ASSERT_TRUE(legs->HasTask());

  // Its task is freed while the walk goes on; the next tree's task, which may take its place, ends
  // that walk with its own request and must not take that end for its own.
  tree->SetAsset(nullptr);
  RunFrames(2);
  ASSERT_TRUE(legs->HasTask()) << "ending the task leaves its walk";
  tree->SetAsset(walk);
  // The goal is set before the tree is enabled, so the new walk has its target from the start.
  tree->SetVariableValue("Goal", Find("Goal")->GetTransform());
  tree->EnableBehavior();
  ASSERT_TRUE(RunUntil(
      [&] {
        // Waits for one of the two outcomes by name. A wait for "not Running" could end at once,
        // because a tree that has not been ticked is Inactive.
        const Status status = tree->GetExecutionStatus();
        return status == Status::Success || status == Status::Failure;
      },
      20.0f));
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Success);
  // One note: the first tree was dropped before it arrived, and the second succeeded by its own
  // walk.
  EXPECT_EQ(Notes(), std::vector<std::string>{"arrived"});
}

}  // namespace
}  // namespace vp
