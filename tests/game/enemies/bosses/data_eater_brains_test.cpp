/*
 * Tests the brains that steer the worm: one that hunts food, one that wanders about a fixed point,
 * and a cinematic that sends a worm along a spline through event triggers. The scenes are joined
 * from JSON fragments, so the order and the commas of the pieces matter. A brain is mostly watched
 * through its effects, such as its current target, the task it has given the worm's body and the
 * objects it is pulling in. The last test uses the real level in place of a built scene.
 */
#include <vector>

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_crash_cinematic.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_small_brains.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

// Ends in a comma, so another object must follow it directly.
constexpr std::string_view kFloor =
    R"({"name": "Eater floor", "position": [200, -0.5, 200], "layer": "ExteriorFixed",
        "components": {"BoxCollider": {"size": [400, 1, 400]}}},)";

// Makes a floating crate at the grazer's own height. Only crate 0 comes without a leading comma,
// so it must be the one placed right after the floor.
std::string Crate(int i, float x, float z) {
  return fmt::format(
      R"({}{{"name": "Snack {}", "position": [{}, 2.35, {}], "layer": "ExteriorDynamic",
            "components": {{"RigidBody": {{"useGravity": false}}, "BoxCollider": {{}}, "VPObject": {{"isGlitchable": true}}}}}})",
      i ? ", " : "", i, x, z);
}

/// A slow worm with an eating brain, so that the search every half second finds its snacks still in
/// range.
constexpr std::string_view kSlowGrazer =
    R"(, {"name": "Grazer", "template": "@templates/enemies/bosses/data_eater",
      "position": [200, 2.35, 200],
      "components": {"DataEater": {"moveSpeed": 0.5},
                     "DataEaterEatingBrain": {"body": ".", "perception": "."}}})";

using DataEaterBrainsTest = GameTest;

// Snack 0 is 8 m from the worm and Snack 1 about 9.4 m (5 across, 8 ahead), so the brain has a
// clear first choice and one spare.
TEST_F(DataEaterBrainsTest, AGrazerEatenTargetIsReplacedAtOnceAndEatenObjectsLeaveThePull) {
  BootWith(std::string(kFloor) + Crate(0, 200, 208) + Crate(1, 205, 208) +
           std::string(kSlowGrazer));
  // Just past the first search at half a second. At a speed of 0.5 the worm has hardly moved by
  // then.
  RunSeconds(0.6f);
  const Ref<DataEater> worm = Find<DataEater>("Grazer");
  const Ref<DataEaterEatingBrain> brain = Find<DataEaterEatingBrain>("Grazer");
  const Ref<VPObject> first = Find<VPObject>("Snack 0");
  ASSERT_EQ(brain->GetEatMoveTarget(), first) << "the nearest";
  // The old task is kept, since the worm will report only its replacement after the switch and the
  // abort could not be checked.
  auto firstMove = worm->GetActiveMoveTask();

  // It touches the mouth before it is reached: the other is chosen in the same call.
  first->GetTransform()->SetPosition(worm->GetHead()->GetPosition() + Vec3(0, 0, 3));
  RunFrames(2);
  EXPECT_EQ(brain->GetEatMoveTarget(), Find<VPObject>("Snack 1"));
  EXPECT_EQ(firstMove->GetState(), DataEater::TaskState::Aborted);
  EXPECT_EQ(worm->GetActiveMoveTask()->goal.GetPosition(),
            Find("Snack 1")->GetTransform()->GetPosition());
  EXPECT_EQ(brain->GetEatInProgressObjects(), std::vector<Ref<VPObject>>{first});
  RunSeconds(1);
  // The list may be holding another snack by now, so only the first one's absence is checked.
  EXPECT_TRUE(brain->GetEatInProgressObjects().empty() ||
              brain->GetEatInProgressObjects().front() != first)
      << "dropped once its eat ended";
}

TEST_F(DataEaterBrainsTest, AnObjectThatDiesWhileBeingEatenLeavesThePullAtOnce) {
  BootWith(std::string(kFloor) + Crate(0, 200, 208) + std::string(kSlowGrazer));
  RunSeconds(0.6f);
  const Ref<DataEater> worm = Find<DataEater>("Grazer");
  const Ref<DataEaterEatingBrain> brain = Find<DataEaterEatingBrain>("Grazer");
  const Ref<VPObject> snack = Find<VPObject>("Snack 0");
  snack->GetTransform()->SetPosition(worm->GetHead()->GetPosition() + Vec3(0, 0, 3));
  RunFrames(2);
  ASSERT_EQ(brain->GetEatInProgressObjects(), std::vector<Ref<VPObject>>{snack});

  // Its pool takes it back and hands it out again, alive, long before the eat would have ended.
  snack->SetCurrentLife(0);
  // No frame runs between the death and the new life, so a brain that looked at the life once a
  // frame would miss it. The object has to leave the list in answer to the death itself.
  snack->ResetLife();
  EXPECT_TRUE(brain->GetEatInProgressObjects().empty()) << "no pull on the reborn object";
}

