/*
 * Pins down how splines evaluate, how they are edited, and how they drive the objects that run
 * along them. Most tests start from the straight template, a spline whose three points lie at z 0,
 * 3 and 6, so the expected positions can be worked out by hand. A test either queries or edits the
 * spline directly, or hands it to walkers, particles or ropes and then runs simulated time before
 * looking at where things ended up. The tube and flight tests at the end boot through GameTest
 * instead of loading into the plain world of SplineTest.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/rooms/splines/basic_curve_animation.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/bezier_walkers.h"
#include "game/rooms/splines/mesh_tunnel.h"
#include "game/rooms/splines/particles_follow_bezier.h"
#include "game/rooms/splines/ropes.h"
#include "game/rooms/splines/spline_placement.h"
#include "game/rooms/splines/spline_tube.h"
#include "support/game_test.h"

namespace vp::Curvanta {
namespace {

class SplineTest : public WorldTest {
 protected:
  SplineTest() {
    // The numbers in the tests rest on this template: the spacing is 3 and the handles are 1 unit
    // long, which gives the constant tangent of 3 * 1 = 3 along z.
    LoadObjects(R"({"template": "@templates/splines/straight"})");
    spline = Find<BezierSpline>("Spline");
  }

  // Looks the point up anew on each call, which matters because tests swap, drop and replace
  // points. A reference kept across such an edit would go on naming the old point rather than the
  // one now at the index.
  BezierPoint& Point(int index) { return *(*spline)[index]; }

  Ref<BezierSpline> spline;
};

TEST_F(SplineTest, EvaluatesAndSeesEveryMoveAtOnce) {
  EXPECT_TRUE(IsNear(spline->GetPoint(0.25f), {0, 0, 1.5f}));
  EXPECT_TRUE(IsNear(spline->GetTangent(0.7f), {0, 0, 3}));
  EXPECT_NEAR(spline->GetLength(), 6.0f, 1e-3f);
  // From t 0, a travel distance of 4.5 leads to t 0.5, so the conversion does not simply divide by
  // the length of 6. By the same rate a whole pass takes 9 units, which is why the shuttle in the
  // walker test has speed 9.
  EXPECT_NEAR(spline->CalculateNormalizedTGivenTravelDistance(0.0f, 4.5f), 0.5f, 1e-4f);
  spline->GetTransform()->Translate({1, 0, 0});
  // Without loop, a t past the end is clamped, so 2.0 gives the last point, moved along with the
  // spline's transform. With loop set, t 1.0 is the first point again, because the curve now
  // closes.
  EXPECT_TRUE(IsNear(spline->GetPoint(2.0f), {1, 0, 6}));
  spline->loop = true;
  EXPECT_TRUE(IsNear(spline->GetPoint(1.0f), {1, 0, 0}));
  EXPECT_EQ(CountAllocations([&] { spline->GetPoint(0.9f); }), 0);
}

TEST_F(SplineTest, TablesConvertBothWaysAndFollowTheCurve) {
  // Moving the last point aside bends the curve. On the straight template t and distance would be
  // proportional, and a table that ignored the curve could still pass.
  Point(2).SetPosition({9, 2, 6});
  spline->AutoConstructSpline();
  for (const float t : {0.1f, 0.5f, 0.9f}) {
    // The round trip goes from t to the normalized distance and back, so the two tables are
    // checked against each other rather than against fixed numbers.
    EXPECT_NEAR(spline->NormalizedDistToT(spline->GetDistanceTraveledByT(t, true)), t, 1e-3f);
    EXPECT_TRUE(IsNear(spline->GetInterpolatedPreComputedRotation(t, true) * Vec3::Forward(),
                       spline->GetTangent(t).Normalized()));
  }
  // Input outside the range is clamped before any lookup, even infinity. The ends are compared
  // exactly because they must not be the product of interpolation.
  EXPECT_EQ(spline->GetDistanceTraveledByT(-5.0f), 0.0f);
  EXPECT_EQ(spline->GetDistanceTraveledByT(Math::kInfinity, true), 1.0f);
  EXPECT_EQ(spline->NormalizedDistToT(1.0f), 1.0f);
}

TEST_F(SplineTest, HandlesAreCoupledAndAnchorsFollowed) {
  Point(1).SetHandleMode(BezierPoint::HandleMode::Aligned);
  Point(1).SetFollowingControlPointPosition({4, 0, 3});
  // Aligned keeps the handles on one line but leaves the other one its own length. The following
  // handle now points 4 units along +x, so the preceding one turns to -x and stays 1 unit long.
  EXPECT_TRUE(IsNear(Point(1).GetPrecedingControlPointPosition(), {-1, 0, 3}));

  const auto anchor = SceneObject::Create("Anchor")->GetTransform();
  Point(1).SetAnchoredToTransform(anchor);
  // Anchoring alone moves nothing, so the handle still reads as before although the point lies at
  // z 3. Once the anchor moves, the point takes its exact position: {0, 5, 0} shows that no offset
  // from the time of anchoring is kept.
  EXPECT_TRUE(IsNear(Point(1).GetFollowingControlPointPosition(), {4, 0, 3}));
  anchor->SetPosition({0, 5, 0});
  EXPECT_TRUE(IsNear(Point(1).GetPosition(), {0, 5, 0}));

  Point(0).SetAnchoredToPoint(Point(2));
  Point(2).SetFollowingControlPointPosition({2, 0, 6});
  // Point 0 now shares the place of point 2 at z 6 and follows its handles too. The following
  // handle lies at x 2, so the preceding one is mirrored to x -2.
  EXPECT_TRUE(IsNear(Point(0).GetPrecedingControlPointPosition(), {-2, 0, 6}));
}

TEST_F(SplineTest, ConstructionSpacesTheHandlesOfEvenPointsEvenly) {
  Point(1).SetFollowingControlPointPosition({5, 5, 5});
  spline->AutoConstructSpline();
  // The handle set to {5, 5, 5} is discarded. With a spacing of 3 this construction puts handles a
  // third of the way along, 3 + 1 = 4, the second one a sixth, 0.5, and the linear path halfway, 6
  // - 1.5 = 4.5.
  EXPECT_TRUE(IsNear(Point(1).GetFollowingControlPointPosition(), {0, 0, 4}));
  spline->AutoConstructSpline2();
  EXPECT_TRUE(IsNear(Point(0).GetFollowingControlPointPosition(), {0, 0, 0.5f}));
  spline->ConstructLinearPath();
  EXPECT_TRUE(IsNear(Point(2).GetPrecedingControlPointPosition(), {0, 0, 4.5f}));
  // A lone point has no neighbour to take a direction from, and the construction must cope with
  // that.
  spline->GetEndPoints().resize(1);
  spline->AutoConstructSpline();
  EXPECT_EQ(Point(0).GetHandleMode(), BezierPoint::HandleMode::Mirrored);
}

TEST_F(SplineTest, TheRandomizerMovesAllButTheFirstPointAndRebuildsTheHandles) {
  // Equal minimum and maximum take the chance out of the wiggle: a moved point shifts by exactly 1
  // along x.
  LoadObjects(R"({"name": "Shaker", "components": {"SimpleSplineRandomizer": {
    "_minWiggle": [1, 0, 0], "_maxWiggle": [1, 0, 0]}}})");
  const auto randomizer = Find<SimpleSplineRandomizer>("Shaker");
  // The counts go downwards because resize is used here to drop points. With a count of 1 nothing
  // is left to move, but the handles must still be rebuilt.
  for (const int count : {3, 1}) {
    SCOPED_TRACE(count);
    spline->GetEndPoints().resize(count);
    const Vec3 first = Point(0).GetPosition();
    // Set to Free beforehand, so that finding Mirrored afterwards proves that the handles were
    // rebuilt.
    Point(0).SetHandleMode(BezierPoint::HandleMode::Free);
    randomizer->Randomize(spline);
    EXPECT_TRUE(IsNear(Point(0).GetPosition(), first));
    EXPECT_EQ(Point(0).GetHandleMode(), BezierPoint::HandleMode::Mirrored);
    if (count == 3) EXPECT_TRUE(IsNear(Point(2).GetPosition(), {1, 0, 6}));
  }
}

TEST_F(SplineTest, EditingKeepsTheListAndTheChildrenInStep) {
  EXPECT_TRUE(IsNear(spline->DuplicatePointAt(1)->GetPosition(), {0, 0, 3}));
  // The list has four points after the duplication. The swap brings the last one, named End, to
  // the front, and removing index 1 leaves three.
  spline->SwapPointsAt(3, 0);
  spline->RemovePointAt(1);
  // This is a copy, since auto drops the reference. Refresh reads the points again, and equality
  // with the copy shows that each edit was applied to the children in the same order as to the
  // list.
  const auto edited = spline->GetEndPoints();
  spline->Refresh();
  EXPECT_TRUE(spline->GetEndPoints() == edited);
  EXPECT_EQ(Point(0).GetName(), "End");

  // Two points are the least a spline keeps, so a removal is refused here. With two points the
  // valid insert positions are 0 to 2, the last one meaning an append, so 3 is refused with an
  // empty result. The child count proves that neither call left anything behind.
  spline->Initialize(2);
  ExpectError("Can't remove point");
  spline->RemovePointAt(0);
  ExpectError("Index 3 is out of range: [0,2]");
  EXPECT_FALSE(spline->InsertNewPointAt(3));
  EXPECT_EQ(spline->GetTransform()->GetChildCount(), 2);
}

TEST_F(SplineTest, WalkersAnnounceEachArrivalOnce) {
  const auto shuttle = Spawn<BezierWalkerWithSpeed>();
  shuttle->spline = spline;
  shuttle->speed = 9.0f;  // one second each way
  shuttle->travelMode = BezierWalkerWithSpeed::TravelMode::PingPong;
  const auto once = Spawn<BezierWalkerWithTime>();
  once->spline = spline;
  once->travelTime = 1.0f;
  int turns = 0;
  int arrivals = 0;
  shuttle->onPathCompleted.Add(shuttle, [&] { ++turns; });
  once->onPathCompleted.Add(once, [&] { ++arrivals; });
  // The shuttle arrives at 1, 2 and 3 seconds, hence three turns, and half a second remains before
  // the fourth. The frames with scale 0 and the two after it check that a walker resting at the
  // end does not announce itself again.
  RunSeconds(3.5f);
  Time::SetScale(0.0f);
  RunFrames(2);
  Time::SetScale(1.0f);
  RunFrames(2);
  EXPECT_EQ(turns, 3);
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(IsNear(once->GetTransform()->GetPosition(), {0, 0, 6}));
}

TEST_F(SplineTest, ChainsWrapAndParticlesTravelByAge) {
  const auto chain = Spawn<BezierChainWalker>();
  chain->spline = spline;
  // Starting just before the end makes the chain cross it during the run. The tail at z 0.06 is at
  // 0.06 / 6 = 0.01 of the path, so it has wrapped to the start instead of stopping at z 6.
  chain->headProgress = 0.99f;
  chain->joints = {chain->GetTransform(), SceneObject::Create("Tail")->GetTransform()};
  const auto system = Spawn<ParticleSystem>();
  const auto follower = system->AddComponent<ParticlesFollowBezier>();
  follower->spline = spline;
  follower->followMode = ParticlesFollowBezier::FollowMode::Strict;
  // With no speed of its own, the particle is moved by the spline alone. At the age of 2.5 seconds
  // it is halfway along, at z 3. The speed has to be set before Emit to apply to this particle.
  system->startSpeed = 0.0f;
  system->Emit(1);
  RunSeconds(2.5f);
  EXPECT_TRUE(IsNear(chain->joints[1]->GetPosition(), {0, 0, 0.06f}));
  EXPECT_TRUE(IsNear(system->GetParticles()[0].position, {0, 0, 3}, 0.05f));
}

TEST_F(SplineTest, ARopeEndsOnItsLastPointAndStopsAtALostOne) {
  const auto rope = Spawn<SplineRope>();
  for (int i = 0; i < 3; ++i) rope->controlPoints.push_back(Point(i).GetSceneObject());
  RunFrames();
  const auto line = rope->FindComponent<LineRenderer>();
  EXPECT_TRUE(IsNear(line->GetPosition(39), {0, 0, 6}));
  EXPECT_TRUE(IsNear(rope->PointOnSpline(1.0f), {0, 0, 6}));
  EXPECT_TRUE(IsNear(rope->PointOnSpline(-1.0f), {0, 0, 0}));
  // With one control point gone the rope must leave its line as last drawn. Moving point 0 makes
  // that visible: a redraw would have put position 0 at {1, 1, 1}.
  DestroyImmediately(rope->controlPoints[2]);
  Point(0).SetPosition({1, 1, 1});
  RunFrames();
  EXPECT_TRUE(IsNear(line->GetPosition(0), {0, 0, 0}));
}

TEST_F(SplineTest, AConnectionRopeStringsItsMidpointsEvenly) {
  LoadObjects(R"({"name": "A"}, {"name": "B", "position": [0, 0, 4]},
    {"name": "Rope", "components": {"ConnectionRope": {"_endA": "#A", "_endB": "#B",
      "_midpoints": ["#M1", "#M2", "#M3"]}}},
    {"name": "M1"}, {"name": "M2"}, {"name": "M3"})");
  // The positions are checked after the rope has had time to settle. Three midpoints divide the 4
  // units between A and B into four equal parts, so midpoint k comes to rest at z k.
  RunSeconds(5.0f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(IsNear(Find(fmt::format("M{}", k))->GetTransform()->GetPosition(),
                       {0, 0, static_cast<float>(k)}))
        << k;
  }
}

TEST_F(SplineTest, TunnelsFaceInward) {
  const auto ring = MeshTunnel::CreateTunnelSection({}, {}, 2.0f, 12);
  // Each of the 12 sides has four vertices of its own, 12 * 4 = 48, so neighbouring sides do not
  // share normals.
  EXPECT_EQ(ring->GetVertexCount(), 48);
  EXPECT_TRUE(IsNear(ring->GetData().normals[0], Vec3::Left()));
  const auto corridor = MeshTunnel::FromData({{0, 0, 1}});
  // The counts are quads times the six indices of their two triangles: four quads in the first
  // submesh and six in the second.
  EXPECT_EQ(corridor->GetData().submeshes[0].indices.size(), 4u * 6);
  EXPECT_EQ(corridor->GetData().submeshes[1].indices.size(), 6u * 6);
}

using SplineGameTest = GameTest;

TEST_F(SplineGameTest, ATubeKnowsItsForksAndBreaksUpUntilReset) {
  // Equal shatter times make the break-up repeatable. Side starts at z 3, on Main's middle point,
  // and turns 45 degrees away, which gives the fork its start T of 3 / 6 = 0.5.
  BootWith(R"({"name": "Tube", "components": {"SplineTube": {
      "Spline": "Main", "BranchSplines": [{"Spline": "Side", "BranchesFromPoint": "Main/Middle"}],
      "Destructible": true, "NBodyChunks": 2, "MinTimeToShatter": 1, "MaxTimeToShatter": 1,
      "combinedGeoRoot": "Whole", "destructibleGeoRoot": "Loose",
      "chunkRBs": ["Loose/A", "Loose/B"], "chunkTs": [{}, {"position": [0, 0, 3]}]}},
    "children": [
      {"name": "Main", "template": "@templates/splines/straight"},
      {"name": "Side", "template": "@templates/splines/straight", "position": [0, 0, 3], "rotation": [0, 45, 0]},
      {"name": "Whole"},
      {"name": "Loose", "active": false, "children": [
        {"name": "A", "components": {"RigidBody": {"isKinematic": true}}},
        {"name": "B", "components": {"RigidBody": {"isKinematic": true}}}]}]})");
  RunFrames();
  const auto tube = FindInScenes<SplineTube>();
  const auto& fork = tube->GetRuntimeBranchInfo(tube->Spline)->BranchPoints.at(0);
  // The steering values are normalized: the turning branch gets the full 1, although the sine of
  // 45 degrees is only about 0.71, and going straight on gets 0.
  EXPECT_FLOAT_EQ(fork.NextSplineNormalizedSteerDirs.at(0), 1.0f);
  EXPECT_NEAR(fork.NextSplineNormalizedSteerDirs.at(1), 0.0f, 1e-3f);
  EXPECT_NEAR(fork.NextSplineMainStartT.at(0), 0.5f, 1e-3f);

  // Loose starts inactive, so an ordinary search would miss the chunks.
  const auto chunks = tube->FindAllInChildren<RigidBody>(Search::IncludeInactive);
  // The second round shows that DoReset restores enough to destroy the tube again. Chunks come
  // loose one after another: at 0.3 seconds the first is free while the second is still kinematic,
  // and by 1.3 seconds the second has been switched off.
  for (int round = 0; round < 2; ++round) {
    tube->Destroy();
    RunSeconds(0.3f);
    EXPECT_FALSE(chunks[0]->IsKinematic());
    EXPECT_TRUE(chunks[1]->IsKinematic());
    RunSeconds(1.0f);
    EXPECT_FALSE(chunks[1]->GetSceneObject()->IsActiveSelf());
    tube->DoReset();
    EXPECT_TRUE(IsNear(chunks[1]->GetTransform()->GetLocalPosition(), {0, 0, 3}));
  }
}

TEST_F(SplineGameTest, AFlightEndsOnItsMovingTarget) {
  BootWith(R"({"name": "Empty"})");
  const auto flyer = Spawn<BasicCurveAnimation>();
  const auto target = SceneObject::Create("Target")->GetTransform();
  bool hasFinished = false;
  flyer->StartCurveAnimation(target, {1, 0, 0}, [&](bool done) { hasFinished = done; }, 0.5f);
  // Moved after the start, so the flight must read the target as it goes. A target position stored
  // at the start would end it at the origin.
  target->SetPosition({0, 4, 0});
  EXPECT_TRUE(RunUntil([&] { return hasFinished; }));
  EXPECT_TRUE(IsNear(flyer->GetTransform()->GetPosition(), {0, 4, 0}));
}

}  // namespace
}  // namespace vp::Curvanta
