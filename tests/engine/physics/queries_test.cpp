/*
 * Checks what rays, sweeps, overlaps and penetration tests answer, and how a character controller
 * moves. The query tests place colliders and ask at once, mostly without running a frame, so
 * answers have to reflect the current transforms. The controller tests work through Move, whose
 * result says what was touched below, at the sides or above; they step it by hand in slices of
 * 1/72 s. Several expected heights and distances contain the skin, the small gap that the
 * controller keeps from whatever it touches.
 */
#include "engine/physics/character_controller.h"
#include "physics_test_support.h"

namespace vp {
namespace {

using Queries = PhysicsTest;

// The shapes stand 5 apart and each reaches 0.5 above its centre, so one set of expected numbers
// fits them all. The mesh is mirrored by its negative scale, which must not turn its surface
// inside out.
constexpr const char* kOneOfEach = R"(
  {"name": "Box", "position": [0, 0, 0], "components": {"BoxCollider": {}}},
  {"name": "Ball", "position": [5, 0, 0], "components": {"SphereCollider": {}}},
  {"name": "Log", "position": [10, 0, 0], "components": {"CapsuleCollider": {"axis": 2}}},
  {"name": "Hull", "position": [15, 0, 0],
   "components": {"MeshCollider": {"mesh": "@builtin/box", "convex": true}}},
  {"name": "Mesh", "position": [20, 0, 0], "scale": [-1, 1, 1],
   "components": {"MeshCollider": {"mesh": "@builtin/box"}}})";

TEST_F(Queries, EveryShapeAnswersOnItsTrueSurface) {
  LoadObjects(kOneOfEach);
  for (const std::string name : {"Box", "Ball", "Log", "Hull", "Mesh"}) {
    SCOPED_TRACE(name);
    const Ref<Collider> collider = Find<Collider>(name);
    const Vec3 center = collider->GetTransform()->GetPosition();
    const Vec3 top = center + Vec3(0, 0.5f, 0);
    const Ray ray(center + Vec3(0, 3, 0), Vec3::Down());
    std::array<RayHit, 1> capsule;
    // The second point lies above the first, against the direction of the cast, so the lower end
    // of the capsule leads from the ray's origin and meets the same top point.
    Physics::CapsuleCastAll(ray.origin, ray.GetPoint(-1), 0.2f, ray.direction, capsule);
    for (const RayHit& hit : {Physics::Raycast(ray), collider->Raycast(ray),
                              Physics::SphereCast(ray, 0.25f), capsule[0]}) {
      EXPECT_EQ(hit.collider, collider);
      EXPECT_TRUE(IsNear(hit.point, top, 1e-4f));
      EXPECT_TRUE(IsNear(hit.normal, Vec3::Up()));
    }
    // The top is 3 - 0.5 = 2.5 below the origin, so 2.49 just fails to reach it. The sphere checks
    // further down bracket the same distance from both sides.
    EXPECT_FALSE(Physics::Raycast(ray, 2.49f));
    // A ray that starts inside finds nothing, neither the solid around it nor the back of a mesh
    // face.
    EXPECT_FALSE(Physics::Raycast(Ray(center, Vec3::Up())));
    EXPECT_TRUE(IsNear(collider->ClosestPoint(ray.origin), top));
    EXPECT_NEAR(collider->GetBounds().GetMax().y, 0.5f, 1e-4f);
    EXPECT_TRUE(Physics::IsSphereTouching(ray.origin, 2.51f));
    EXPECT_FALSE(Physics::IsSphereTouching(ray.origin, 2.49f));
    // A mesh that is not convex is a surface without an inside, and the remaining checks ask about
    // points within a solid.
    if (name == "Mesh") continue;
    EXPECT_TRUE(collider->ClosestPoint(center + Vec3::Splat(0.1f))
                    .ExactlyEquals(center + Vec3::Splat(0.1f)));
    EXPECT_TRUE(Physics::IsSphereTouching(center, 0.01f));
  }
}

TEST_F(Queries, AShortRayFindsWhatASphereCastHit) {
  AddBox({100, -0.5f, 0}, {400, 1, 400}, {0, 30, 0});
  AddBox({0, 0, 0}, {2, 0.5f, 2}, {0, 20, 0});
  AddBox({3, 0, 0}, {2, 0.5f, 2}, {15, 40, 0});
  for (int i = 0; i < 900; ++i) {
    // The 900 rays form a grid of 30 by 30 over the two turned boxes and the ground around them.
    const Ray ray({-2.0f + i % 30 * 0.23f, 4, -2.0f + i / 30 * 0.14f}, Vec3::Down());
    const RayHit ground = Physics::SphereCast(ray, 0.6f);
    // The ray starts 0.001 above the reported point and ends 0.0005 below it, so the cast's point
    // has to lie that close to the true surface, even on a box 400 wide.
    const RayHit check =
        Physics::Raycast(Ray(ground.point + Vec3(0, 0.001f, 0), Vec3::Down()), 0.0015f);
    // Steep normals come from the rim of a box, where a ray straight down may pass beside it, so
    // those hits are left out.
    if (ground.normal.y > 0.5f) EXPECT_GT(check.normal.y, 0.9f) << i;
  }
}

TEST_F(Queries, FiltersBuffersAndFreshPoses) {
  const Ref<Collider> far = AddBox({0, 0, 9});
  const Ref<Collider> near = AddBox({50, 0, 0});
  near->GetSceneObject()->SetActive(false);
  const Ray ray({}, Vec3::Forward());
  RayHit hits[1];
  Ref<Collider> found[1];
  EXPECT_EQ(Physics::Raycast(ray).collider, far);
  near->GetSceneObject()->SetActive(true);
  // No frame runs between this move and the next query, which still has to see the new position.
  near->GetTransform()->SetPosition({0, 0, 3});
  EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);
  EXPECT_EQ(CountAllocations([&] {
              // Two colliders lie on the ray but the buffer holds one, so the count stops at 1 and
              // the nearer hit is kept. Filling a caller's buffer must not allocate.
              EXPECT_EQ(Physics::RaycastAll(ray, hits), 1);
              EXPECT_EQ(Physics::OverlapBox({}, Vec3::Splat(20), {}, found), 1);
            }),
            0);
  EXPECT_EQ(hits[0].collider, near);

