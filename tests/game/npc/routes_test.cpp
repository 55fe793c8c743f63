/*
 * Checks the ways in which characters and simple movers follow a route: a node graph, a list of
 * waypoints, a guide's path with halts, a boat's path, and goals reached without a navigation
 * mesh. Most tests boot a layout on the court, start a walk with callbacks that record waypoint
 * indices in `hits` and results in `outcomes`, and step the game until it ends. The exact contents
 * of those lists matter, since they show order, double reports and missing reports alike.
 */
#include "court_fixture.h"
#include "game/npc/paths/navigation_map.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/npc/paths/simple_movers.h"
#include "game/npc/paths/waypoint_path.h"
#include "support/sanitized.h"

namespace vp {
namespace {

using RoutesTest = CourtTest;
using SimpleNavMap::NavigationMap;

// The legs are 2 m from a to b and 1.5 m from b to c. Corner c is turned 90 degrees, so that its
// forward is the world's right. The boat's timing and final facing are worked out from these
// numbers.
constexpr std::string_view kTriangle = R"(
  {"name": "Triangle", "components": {"WaypointPath": {}}, "children": [
    {"name": "Corner a", "position": [0, 0, 1.5]}, {"name": "Corner b", "position": [2, 0, 1.5]},
    {"name": "Corner c", "position": [2, 0, 0], "rotation": [0, 90, 0]}]})";

// A missing route gives an empty list, so a comparison fails cleanly instead of dereferencing
// null.
std::vector<int> AddressesOf(const std::shared_ptr<SimpleNavMap::NavPath>& path) {
  std::vector<int> addresses;
  if (!path) return addresses;
  for (const auto& node : path->GetPathNodes()) addresses.push_back(node->GetAddress());
  return addresses;
}

TEST_F(RoutesTest, TheGraphBacksOutOfSideRoomsAndItsRouteIsWalked) {
  // The side room 1-2 leads toward the goal 4 but not to it. 5 and 6 are an island.
  Boot(R"({"name": "Street map", "components": {"NavigationMap": {
      "_allNodes": ["n0", "n1", "n2", "n3", "n4", "n5", "n6"]}}, "children": [
    {"name": "n0", "components": {"NavNode": {"_address": 0, "_connections": ["../n3", "../n1"]}}},
    {"name": "n1", "position": [0, 0, 1], "components": {"NavNode": {"_address": 1, "_connections": ["../n0", "../n2"]}}},
    {"name": "n2", "position": [0, 0, 2], "components": {"NavNode": {"_address": 2, "_connections": ["../n1"]}}},
    {"name": "n3", "position": [2, 0, 1], "components": {"NavNode": {"_address": 3, "_connections": ["../n0", "../n4"]}}},
    {"name": "n4", "position": [0, 0, 3], "components": {"NavNode": {"_address": 4, "_nodeName": "door", "_connections": ["../n3"]}}},
    {"name": "n5", "position": [8, 0, 0], "components": {"NavNode": {"_address": 5, "_connections": ["../n6"]}}},
    {"name": "n6", "position": [9, 0, 0], "components": {"NavNode": {"_address": 6, "_connections": ["../n5"]}}}]})");
  const NavigationMap& map = *Find<NavigationMap>("Street map");
  // Judged by distance, the side room looks better: n1 is 2 m from the door and n3 about 2.8 m.
  // The search may try it, but the finished route must hold no trace of 1 or 2.
  EXPECT_EQ(AddressesOf(map.GetPath(kCourt, "door")), (std::vector{0, 3, 4}));
  // The same side room has to be entered when the goal lies inside it.
  EXPECT_EQ(AddressesOf(map.GetPath(4, 2)), (std::vector{4, 3, 0, 1, 2}));
  // Two positions nearest to the same node give a route of that one node, whereas asking by
  // address from a node to itself, on the next line, gives none.
  EXPECT_EQ(AddressesOf(map.GetPath(kCourt, kCourt, false)), std::vector{0});
  EXPECT_FALSE(map.GetPath(0, 0));
  EXPECT_FALSE(map.GetPath(0, 99));
  EXPECT_FALSE(map.GetPath(kCourt, "window"));
  ExpectError("0 PathStep");
  // Node 5 is on the island, so there is no route. The task is refused with an error and its
  // callback still reports failure, which is the first entry in `outcomes`.
  legs->AssignSimpleNavPathTask(map.GetPath(0, 5), Record());

  // The nearest node is n4, about 1.1 m away. With `true` as the last argument of `GetPath` the
  // exact point is added as a further step after it.
  const Vec3 end = kCourt + Vec3(-1, 0, 3.5f);
  std::vector<int> hits;
  legs->AssignSimpleNavPathTask(map.GetPath(kCourt, end, true), false, Record(),
                                [&](int index) { hits.push_back(index); });
  ASSERT_TRUE(RunUntilIdle());
  // The indices are positions along the route, not node addresses: 0, 1 and 2 are nodes 0, 3 and
  // 4, and 3 is the added end point.
  EXPECT_EQ(hits, (std::vector{0, 1, 2, 3}));
  EXPECT_EQ(outcomes, (std::vector{false, true}));
  EXPECT_TRUE(StandsAt(end));
}

