/*
 * Runs small trees frame by frame and checks status, variables and the notes of the probes in
 * them. A tree is added as an asset, spawned on an object named Enemy, and then ticked by
 * RunFrames. Calls such as Restart, SetAsset and DisableBehavior act at once from outside a tick,
 * but wait for the hook to return when a task makes them. Most expected counts follow from one
 * update of a running action per frame.
 */
#include "engine/behaviour/builtin/conditionals.h"
#include "tree_probe.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;

TEST_F(BehaviourTest, AnActionRunsItsHooksOnceARunAndItsParentHearsItsEnd) {
  AddTree("one", R"({"class": "ProbeSequence", "tag": "root", "children": [
      {"class": "ProbeAction", "tag": "A", "runningTicks": 3}]})");
  const Ref<BehaviorTreeComponent> tree = Spawn("one");
  // Tasks are awake as soon as the tree is spawned, but the tree stays Inactive until a frame has
  // run.
  EXPECT_EQ(CountNotes("A awake"), 1);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Inactive);
  RunFrames(3);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Running);
  RunFrames(1);
  EXPECT_EQ(CountNotes("A start"), 1);
  // A probe with runningTicks 3 answers Running three times and succeeds in its 4th update, which
  // is why the fourth frame ends the tree.
  EXPECT_EQ(CountNotes("A update"), 4);
  EXPECT_EQ(CountNotes("A end"), 1);
  EXPECT_EQ(CountNotes("root child Success"), 1);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Success);

  BehaviorTreeManager::Restart(tree);
  tree->EnableBehavior();
  RunFrames(1);
  EXPECT_EQ(CountNotes("A awake"), 1) << "a restart keeps the tasks";
  // Even the same asset, assigned again, builds new tasks, and they wake without waiting for a
  // frame.
  tree->SetAsset(tree->GetAsset());
  EXPECT_EQ(CountNotes("A awake"), 2) << "an assignment makes new ones";
}

TEST_F(BehaviourTest, CompositesStopWhereTheirRuleSays) {
  struct Case {
    const char* root;
    Status status;
    int frames;
  };
  // The probe tagged X sits where the rule must not reach: behind the child that decides, or
  // disabled. Idle keeps running, so the parallel cases show that one deciding child ends the
  // whole composite. In the last case the disabled child is skipped and ReturnFailure turns the
  // success of S into a failure.
  const Case cases[] = {
      {R"({"class": "Sequence", "children": [{"class": "ProbeAction", "tag": "S"},
          {"class": "ProbeAction", "tag": "F", "result": "Failure"},
          {"class": "ProbeAction", "tag": "X"}]})",
       Status::Failure, 1},
      {R"({"class": "Selector", "children": [
          {"class": "ProbeAction", "tag": "F", "result": "Failure"},
          {"class": "ProbeAction", "tag": "S"}, {"class": "ProbeAction", "tag": "X"}]})",
       Status::Success, 1},
      {R"({"class": "Parallel", "children": [{"class": "Idle"},
          {"class": "ProbeAction", "tag": "F", "result": "Failure"}]})",
       Status::Failure, 1},
      {R"({"class": "ParallelSelector", "children": [{"class": "Idle"},
          {"class": "ProbeAction", "tag": "S"}]})",
       Status::Success, 1},
      {R"({"class": "Inverter", "children": [{"class": "ProbeAction", "tag": "S"}]})",
       Status::Failure, 1},
      {R"({"class": "Sequence", "children": [{"class": "ProbeAction", "tag": "X", "disabled": true},
          {"class": "ReturnFailure", "children": [{"class": "ProbeAction", "tag": "S"}]}]})",
       Status::Failure, 1},
  };
  int number = 0;
  for (const Case& test : cases) {
    ProbeNotes().clear();
    const std::string name = fmt::format("case{}", ++number);
    AddTree(name, test.root);
    const Ref<BehaviorTreeComponent> tree = Spawn(name);
    RunFrames(test.frames);
    EXPECT_EQ(tree->GetExecutionStatus(), test.status) << test.root;
    EXPECT_EQ(CountNotes("X start"), 0) << test.root;
    // Spawn looks its object up by the name Enemy, so the old one must be gone before the next
    // case. The frame lets the destruction take place.
    Destroy(tree->GetSceneObject());
    RunFrames(1);
  }
}