  // As a trigger the nearer box can be left out by the query, and further down the layer mask
  // leaves it out as well.
  near->SetTrigger(true);
  EXPECT_EQ(Physics::Raycast(ray, 20, LayerMask::All(), Triggers::Ignore).collider, far);
  far->GetSceneObject()->SetLayer(10);
  EXPECT_EQ(Physics::Raycast(ray, 20, LayerMask::Of(10)).collider, far);
  EXPECT_FALSE(Physics::Raycast(Ray({Math::kNaN, 0, 0}, Vec3::Forward())));
}

TEST_F(Queries, ACastThatStartsInsideIsReportedOnlyAmongAllHits) {
  AddBox({1, 0, 0});
  // The box's top is at 0.5, so a sphere of radius 0.3 at height 0.6 already overlaps it.
  const Ray ray({1, 0.6f, 0}, Vec3::Down());
  EXPECT_FALSE(Physics::SphereCast(ray, 0.3f));
  const std::vector<RayHit> hits = Physics::SphereCastAll(ray, 0.3f, 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].distance, 0.0f);
  // An overlap at the start has distance 0 and no real point. The box stands away from the origin,
  // so zero cannot be mistaken for a place on it.
  EXPECT_EQ(hits[0].point, Vec3::Zero());
}

TEST_F(Queries, PenetrationIsTheShortestWayOut) {
  LoadObjects(kOneOfEach);
  const Collider& floor = *AddFloor();
  for (const char* name : {"Box", "Ball", "Log", "Hull"}) {
    for (float y : {0.3f, -0.2f}) {
      // The poses passed in are used, and not those in the scene, so each shape can be tried at x
      // = 3 without being moved.
      const auto way = Physics::ComputePenetration(*Find<Collider>(name), {3, y, 0}, {}, floor,
                                                   {0, -0.5f, 0}, {});
      ASSERT_TRUE(way) << name;
      // The lowest point is at y - 0.5 and the floor's top at 0, so the way out is straight up:
      // 0.2 for y = 0.3 and 0.7 for y = -0.2.
      EXPECT_TRUE(IsNear(way->direction * way->depth, {0, 0.5f - y, 0}, 0.01f)) << name;
    }
    EXPECT_FALSE(Physics::ComputePenetration(*Find<Collider>(name), {0, 2, 0}, {}, floor, {}, {}));
  }
}

// Provides one controller whose centre is 1 above its transform, so that the transform marks the
// foot end. Walk drives it in equal moves, and GetFeet takes off the skin of 0.08 that it keeps
// above the ground.
class Controller : public PhysicsTest {
 protected:
  Controller() { controller->SetCenter({0, 1, 0}); }

  /// At 3 m/s and pressed down; answers how many moves ended off the ground.
  int Walk(Vec3 direction, float seconds) {
    int airborne = 0;
    for (int i = 0; i < seconds * 72; ++i) {
      // The downward share keeps it pressed to the ground. A move without it could leave the floor
      // at a seam or on a slope.
      airborne += !controller->Move((direction * 3 + Vec3::Down() * 2) / 72).below;
    }
    return airborne;
  }
  Vec3 GetFeet() const { return controller->GetTransform()->GetPosition() - Vec3(0, 0.08f, 0); }

