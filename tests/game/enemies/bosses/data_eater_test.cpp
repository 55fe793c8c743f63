/*
 * Tests the worm's body: its head, the chain of segments behind it, its mouth, its eating and the
 * sensing of objects near the mouth. Movement is given as tasks, of which the newest replaces the
 * one before, and each task carries its state, its events and the coroutine that runs it.
 * Screaming and eating run beside the movement and ask the mouth for an opening through handles of
 * their own, and the mouth moves towards the widest request. Many checks come straight after a
 * call with no frame between, which shows that the effect happens within the call.
 */
#include <cmath>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"
#include "support/game_test.h"

namespace vp {
namespace {

using State = DataEater::TaskState;

/// A worm at (200, y, 200) over a wide floor of the ground layer at y = 0.
class DataEaterTest : public GameTest {
 protected:
  // Boots the floor and the worm, and runs a frame before handing the worm back. The text in extra
  // follows the worm's closing brace, so it must start with a comma, and wormChildren must be a
  // whole JSON array. Both go in as format arguments, so their braces are written singly, unlike
  // those in the template here.
  static Ref<DataEater> BootWorm(float y = 2.35f, std::string extra = {},
                                 std::string wormChildren = "[]") {
    BootWith(fmt::format(
        R"({{"name": "Eater floor", "position": [200, -0.5, 200], "layer": "ExteriorFixed",
            "components": {{"BoxCollider": {{"size": [400, 1, 400]}}}}}},
          {{"name": "Test worm", "template": "@templates/enemies/bosses/data_eater",
            "position": [200, {}, 200], "children": {}}}{})",
        y, wormChildren, extra));
    RunFrames(1);
    return Find<DataEater>("Test worm");
  }

  static Vec3 HeadPos(const DataEater& worm) { return worm.GetHead()->GetPosition(); }
};

TEST_F(DataEaterTest, ANewTaskAbortsTheOldOneOnceAndAFinishedTaskCannotBeAborted) {
  const Ref<DataEater> worm = BootWorm();
  std::vector<std::string> calls;
  // The goal is 60 m away, so the move is still running when the look task replaces it three
  // frames later.
  auto first = worm->AssignMoveTask(VPSpatialTarget(Vec3(260, 0, 200)));
  first->onAbort.Add(ListenerOwner::Forever(), [&] { calls.push_back("abort"); });
  first->onFinish.Add(ListenerOwner::Forever(), [&](DataEater::BodyTask&, State state) {
    calls.push_back(state == State::Aborted ? "finish aborted" : "finish other");
  });
  RunFrames(3);
  auto look = worm->AssignLookTask(VPSpatialTarget(Vec3(200, 2.35f, 260)));
  // The order matters: the abort event comes before the finish event, and both are raised inside
  // the call that assigns the new task.
  EXPECT_EQ(calls, (std::vector<std::string>{"abort", "finish aborted"}));
  EXPECT_FALSE(first->TryAbort());
  EXPECT_EQ(calls.size(), 2u) << "nothing raised again";
  // A look task is active now, and it does not count as a move.
  EXPECT_EQ(worm->GetActiveMoveTask(), nullptr);
  // Aborting has to stop the coroutine as well as set the state, or the task would go on turning
  // the head.
  worm->AbortActiveTask();
  EXPECT_EQ(look->GetState(), State::Aborted);
  EXPECT_TRUE(look->coroutine.IsStopped());
}