TEST_F(BehaviourTest, ARepeaterOverAnInstantTaskRunsItOnceAFrame) {
  AddTree("repeat", R"({"class": "Repeater", "repeatForever": true, "children": [
      {"class": "ProbeAction", "tag": "A"}]})");
  Spawn("repeat");
  RunFrames(10);
  // The probe succeeds in its first update. The repeater must put off the next round to the next
  // frame, since repeating forever within one tick would never return.
  EXPECT_EQ(CountNotes("A start"), 10);
  EXPECT_EQ(CountNotes("A end"), 10);
}

TEST_F(BehaviourTest, ASelfAbortEndsTheActionUnupdatedWhenTheConditionChanges) {
  AddTree("self", R"({"class": "ProbeSequence", "tag": "root", "abort": "Self", "children": [
      {"class": "CompareBool", "variable": {"var": "Flag"}, "value": true},
      {"class": "ProbeAction", "tag": "Idle", "runningTicks": 1000}]})",
          R"([{"name": "Flag", "kind": "Bool", "value": true}])");
  const Ref<BehaviorTreeComponent> tree = Spawn("self");
  RunFrames(3);
  EXPECT_EQ(CountNotes("Idle update"), 3);
  ASSERT_TRUE(tree->SetVariableValue("Flag", false));
  // The condition is looked at again before the running action is updated, so the count of updates
  // stays at 3.
  RunFrames(1);
  EXPECT_EQ(CountNotes("Idle update"), 3);
  // Read from the end: the action hears of the abort, then ends, and then the sequence goes back
  // to child 0. The last place is left for the note that the condition has now failed.
  EXPECT_EQ(ProbeNotes().end()[-4], "Idle abort");
  EXPECT_EQ(ProbeNotes().end()[-3], "Idle end");
  EXPECT_EQ(ProbeNotes().end()[-2], "root reenter 0");
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Failure);
}

TEST_F(BehaviourTest, ALowerPriorityAbortReentersTheBranchInTheTickOfTheEvent) {
  AddTree("lower", R"({"class": "Selector", "children": [
      {"class": "ProbeSequence", "tag": "branch", "abort": "LowerPriority", "children": [
          {"class": "HasReceivedEvent", "eventName": "E"},
          {"class": "ProbeAction", "tag": "Wait", "runningTicks": 72}]},
      {"class": "ProbeAction", "tag": "Idle", "runningTicks": 1000}]})");
  // No event has arrived yet, so the branch fails and the selector falls through to Idle.
  const Ref<BehaviorTreeComponent> tree = Spawn("lower");
  RunFrames(2);
  EXPECT_EQ(CountNotes("Idle update"), 2);
  EXPECT_EQ(CountNotes("Wait start"), 0);
  // The event brings the higher branch back: in the next tick Idle is aborted and ended without a
  // third update, and Wait starts in that same tick.
  tree->SendEvent("E");
  tree->SendEvent("Unheard");
  RunFrames(1);
  EXPECT_EQ(CountNotes("Idle update"), 2);
  EXPECT_EQ(CountNotes("Idle abort"), 1);
  EXPECT_EQ(CountNotes("Idle end"), 1);
  EXPECT_EQ(CountNotes("Wait start"), 1);
  EXPECT_EQ(tree->GetActiveTaskLabel(), "root/children[0]/children[1] ProbeAction");
  // The event was used up by the run that succeeded: the branch does not abort itself again.
  RunFrames(80);
  // Wait needs 73 updates: one came in the frame of the abort, and the 80 frames since then cover
  // the rest.
  EXPECT_EQ(CountNotes("Wait start"), 1);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Success);
}