  const Ref<CharacterController> controller = Spawn<CharacterController>();
};

TEST_F(Controller, NeverLosesAFloorOfManyBoxes) {
  for (int i = 0; i < 50; ++i) AddBox({4.0f * i, -0.5f, 0}, {4, 1, 4});
  // The way is 60 * 3 = 180 and crosses 45 seams in 4320 moves, none of which may end in the air.
  EXPECT_EQ(Walk(Vec3::Right(), 60), 0);
  EXPECT_TRUE(IsNear(GetFeet(), {180, 0, 0}, 0.02f));
  EXPECT_NEAR(GetFeet().y, 0, 5e-4f);
  // A move of nothing still looks for the ground, and after a lift of 0.1 it must not claim to
  // have found it.
  EXPECT_TRUE(controller->Move({}).below);
  EXPECT_FALSE(controller->Move({0, 0.1f, 0}).below);
  EXPECT_FALSE(controller->Move({}).below);
}

TEST_F(Controller, ClimbsOnlyWithinItsLimits) {
  AddFloor();
  const struct {
    float step, slope;
    bool climbs;
  } cases[] = {{0.1f, 0, true}, {0.29f, 0, true}, {0.32f, 0, false}, {0, 40, true}, {0, 50, false}};
  for (const auto& [step, slope, climbs] : cases) {
    SCOPED_TRACE(step + slope);
    const Ref<BoxCollider> obstacle = AddBox({2, step, 0}, {20, 2, 4}, {0, 0, slope});
    // Shifting the box makes its transform the upper front edge, at x = 2 and the height of the
    // step. The slope then turns about that edge and starts at the floor.
    obstacle->SetCenter({10, -1, 0});
    controller->GetTransform()->SetPosition({});
    EXPECT_EQ(Walk(Vec3::Right(), 2), 0);
    // Two seconds of walking cover 6 on the flat, so x = 4 is passed if it climbs, while a blocked
    // controller stops before the edge at 2.
    EXPECT_EQ(GetFeet().x > 4, climbs) << GetFeet().x;
    EXPECT_EQ(GetFeet().y > 0.05f, climbs) << GetFeet().y;
    // Taken out of the way, so that the next case meets just its own obstacle.
    obstacle->SetEnabled(false);
  }
}

// The game finds the ground with a sphere cast from just above the feet, and snaps the controller
// down by what it found less a margin; the controller must then be resting, one skin up.
TEST_F(Controller, LandsWhenSnappedDownByTheGapThatASphereCastFinds) {
  // The seams are at x = -1, 0 and 1, and one start is 0.02 from a seam. The box at z = 10 is a
  // slope of 25 degrees.
  for (int i = 0; i < 4; ++i) AddBox({1.0f * i - 1.5f, -0.5f, 0}, {1, 1, 4});
  AddBox({0, -0.5f, 10}, {8, 1, 8}, {25, 0, 0});
  constexpr float kLift = 0.05f;
  const float radius = controller->GetRadius();
  const float skin = controller->GetSkinWidth();
  for (const auto [start, height] : {std::pair(Vec3(0.5f, 0, 0), 0.0f),
                                     {Vec3(0.5f, 0, 0), 0.004f},
                                     {Vec3(0.02f, 0, 1), 0.3f},
                                     {Vec3(0, 2, 10), 0.0f},
                                     {Vec3(0.3f, 2, 10.5f), 0.6f}}) {
    SCOPED_TRACE(fmt::format("{} up from x {}, z {}", height, start.x, start.z));
    controller->GetTransform()->SetPosition(start);
    // It first lands by itself and is then raised by the height of the case, so the gap to be
    // found starts from a true resting place.
    controller->Move({0, -3, 0});
    ASSERT_TRUE(controller->IsGrounded());
    controller->GetTransform()->Translate({0, height, 0});

    const Vec3 root = controller->GetTransform()->GetPosition();
    const Ray down(root + Vec3(0, radius + kLift, 0), Vec3::Down());
    const RayHit ground = Physics::SphereCast(down, radius, 5, LayerMask::All(), Triggers::Ignore);
    ASSERT_TRUE(ground);
    const RayHit check = Physics::Raycast(Ray(ground.point + Vec3(0, 0.001f, 0), Vec3::Down()),
                                          0.0015f, LayerMask::All(), Triggers::Ignore);
    EXPECT_GT(check.normal.y, 0.85f);
    // On flat ground with a skin of 0.08 and a height of 0.3, the distance is 0.05 + 0.08 + 0.3 =
    // 0.43 and the gap about 0.327. That asks for a third of the skin more than there is room for,
    // so the move has to end on the ground. The lower bound of 0 keeps the snap from lifting the
    // controller.
    const float gap = std::max(0.0f, ground.distance - kLift - 0.66f * skin);
    EXPECT_TRUE(controller->Move({0, -gap, 0}).below);
    EXPECT_TRUE(controller->Move({}).below);
  }
}