TEST_F(DataEaterTest, AGroundBoundHeadRidesAboveTheGroundAndItsJointsTrailBySquareRootTwo) {
  // Starts at 8 m, well above the riding height, so the head has to come down to 2.35 m by itself.
  const Ref<DataEater> worm = BootWorm(8);
  auto task = std::make_shared<DataEater::MoveTask>();
  // The goal is 800 m ahead, too far to matter in 8 s, so the worm pulls its chain straight.
  task->goal = VPSpatialTarget(Vec3(200, 0, 1000));
  task->followIndefinitely = true;
  worm->AssignMoveTask(task);
  RunSeconds(8);
  EXPECT_NEAR(HeadPos(*worm).y, 2.35f, 1e-3f);
  // The tracker lies on the floor's top face: its centre is at -0.5 and it is 1 m thick, which
  // puts the top at 0.
  EXPECT_NEAR(worm->GetGroundTrackerTrans()->GetPosition().y, 0, 1e-3f);
  const auto& segments = worm->GetBodySegments();
  Vec3 previous = HeadPos(*worm);
  for (const auto& segment : segments) {
    // Joints trail about 1.41 m apart when moving, closer than the 2 m at which a reset lays them
    // out.
    EXPECT_NEAR(Distance(previous, segment->GetTransform()->GetPosition()), std::sqrt(2.0f), 0.1f);
    previous = segment->GetTransform()->GetPosition();
  }
  EXPECT_EQ(task->GetState(), State::Running) << "an endless move never finishes";

  // A goal on the ground is never reached from 2.35 m up with the default reach of 2 m.
  auto ground = worm->AssignMoveTask(VPSpatialTarget(HeadPos(*worm) + Vec3(0, -2.35f, 3)));
  RunSeconds(3);
  EXPECT_EQ(ground->GetState(), State::Running);
  // The head keeps its height, so its nearest approach to a goal is the height difference. At 1.9
  // m that is inside the reach of 2 m, and the move succeeds once the head is within about 0.6 m
  // in plan; at 2.35 m it never is.
  auto raised = worm->AssignMoveTask(VPSpatialTarget(HeadPos(*worm) + Vec3(0, -1.9f, 3)));
  RunSeconds(3);
  EXPECT_EQ(raised->GetState(), State::Success);
}

TEST_F(DataEaterTest, ABurrowArcsTenMetresWithAnApexOfTwelveAndAHalfThenDives) {
  const Ref<DataEater> worm = BootWorm();
  // Facing +z makes the distance covered by the arc readable as a change in z alone.
  worm->GetHead()->SetForward(Vec3::Forward());
  const Vec3 start = HeadPos(*worm);
  int finishes = 0;
  auto task = worm->Burrow();
  task->onFinish.Add(ListenerOwner::Forever(), [&] { ++finishes; });
  float apex = 0;
  // Samples each frame for 1.45 s and keeps the greatest rise over the starting height, so the
  // apex is found without knowing when it comes.
  for (float t = 0; t < 1.45f; t += Time::Delta()) {
    RunFrames(1);
    apex = std::max(apex, HeadPos(*worm).y - start.y);
  }
  EXPECT_NEAR(apex, 12.5f, 0.1f);
  RunFrames(10);
  EXPECT_NEAR(HeadPos(*worm).z - start.z, 10, 1.0f) << "and the dive goes on down";
  ASSERT_TRUE(RunToEnd(task->coroutine, 10));
  EXPECT_TRUE(worm->IsBurrowed());
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(IsNear(worm->GetHead()->GetForward(), Vec3::Forward()));

  auto again = worm->Burrow();
  // The listener is added after the call has already set the state to success, so it misses that
  // first finish. The count goes from 1 to 2 only through the one raised when the arc ends.
  again->onFinish.Add(ListenerOwner::Forever(), [&] { ++finishes; });
  EXPECT_EQ(again->GetState(), State::Success) << "already burrowed";
  ASSERT_TRUE(RunToEnd(again->coroutine, 10));
  EXPECT_EQ(finishes, 2) << "the arc still runs and finishes it again";

  ASSERT_TRUE(RunToEnd(worm->UnBurrow()->coroutine, 10));
  EXPECT_FALSE(worm->IsBurrowed());
}