TEST_F(BehaviourTest, StopPauseDeactivationAndRestartEndOrKeepTheTasks) {
  AddTree("life", R"({"class": "Sequence", "children": [
      {"class": "SetBool", "variable": {"var": "IsAggroed"}, "value": true},
      {"class": "ProbeAction", "tag": "A", "runningTicks": 1000}]})",
          R"([{"name": "IsAggroed", "kind": "Bool", "value": false}])");
  const Ref<BehaviorTreeComponent> tree = Spawn("life");
  // SetBool finishes at once, so A has its first update in the first frame and has had two by now.
  RunFrames(2);
  EXPECT_TRUE(tree->GetVariable("IsAggroed")->Get<bool>());

  // With true the tree is paused, not stopped: it still reports Running and its tasks keep their
  // state.
  tree->DisableBehavior(true);
  EXPECT_TRUE(tree->IsPaused());
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Running);
  RunFrames(3);
  tree->EnableBehavior();
  RunFrames(1);
  EXPECT_EQ(CountNotes("A pause"), 1);
  EXPECT_EQ(CountNotes("A resume"), 1);
  // Two updates before the pause and one after it; the three paused frames add none. A resumed
  // task is not started again.
  EXPECT_EQ(CountNotes("A update"), 3);
  EXPECT_EQ(CountNotes("A start"), 1);

  // Deactivating the object pauses the tree in the same way, and activating it resumes it without
  // a call to EnableBehavior.
  tree->GetSceneObject()->SetActive(false);
  RunFrames(2);
  tree->GetSceneObject()->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(CountNotes("A pause"), 2);
  EXPECT_EQ(CountNotes("A update"), 4);

  // Restart ends the running task and puts the variables back at once. The new run starts with the
  // next frame, where SetBool sets the flag again.
  BehaviorTreeManager::Restart(tree);
  EXPECT_EQ(CountNotes("A end"), 1);
  EXPECT_FALSE(tree->GetVariable("IsAggroed")->Get<bool>()) << "the value at assignment";
  RunFrames(1);
  EXPECT_EQ(CountNotes("A start"), 2);

  tree->DisableBehavior();
  EXPECT_EQ(CountNotes("A end"), 2);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Inactive);
  Destroy(tree->GetSceneObject());
  RunFrames(1);
  EXPECT_EQ(CountNotes("A end"), 2) << "a stopped tree has nothing left to end";
}

TEST_F(BehaviourTest, VariablesRefuseValuesOfAnotherKind) {
  AddTree("vars", R"({"class": "Idle"})",
          R"([{"name": "Count", "kind": "Int", "value": 3}, {"name": "Any", "kind": "Untyped"}])");
  const Ref<BehaviorTreeComponent> tree = Spawn("vars");
  ExpectError("variable \"Count\" holds Int and refuses Float");
  // A refused value leaves the old one in place, and no conversion from 1.5 to an int is tried.
  EXPECT_FALSE(tree->SetVariableValue("Count", 1.5f));
  EXPECT_EQ(tree->GetVariable("Count")->Get<int>(), 3);
  // An Untyped variable takes a value of another kind, and what went in as a plain Object can be
  // read back as the SceneObject it is.
  EXPECT_TRUE(tree->SetVariableValue("Any", Ref<Object>(tree->GetSceneObject())));
  EXPECT_EQ(tree->GetVariable("Any")->Get<Ref<SceneObject>>(), tree->GetSceneObject());
  EXPECT_EQ(tree->GetVariable("Missing"), nullptr);
  EXPECT_FALSE(tree->SetVariableValue("Missing", 1));
}

TEST_F(BehaviourTest, ChangesAskedInsideAHookWaitForItToReturn) {
  // Each effect asks, from within A's first update, for something that would end or pause A. The
  // probe still reads its own members after asking, so the tree has to wait until the hook
  // returns.
  for (const char* effect : {"clear", "destroy", "restart", "stop", "pause"}) {
    ProbeNotes().clear();
    AddTree(effect, fmt::format(R"({{"class": "Sequence", "children": [
        {{"class": "ProbeAction", "tag": "A", "runningTicks": 5, "effect": "{}"}},
        {{"class": "ProbeAction", "tag": "B"}}]}})",
                                effect));
    const Ref<BehaviorTreeComponent> tree = Spawn(effect);
    RunFrames(1);
    // The checks below index the list directly, so a shorter one must stop the test here.
    ASSERT_GE(ProbeNotes().size(), 5u) << effect;
    // Places 0 and 1 belong to the awake notes of A and B, which come at spawn.
    EXPECT_EQ(ProbeNotes()[2], "A start") << effect;
    EXPECT_EQ(ProbeNotes()[3], "A update") << effect;
    const std::string next = std::string_view(effect) == "pause" ? "A pause" : "A end";
    EXPECT_EQ(ProbeNotes().at(4), next) << effect;
    // A has runningTicks 5 and so has not finished, which means the sequence has no reason to move
    // on to B.
    EXPECT_EQ(CountNotes("B start"), 0) << effect;
    RunFrames(2);
    // After "destroy" the object is already gone and the reference is empty.
    if (tree) Destroy(tree->GetSceneObject());
    RunFrames(1);
  }
}