TEST_F(DataEaterBrainsTest, AGymBrainWithNothingToEatRepicksAShellPointEveryHalfSecond) {
  BootWith(std::string(kFloor) +
           R"({"name": "Gym worm", "template": "@templates/enemies/bosses/data_eater",
      "position": [200, 30, 200],
      "components": {"DataEater": {"isGroundBound": false},
                     "DataEaterDestroyedGymBrain": {"body": "."}}})");
  RunFrames(1);
  const Ref<DataEaterDestroyedGymBrain> brain = DataEaterDestroyedGymBrain::GetInstance();
  ASSERT_EQ(brain, Find<DataEaterDestroyedGymBrain>("Gym worm"));
  const Vec3 home(200, 30, 200);
  std::vector<Vec3> picks;
  // Samples for up to 4 s. Four picks are three changes half a second apart, about 1.5 s, so the
  // limit is reached only if the picking stalls.
  for (int i = 0; i < 40 && picks.size() < 4; ++i) {
    const Vec3 pick = brain->GetWanderTarget().GetPosition();
    // Each pick is seen by several samples and is stored only when it differs from the last one.
    if (picks.empty() || !IsNear(picks.back(), pick)) picks.push_back(pick);
    RunSeconds(0.1f);
  }
  ASSERT_EQ(picks.size(), 4u);
  for (const Vec3& pick : picks) {
    // The distance is taken from where the worm was placed, not from where it is now, so the shell
    // must stay put while the worm flies.
    EXPECT_GE(Distance(pick, home), 15 - 1e-3f);
    EXPECT_LE(Distance(pick, home), 20 + 1e-3f);
  }
}

TEST_F(DataEaterBrainsTest, ACrashFiresEachTriggerOnceForTheBodyOnlyAndAgainAfterAReset) {
  // The children are placed relative to the parent, so the path runs from z = 200 to z = 220 and
  // the gate stands across its middle at z = 210.
  BootWith(std::string(kFloor) + R"({"name": "Crash", "position": [200, 0, 200],
      "components": {"DataEaterCrashCinematic": {"body": "Crash worm", "crashSpline": "Crash path",
        "eventColliders": [{"trigger": "Gate"}]}},
      "children": [
        {"name": "Crash worm", "template": "@templates/enemies/bosses/data_eater", "position": [0, 2.35, 0]},
        {"name": "Crash path", "template": "@templates/splines/straight", "position": [0, 2.35, 0],
         "overrides": {"Middle": {"position": [0, 0, 10]}, "End": {"position": [0, 0, 20]}}},
        {"name": "Gate", "position": [0, 2.35, 10], "layer": "ExteriorDynamic",
         "components": {"BoxCollider": {"size": [6, 6, 1], "isTrigger": true}}}]},
      {"name": "Passer-by", "position": [300, 2.35, 300], "layer": "ExteriorDynamic",
       "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {}}})");
  RunFrames(1);
  const Ref<DataEaterCrashCinematic> crash = Find<DataEaterCrashCinematic>("Crash");
  ASSERT_FALSE(Find("Crash worm")->IsActiveSelf()) << "hidden until it runs";
  int fired = 0;
  // The pair's event, as content would wire it.
  crash->GetEventColliders().at(0)->ovelEvent.Add(ListenerOwner::Forever(), [&] { ++fired; });

  // The gate's own centre, so the passer-by is surely inside the trigger and only its not being
  // the body keeps the event quiet.
  Find("Passer-by")->GetTransform()->SetPosition({200, 2.35f, 210});
  RunFrames(3);
  EXPECT_EQ(fired, 0) << "not the body";

  // The second call comes while the first run is under way and must not start another or add to
  // the count.
  crash->TriggerEvent();
  crash->TriggerEvent();
  EXPECT_TRUE(Find("Crash worm")->IsActiveSelf());
  RunSeconds(6);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Find("Crash worm")->IsActiveSelf()) << "gone at the end";

  // The reset makes both the cinematic and its trigger ready again. The passer-by still stands in
  // the gate, so the one added count is the worm's.
  crash->DoReset();
  crash->TriggerEvent();
  RunSeconds(6);
  EXPECT_EQ(fired, 2);
}

TEST_F(DataEaterBrainsTest, ThePlazaSkyWormCirclesItsLoopForEver) {
  BootToLevel();
  const Ref<DataEater> worm = Find<DataEater>("Sky worm body");
  ASSERT_TRUE(worm);
  RunSeconds(1);
  // The cast gives null if the worm is doing any other kind of task, and the assertion then stops
  // the test before the task is read.
  auto task = std::dynamic_pointer_cast<DataEater::SplineTask>(worm->GetActiveTask());
  ASSERT_TRUE(task);
  EXPECT_TRUE(task->followIndefinitely);
  const float before = task->currentT;
  const Vec3 head = worm->GetHead()->GetPosition();
  RunSeconds(2);
  EXPECT_GT(task->currentT, before);
  // More than 10 m in 2 s shows that the head is really carried along the loop, not just that the
  // parameter advances.
  EXPECT_GT(Distance(head, worm->GetHead()->GetPosition()), 10.0f);
  EXPECT_EQ(task->GetState(), DataEater::TaskState::Running);
}

}  // namespace
}  // namespace vp