TEST_F(RoutesTest, AGraphSearchStopsAtAThousandSteps) {
  // The map is spawned on its own. This test boots no court, so `npc` and `legs` are not set here.
  const Ref<NavigationMap> map = Spawn<NavigationMap>();
  Ref<SimpleNavMap::NavNode> last = map->AddNewNode(Vec3::Zero());
  for (int i = 1; i <= 1001; ++i) {
    const auto node = map->AddNewNode(Vec3::Right() * static_cast<float>(i));
    // Joins each node to the one before it, which makes a chain with addresses 0 to 1001. The
    // searches below run from 0 upward, so a link has to serve in both directions.
    node->ConnectToNode(std::exchange(last, node));
  }
  map->Initialize();
  // The longest chain that is still allowed: 1000 steps, which pass through 1001 nodes. One node
  // further, the search gives up with an error and returns no route.
  EXPECT_EQ(AddressesOf(map->GetPath(0, 1000)).size(), 1001u);
  ExpectError("Dangerous While Situation");
  EXPECT_FALSE(map->GetPath(0, 1001));
}

TEST_F(RoutesTest, AWaypointWalkEndsOnceOrLoopsUntilCancelled) {
  Boot(kTriangle);
  const Ref<WaypointPath> path = Find<WaypointPath>("Triangle");
  std::vector<int> hits;
  // Room for the seven hits this test records, so that `push_back` never grows the vector while
  // allocations are being counted.
  hits.reserve(8);
  const auto onHit = [&](int index) { hits.push_back(index); };
  const int once = legs->AssignWaypointPathTask(path, true, Record(), onHit);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(StandsAt(PlaceOf("Corner c")));

  path->isLooping = true;
  const int loop = legs->AssignWaypointPathTask(path, true, Record(), onHit);
  // Three hits come from the first walk, so the fourth is the loop's first corner. Counting starts
  // there, after the set-up of the walk is over.
  ASSERT_TRUE(RunUntil([&] { return hits.size() == 4; }));
  // Each leg's task holds the walk itself, so a lap takes nothing from the heap.
  bool hasLapped = false;
  // From the fourth hit to the seventh is exactly one lap: corners b, c and a again. The attribute
  // is needed because the check on `taken` is left out of sanitized builds.
  [[maybe_unused]] const int taken =
      CountAllocations([&] { hasLapped = RunUntil([&] { return hits.size() == 7; }); });
  ASSERT_TRUE(hasLapped);
#ifndef VP_TEST_SANITIZED
  EXPECT_EQ(taken, 0);
#endif
  // The id belongs to the walk that has already ended, so the loop now under way must not be
  // touched by it.
  legs->CancelWaypointPathById(once);
  EXPECT_TRUE(legs->HasTask());
  legs->CancelWaypointPathById(loop);
  EXPECT_EQ(hits, (std::vector{0, 1, 2, 0, 1, 2, 0}));
  // The first walk reports success, the cancelled loop failure, and each of them just once.
  EXPECT_EQ(outcomes, (std::vector{true, false}));
}