TEST_F(BehaviourTest, AThrowingTaskFailsAloneWithOneErrorLine) {
  AddTree("throws", R"({"class": "ProbeAction", "tag": "T", "effect": "throw"})");
  AddTree("fine", R"({"class": "ProbeAction", "tag": "F", "runningTicks": 100})");
  ExpectError("the probe broke");
  const Ref<BehaviorTreeComponent> broken = Spawn("throws");
  // The second tree runs on another object in the same frames, to show that the exception does not
  // keep it from being updated.
  LoadObjects(
      R"({"name": "Other", "components": {"BehaviorTreeComponent": {"asset": "@trees/fine"}}})");
  RunFrames(3);
  EXPECT_EQ(broken->GetExecutionStatus(), Status::Failure);
  EXPECT_EQ(CountNotes("F update"), 3);
  // The failed tree is not run again in the later frames, so the error is logged once, not three
  // times.
  EXPECT_EQ(CountLogged("the probe broke"), 1);
}

TEST_F(BehaviourTest, ATickAllocatesNothing) {
  // The wait of 0.05 s is 3.6 frames, so the ten measured frames hold both quiet ticks and the
  // start of new rounds. Abort "Both" has the comparison checked again while the wait runs.
  AddTree("steady", R"({"class": "Repeater", "repeatForever": true, "children": [
      {"class": "Selector", "abort": "Both", "children": [
          {"class": "CompareInt", "variable": {"var": "N"}, "operation": "Greater", "value": 5},
          {"class": "Sequence", "children": [
              {"class": "SetInt", "variable": {"var": "N"}, "value": 1, "add": true},
              {"class": "Wait", "waitTime": 0.05}]}]}]})",
          R"([{"name": "N", "kind": "Int"}])");
  const Ref<BehaviorTreeComponent> tree = Spawn("steady");
  // The first frames may allocate while the tree starts up, so they stay outside the count.
  RunFrames(5);
  EXPECT_EQ(CountAllocations([&] {
              RunFrames(10);
              tree->SendEvent("Nothing");
              (void)tree->GetVariable("N");
            }),
            0);
}

TEST_F(BehaviourTest, AHandedOutReferenceNamesItsTaskUntilTheTaskIsFreed) {
  AddTree("ref", R"({"class": "ProbeAction", "tag": "A", "runningTicks": 100, "effect": "ref"})");
  const Ref<BehaviorTreeComponent> tree = Spawn("ref");
  RunFrames(2);
  // A copy is needed, because the next probe to hand itself out overwrites the shared reference.
  const BehaviorTreeTaskRef first = HandedOutRef();
  BehaviorTreeTask* task = first.Get();
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->IsRunning());
  int calls = 0;
  // Making a std::function and copying it must both stay off the heap, which requires the captured
  // reference and pointer to fit in the function's own storage.
  EXPECT_EQ(CountAllocations([&] {
              const std::function<void()> callback = [first, &calls] {
                if (first.Get()) ++calls;
              };
              const std::function<void()> copy = callback;
              copy();
            }),
            0)
      << "a function holds it in place";
  EXPECT_EQ(calls, 1);

  // Assigning the asset frees the old tasks. The new probe then hands itself out in its first
  // update, replacing the shared reference but not the copy.
  tree->SetAsset(tree->GetAsset());
  RunFrames(2);
  EXPECT_EQ(first.Get(), nullptr) << "the old task was freed with its run";
  ASSERT_NE(HandedOutRef().Get(), nullptr);
  EXPECT_TRUE(HandedOutRef().Get()->IsRunning()) << "the new task's slot may be the old one's";
  // A reference that was never given a task is empty, just as one whose task is gone.
  EXPECT_EQ(BehaviorTreeTaskRef().Get(), nullptr);
  DestroyImmediately(tree->GetSceneObject());
  RunFrames(1);
  EXPECT_EQ(HandedOutRef().Get(), nullptr);
}

}  // namespace
}  // namespace vp