TEST_F(DataEaterTest, SplinesAreJoinedWhereTheyMayBeAndFollowedToTheirEnd) {
  // A spline along the ground, starting 10 m ahead of the head, 6 m long.
  const std::string path = R"(, {"name": "Eater path", "template": "@templates/splines/straight",
      "position": [200, 0, 210]})";
  const Ref<DataEater> worm = BootWorm(2.35f, path);
  const Ref<Curvanta::BezierSpline> spline = Find<Curvanta::BezierSpline>("Eater path");
  auto task = std::make_shared<DataEater::SplineTask>();
  task->spline = spline;
  // Zero forbids skipping any of the spline's start, so the worm must first travel to its
  // beginning.
  task->maxStartSkipDistance = 0;
  worm->FollowSpline(task);
  RunFrames(2);
  ASSERT_TRUE(task->activeSubtask) << "approached on the ground first";
  // The approach is a move task of its own, held by the spline task and also reported as the
  // worm's active move.
  EXPECT_EQ(worm->GetActiveMoveTask(), task->activeSubtask);
  // The head rides 2.35 m above the spline, outside the normal reach, so this join could not end
  // if height were counted.
  ASSERT_TRUE(RunToEnd(task->coroutine, 10)) << "a ground-bound join is reached in plan";
  EXPECT_EQ(task->GetState(), State::Success);
  EXPECT_EQ(task->currentT, 1.0f);
  // The head finishes on the spline itself at y = 0, not at its riding height: the start at z =
  // 210 plus 6 m of length.
  EXPECT_TRUE(IsNear(HeadPos(*worm), Vec3(200, 0, 216)));

  // Joined at its far end, with no limit it skips ahead; with 0 it starts from the start.
  auto skipping = worm->FollowSpline(spline);
  // Read before any frame runs, so the place to join is chosen in the call. The head is at the far
  // end, so the nearest point is close to t = 1 and no approach is needed.
  EXPECT_GT(skipping->currentT, 0.9f);
  EXPECT_FALSE(skipping->activeSubtask);
  auto fromStart = std::make_shared<DataEater::SplineTask>();
  fromStart->spline = spline;
  fromStart->maxStartSkipDistance = 0;
  worm->FollowSpline(fromStart);
  RunFrames(1);
  // Keeps the approach alive on its own, so its state can be read after the parent is aborted.
  auto approach = fromStart->activeSubtask;
  ASSERT_TRUE(approach);
  worm->AbortActiveTask();
  EXPECT_EQ(approach->GetState(), State::Aborted) << "with its parent";
}

TEST_F(DataEaterTest, AResetPutsTheHeadAtItsWakePoseWithTheChainStraightAndTheMouthShut) {
  const Ref<DataEater> worm = BootWorm();
  // Taken before the worm moves, as the pose that the reset must restore.
  const VPTransform spawn = worm->GetHeadSpawnTrans();
  auto task = worm->AssignMoveTask(VPSpatialTarget(Vec3(230, 0, 230)));
  worm->Scream(false, false);
  RunSeconds(3);
  worm->DoReset();
  EXPECT_EQ(task->GetState(), State::Aborted);
  EXPECT_TRUE(IsNear(HeadPos(*worm), spawn.position));
  const Ref<DataEaterMouth> mouth = worm->GetMouthController();
  EXPECT_EQ(mouth->GetOpennessByHandle(worm->GetScreamMouthOpennessHandle()), 0);
  const auto& segments = worm->GetBodySegments();
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    // Segment i lies 2 m times (i + 1) behind the head: 2 m for the first, 4 m for the second. No
    // frame has run since the reset, so the chain is laid out by it directly and not pulled
    // straight by movement.
    EXPECT_TRUE(IsNear(segments[i]->GetTransform()->GetPosition(),
                       spawn.position - worm->GetHead()->GetForward() * 2.0f * float(i + 1)));
  }
}

TEST_F(DataEaterTest, TheMouthFollowsItsWidestRequestAtAConstantRate) {
  const Ref<DataEater> worm = BootWorm();
  const Ref<DataEaterMouth> mouth = worm->GetMouthController();
  const int a = mouth->GetNewOpennessHandle();
  const int b = mouth->GetNewOpennessHandle();
  mouth->SetOpennessByHandle(a, 0.25f);
  // The requests are not added up: with 0.25 and 1 the mouth heads for 1.
  mouth->SetOpennessByHandle(b, 1);
  RunSeconds(0.5f);
  EXPECT_NEAR(mouth->GetOpenness(), 0.5f, 0.05f);  // one second from shut to open
  RunSeconds(0.6f);
  EXPECT_EQ(mouth->GetOpenness(), 1);
  // With this request gone, the 0.25 of the other handle is the widest. The mouth falls from 1 to
  // 0.5 in half a second, needs only 0.25 s more, and must then stop at 0.25 and not shut.
  mouth->SetOpennessByHandle(b, 0);
  RunSeconds(0.5f);
  EXPECT_NEAR(mouth->GetOpenness(), 0.5f, 0.05f);
  RunSeconds(0.5f);
  EXPECT_EQ(mouth->GetOpenness(), 0.25f);
  // A handle that was never given out is refused, not quietly added.
  EXPECT_THROW(mouth->SetOpennessByHandle(99, 1), std::out_of_range);
}