TEST_F(RoutesTest, AnAwaitedWalkReportsOnceAndOneWhoseWaiterStopsEndsUnheard) {
  Boot(kTriangle);
  const auto walk =
      legs->AssignAndAwaitMovementTask(Find("Corner b")->GetTransform(), true, Record());
  ASSERT_TRUE(RunUntil([&] { return walk.HasEnded(); }));
  EXPECT_TRUE(walk.GetResult());
  // Empties `outcomes` as it reads it, so the next part starts from nothing.
  EXPECT_EQ(std::exchange(outcomes, {}), std::vector{true});

  // The walk goes on without its waiter, and its end reaches nobody.
  const auto stopped =
      legs->AssignAndAwaitMovementTask(Find("Corner c")->GetTransform(), true, Record());
  // Ends the waiting only. The character keeps its task, as the next line shows.
  stopped.Stop();
  EXPECT_TRUE(legs->HasTask());
  legs->CancelTask();
  EXPECT_FALSE(legs->HasTask());
  // Gives a late callback two frames in which to show itself.
  RunFrames(2);
  EXPECT_TRUE(outcomes.empty());

  // A waiter whose walk is replaced hears that it failed.
  const auto replaced =
      legs->AssignAndAwaitMovementTask(Find("Corner a")->GetTransform(), true, Record());
  legs->AssignMovementTask(Find("Corner c")->GetTransform(), true);
  ASSERT_TRUE(RunUntil([&] { return replaced.HasEnded(); }));
  EXPECT_FALSE(replaced.GetResult());
  EXPECT_EQ(outcomes, std::vector{false});
}

TEST_F(RoutesTest, AGuideHoldsAtAWaypointUntilTheMechCatchesUp) {
  Boot(
      R"({"name": "Guided way", "components": {"NPCWaypointPath": {"waypointPath": ["Halt", "Way out"]}}, "children": [
    {"name": "Halt", "position": [0, 0, 2], "components": {"NPCWaypoint": {"waitForMech": true, "mechCollisionTrigger": "../Muster"}}},
    {"name": "Way out", "position": [2, 0, 2], "components": {"NPCWaypoint": {}}},
    {"name": "Muster", "position": [-6, 1.5, 0], "components": {"BoxCollider": {"isTrigger": true, "size": 3}, "MechCollisionTrigger": {}}}]})");
  const Ref<NPCWaypointPath> path = Find<NPCWaypointPath>("Guided way");
  std::string events;
  // Both waypoints write to one string, so the order of arrivals and departures can be read from
  // it: `<` is an arrival and `>` a departure.
  for (const Ref<NPCWaypoint> waypoint : path->waypointPath) {
    waypoint->OnBushEnter.Add(*npc, [&] { events += '<'; });
    waypoint->OnBushExit.Add(*npc, [&] { events += '>'; });
  }
  const RoutineHandle replaced = npc->MoveAlongWaypointPath(path, 1, false);
  // Too short a time to cover the 2.8 m to the way out, so the replaced walk leaves nothing in
  // `events`.
  RunFrames(5);
  // With `false` as the last argument a new walk is refused while another is under way, and the
  // handle that comes back is inactive. With `true`, on the next line, it takes the other's place
  // and ends it.
  EXPECT_FALSE(npc->MoveAlongWaypointPath(path, 0, false).IsActive());
  const RoutineHandle walk = npc->MoveAlongWaypointPath(path, 0, true);
  EXPECT_FALSE(replaced.IsActive());
  // The walk must not end within the 3 s. The single `<` below shows that the guide reached the
  // halt and has not left it.
  EXPECT_FALSE(RunToEnd(walk, 3));
  EXPECT_EQ(events, "<");
  EXPECT_TRUE(StandsAt(PlaceOf("Halt")));

  Switch().TeleportMechAndBody(PlaceOf("Muster").WithY(0), {}, SpawnConfig::DataBodyInMech);
  ASSERT_TRUE(RunToEnd(walk, 4));
  EXPECT_EQ(events, "<><>");
  EXPECT_TRUE(StandsAt(PlaceOf("Way out")));
  // The flag has to be cleared at the end, or the character would still count as walking a path.
  EXPECT_FALSE(npc->isOnWaypointPath);
}