TEST_F(Controller, FollowsItsTransformWhileDisabled) {
  AddFloor();
  controller->SetEnabled(false);
  controller->GetTransform()->SetPosition({5, 0.5f, 0});
  RunFrames();
  controller->SetEnabled(true);
  // Moves down from the place set while it was disabled. A controller that kept its old place
  // would land at x = 0.
  EXPECT_TRUE(controller->Move(Vec3::Down()).below);
  EXPECT_TRUE(IsNear(GetFeet(), {5, 0, 0}));
}

TEST_F(Controller, SlidesAlongAWallAndReportsWhatItTouches) {
  AddFloor();
  const Ref<Collider> wall = AddBox({1.5f, 2, 0}, {1, 4, 50});
  Walk({1, 0, 1}, 1);
  // The wall's face is at x = 1, so 0.58 is left to the axis, 0.08 of it skin. The direction is
  // not normalized, so it still slides at the full 3 along z.
  EXPECT_TRUE(IsNear(GetFeet(), {0.42f, 0, 3}));
  EXPECT_TRUE(controller->GetContacts().sides);

  const Ref<ContactLog> log = controller->AddComponent<ContactLog>();
  controller->Move({1, 0, 0});
  // The log was added after the walk, so it holds the hits of this one move. Going sideways, it
  // touches the wall and not the floor.
  ASSERT_EQ(log->controllerHits.size(), 1u);
  EXPECT_EQ(log->controllerHits[0].collider, wall);
  EXPECT_TRUE(IsNear(log->controllerHits[0].normal, Vec3::Left()));

  AddBox({0, 3.5f, 3});
  EXPECT_TRUE(controller->Move({0, 2, 0}).above);
  // On this layer nothing stops it, so the same wall lets it through.
  controller->GetSceneObject()->SetLayer(Layers::FromName("NoCollision"));
  EXPECT_FALSE(controller->Move({3, 0, 0}).sides);
}

TEST_F(Queries, ABodySweepsItsSolidCollidersAndNotItself) {
  // A body of two boxes and a trigger, 2 m from a wall, with a trigger and an ignored box between.
  const Ref<RigidBody> body = AddCrate({0, 0, 0});
  body->SetKinematic(true);
  const Ref<BoxCollider> second = body->GetSceneObject()->AddComponent<BoxCollider>();
  second->SetCenter({0, 0, 1.5f});
  body->GetSceneObject()->AddComponent<SphereCollider>()->SetTrigger(true);
  AddBox({0, 0, 3.0f}, {1, 1, 0.01f})->SetTrigger(true);
  const Ref<BoxCollider> ignored = AddBox({0, 0, 2.6f}, {1, 1, 0.01f});
  // Ignoring works per pair of colliders, so both boxes of the body have to be named. One left out
  // would still be stopped at 2.6.
  Physics::IgnoreCollision(*second, *ignored);
  Physics::IgnoreCollision(*body->GetSceneObject()->FindComponent<BoxCollider>(), *ignored);
  const Ref<BoxCollider> wall = AddBox({0, 0, 4.0f}, {3, 3, 0.05f});

  RayHit hit;
  ASSERT_TRUE(body->SweepTest(Vec3::Forward(), 10.0f, hit, Triggers::Ignore));
  EXPECT_EQ(hit.collider, wall) << "the front box reaches it first";
  // The front box ends at 1.5 + 0.5 = 2 and the wall's face is at 4 - 0.025, which leaves 1.975.
  // The rear box has its own sibling ahead of it and must not report that.
  EXPECT_NEAR(hit.distance, 4.0f - 0.025f - 2.0f, 1e-3f);
  EXPECT_TRUE(IsNear(hit.normal, Vec3::Back()));
  ASSERT_TRUE(body->SweepTest(Vec3::Forward(), 10.0f, hit, Triggers::Include));
  EXPECT_NE(hit.collider, wall);
  EXPECT_FALSE(body->SweepTest(Vec3::Forward(), 1.9f, hit, Triggers::Ignore));
  // A sweep that finds nothing clears the hit, so the trigger from the sweep before does not
  // linger.
  EXPECT_FALSE(hit);
  EXPECT_FALSE(body->SweepTest(Vec3::Back(), 10.0f, hit, Triggers::Ignore));
  EXPECT_EQ(
      CountAllocations([&] { body->SweepTest(Vec3::Forward(), 10.0f, hit, Triggers::Ignore); }), 0);
}

}  // namespace
}  // namespace vp