TEST_F(DataEaterTest, AScreamLeftOpenHoldsThenClosesOnRequestWhileItsSoundPlaysOn) {
  const Ref<DataEater> worm = BootWorm();
  const Ref<DataEaterMouth> mouth = worm->GetMouthController();
  const int handle = worm->GetScreamMouthOpennessHandle();
  const RoutineHandle scream = worm->Scream(false, true);
  RunSeconds(1);
  // Opening takes 2 s and follows the square of the elapsed share, so halfway it is 0.5 * 0.5 =
  // 0.25.
  EXPECT_NEAR(mouth->GetOpennessByHandle(handle), 0.25f, 0.05f);  // t squared
  RunSeconds(1.1f);
  EXPECT_EQ(mouth->GetOpennessByHandle(handle), 1);
  // This makes 5.4 s in all. Opening for 2 s and holding for 3.5 s ends at 5.5 s, so the scream is
  // checked just before its end here and at 5.8 s below.
  RunSeconds(3.3f);
  EXPECT_TRUE(scream.IsActive()) << "holds for the clip less six seconds";
  RunSeconds(0.4f);
  EXPECT_FALSE(scream.IsActive());
  EXPECT_EQ(mouth->GetOpennessByHandle(handle), 1) << "stays open";

  const RoutineHandle close = worm->CloseUnfinishedScream(false, false);
  RunSeconds(1);
  // One second into closing the mouth is still about 0.71 open.
  EXPECT_NEAR(mouth->GetOpennessByHandle(handle), std::sqrt(0.5f), 0.05f);
  ASSERT_TRUE(RunToEnd(close, 2));
  EXPECT_EQ(mouth->GetOpennessByHandle(handle), 0);
}

TEST_F(DataEaterTest, AScreamPulsesTheWorldEveryThreeQuartersOfASecondOfItsHoldUnlessTurnedOff) {
  const Ref<DataEater> worm = BootWorm();
  for (const bool pulses : {true, false}) {
    DataEater::enablePulseDuringRoars = pulses;
    // The log count keeps growing through the test, so each round compares it with its own
    // starting value.
    const int before = CountLogged("Beginning Pulse");
    ASSERT_TRUE(RunToEnd(worm->Scream(false, true), 8));
    // A hold of 3.5 s: pulses at its start and 0.75, 1.5, 2.25 and 3 s in.
    EXPECT_EQ(CountLogged("Beginning Pulse") - before, pulses ? 5 : 0) << pulses;
    // The scream leaves the mouth open, so it is closed before the next round starts.
    ASSERT_TRUE(RunToEnd(worm->CloseUnfinishedScream(false, false), 3));
  }
  // The switch is static and outlives this worm, so it is set back for the tests that follow.
  DataEater::enablePulseDuringRoars = true;
}