TEST_F(RoutesTest, ASimpleMoverKeepsItsSpeedAndReportsOnce) {
  // It starts on the first point, so that the first leg has no length.
  Boot(std::string(kTriangle) + R"(, {"name": "Punt", "position": [0, 0, 1.5], "components": {
    "SimpleWaypointLocomotion": {"withBob": false}, "SimpleBoatLocomotion": {"locomotion": ".", "moveSpeed": 2}}})");
  const Ref<SimpleBoatLocomotion> boat = Find<SimpleBoatLocomotion>("Punt");
  int ends = 0;
  boat->finishedWalking.Add(*boat, [&] { ++ends; });
  const float began = Time::Now();
  ASSERT_TRUE(RunToEnd(boat->MoveInPath(Find<WaypointPath>("Triangle"))));
  // The legs are 0, 2 and 1.5 m, together 3.5 m, which take 1.75 s at a speed of 2. A pause at the
  // first point or at a corner would show up here.
  EXPECT_NEAR(Time::Now() - began, 1.75f, 0.15f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(IsNear(PlaceOf("Punt"), PlaceOf("Corner c")));
  // The last leg runs along negative z, so this facing cannot come from the movement. It is taken
  // from corner c's rotation.
  EXPECT_TRUE(IsNear(boat->GetTransform()->GetForward(), Vec3::Right()));
}

TEST_F(RoutesTest, EachStrategyWithoutAMeshArrivesEvenAtAGoalThatMoved) {
  Boot(
      R"({"name": "Lure"}, {"name": "Rail", "template": "@templates/splines/straight", "position": [3, 0, 0]},
    {"name": "Slider", "position": [3, 0, 0], "children": [{"name": "Hull"}], "components": {
      "PathUserLocomotionHelper": {"_bezierSpline": "../Rail"}, "ModularNpcLocomotion": {"meshPivot": "Hull", "_usePathUser": true}}},
    {"name": "Plodder", "position": [-3, 0.1, 0], "layer": "ExteriorDynamic", "children": [{"name": "Hull"}], "components": {
      "CharacterController": {"center": [0, 1, 0]}, "ModularNpcLocomotion": {"meshPivot": "Hull", "_useCharacterController": true}}},
    {"name": "Flier", "position": [6, 1, 0], "children": [{"name": "Hull"}], "components": {
      "ModularNpcLocomotion": {"meshPivot": "Hull", "_useDirectFlight": true}}})");
  // The second case for the slider starts where the first one ended, at z = 3, so it has to travel
  // back along the rail.
  const std::tuple<const char*, LocomotionStrategy, Vec3> cases[] = {
      {"Slider", LocomotionStrategy::Other, {3, 0, 3}},
      {"Slider", LocomotionStrategy::Other, {3, 0, 1}},
      {"Plodder", LocomotionStrategy::CharacterController, {-4, 0, 2}},
      {"Flier", LocomotionStrategy::DirectFlight, {6, 3, 2}}};
  for (const auto& [name, strategy, place] : cases) {
    SCOPED_TRACE(name);
    // `RunUntilIdle` watches `legs`, so it has to point to the mover of this case.
    legs = Find<BaseNpcLocomotion>(name);
    // The new decision after a warp is for a point far from where the goal first was.
    const Ref<Transform> lure = Find("Lure")->GetTransform();
    lure->SetLocalPosition({0, 5, -8});
    legs->AssignMovementTask(lure, false, Record());
    lure->SetLocalPosition(place);
    // A warp to the spot where the mover already stands: it changes no position and only makes the
    // strategy be chosen again.
    legs->WarpNpc(PlaceOf(name));
    RunFrames(2);
    EXPECT_EQ(legs->GetLocomotionStrategy(), strategy);
    EXPECT_TRUE(RunUntilIdle());
    EXPECT_TRUE(IsNear(PlaceOf(name), kCourt + place, 0.45f));
    EXPECT_EQ(std::exchange(outcomes, {}), std::vector{true});
  }
}

}  // namespace
}  // namespace vp