TEST_F(DataEaterTest, EatingDrainsLifeOnceAndAVisualsOnlyEatJustHidesTheObject) {
  std::string crates;
  for (int i = 0; i < 3; ++i) {
    crates += fmt::format(
        R"(, {{"name": "Eaten crate {}", "position": [{}, 1, 204], "layer": "ExteriorDynamic",
              "components": {{"RigidBody": {{"useGravity": false}}, "BoxCollider": {{}}, "VPObject": {{}}}}}})",
        i, 199 + i);
  }
  const Ref<DataEater> worm = BootWorm(2.35f, crates);
  const Ref<DataEaterMouth> mouth = worm->GetMouthController();
  const int eatHandle = worm->GetEatMouthOpennessHandle();
  const Ref<VPObject> first = Find<VPObject>("Eaten crate 0");
  const Ref<VPObject> second = Find<VPObject>("Eaten crate 1");
  const Ref<VPObject> shown = Find<VPObject>("Eaten crate 2");
  const float shownLife = shown->GetCurrentLife();

  const RoutineHandle eatFirst = worm->EatVpObject(first, false);
  RunSeconds(0.25f);
  // Starts 0.25 s after the first, so the two eats overlap and the second ends later.
  const RoutineHandle eatSecond = worm->EatVpObject(second, false);
  EXPECT_TRUE(worm->EatVpObject(first, false).HasFinished()) << "already in the gullet";
  EXPECT_LT(first->GetCurrentLife(), first->totalLife);
  // The mouth asks for the same 0.25 with two objects in the gullet as with one, and lets go only
  // when the last is down.
  EXPECT_EQ(mouth->GetOpennessByHandle(eatHandle), 0.25f);
  ASSERT_TRUE(RunToEnd(eatFirst, 1));
  EXPECT_EQ(mouth->GetOpennessByHandle(eatHandle), 0.25f) << "the second is still going down";
  ASSERT_TRUE(RunToEnd(eatSecond, 1));
  EXPECT_EQ(mouth->GetOpennessByHandle(eatHandle), 0);
  EXPECT_TRUE(worm->GetObjectsInGullet().empty());

  // An eat for show hides the object but leaves its life as it was, so nothing that answers to its
  // death is set off.
  ASSERT_TRUE(RunToEnd(worm->EatVpObject(shown, true), 1));
  EXPECT_FALSE(shown->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(shown->GetCurrentLife(), shownLife);
  EXPECT_EQ(mouth->GetOpennessByHandle(eatHandle), 0.25f) << "until a real eat empties the gullet";
}

TEST_F(DataEaterTest, ThePerceptionReportsGrabbableObjectsButNotItsOwnParts) {
  const std::string objects =
      R"(, {"name": "Tasty crate", "position": [300, 1, 300], "layer": "ExteriorDynamic",
      "components": {"RigidBody": {"useGravity": false}, "BoxCollider": {}, "VPObject": {}}})";
  const std::string ownPart =
      R"([{"name": "Own scale", "position": [300, 1, 310], "layer": "ExteriorDynamic",
      "components": {"RigidBody": {"useGravity": false}, "BoxCollider": {}, "VPObject": {}}}])";
  const Ref<DataEater> worm = BootWorm(2.35f, objects, ownPart);
  std::vector<std::string> heard;
  worm->GetPerception()->onMouthHitVpObject.Add(ListenerOwner::Forever(), [&](VPObject& obj) {
    heard.push_back(obj.GetSceneObject()->GetName());
  });
  // The worm's own part goes to the same spot as the crate below and has the same components, so
  // only its place under the worm can explain the silence.
  Find("Own scale")->GetTransform()->SetPosition(HeadPos(*worm) + Vec3(0, 0, 3));
  RunFrames(3);
  EXPECT_TRUE(heard.empty()) << "a part of the worm itself";
  Find("Tasty crate")->GetTransform()->SetPosition(HeadPos(*worm) + Vec3(0, 0, 3));
  RunFrames(3);
  // The list must hold exactly one name, so the crate is reported once although three frames pass.
  EXPECT_EQ(heard, std::vector<std::string>{"Tasty crate"});
}

TEST_F(DataEaterTest, SegmentsShowTheirIndividualScalesWhenTheBodyAsks) {
  const Ref<DataEater> worm = BootWorm();
  const auto& segments = worm->GetBodySegments();
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    EXPECT_EQ(segments[i]->GetSegmentIndex(), i);
    EXPECT_FALSE(segments[i]->GetUseIndividualVpObjects());
  }
  EXPECT_TRUE(Find("Test worm/Eater segment 0/Combined scales")->IsActiveSelf());
  // Called again on a running segment with the same index, so only the choice of scales changes:
  // the combined model is hidden and the separate ones are shown.
  segments[0]->Initialize(0, true);
  EXPECT_FALSE(Find("Test worm/Eater segment 0/Combined scales")->IsActiveSelf());
  EXPECT_TRUE(Find("Test worm/Eater segment 0/Scales")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
