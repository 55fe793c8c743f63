/*
 * Pins the conventions of the scalar, vector, quaternion, matrix and geometry code: which way
 * angles turn, which range they come back in, and what zero, parallel or collapsed input gives.
 * Expected values are either worked out by hand or come from a round trip, where a pose or
 * rotation is taken apart and rebuilt. Comparisons through IsNear and == allow a tolerance, so
 * ExactlyEquals is used where the bits matter.
 */
#include "engine/math/geometry.h"
#include "engine/math/mat4.h"
#include "engine/math/random.h"
#include "support/world_test.h"

namespace vp {
namespace {

TEST(Scalar, KeepsItsConventionsAtTheEdges) {
  EXPECT_EQ(Math::Sign(0.0f), 1.0f);
  // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
  EXPECT_EQ(Math::RoundToInt(2.5f), 2);
  EXPECT_EQ(Math::RoundToInt(3.5f), 4);
  EXPECT_EQ(Math::FloorToInt(Math::kInfinity), Math::kMaxInt);
  EXPECT_EQ(Math::FloorToInt(Math::kNaN), 0);
  EXPECT_EQ(Math::Lerp(1.0f, 3.0f, 2.0f), 3.0f);
  EXPECT_EQ(Math::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
  EXPECT_EQ(Math::InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);
  EXPECT_EQ(Math::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_EQ(Math::PingPong(4.0f, 3.0f), 2.0f);
  EXPECT_EQ(Math::DeltaAngle(350.0f, 10.0f), 20.0f);
  // The short way from 10 to 350 leads down through 0, so a step of 5 ends at 5 and not at 15.
  EXPECT_EQ(Math::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);

  // The logic relies on these, which fast-math would break.
  volatile float zero = 0.0f;
  EXPECT_EQ(1.0f / zero, Math::kInfinity);
  EXPECT_TRUE(std::isnan(zero / zero));
}

TEST(Vector, SmoothDampArrivesWithoutOvershootOrSpeeding) {
  constexpr float kStep = 0.02f;
  const Vec3 target(3, 0, 4);
  Vec3 position;
  Vec3 velocity;
  for (int i = 0; i < 500; ++i) {
    const Vec3 next = SmoothDamp(position, target, velocity, 0.3f, kStep, 2.0f);
    // The speed limit of 2 allows 0.04 per step, and the factor 1.01 leaves room for rounding. The
    // way of 5 needs at least 125 steps at that limit, so 500 leave time to settle.
    ASSERT_LE(Distance(next, position), 2.0f * kStep * 1.01f);
    ASSERT_LE(next.z, target.z);
    position = next;
  }
  EXPECT_TRUE(IsNear(position, target));
}

TEST(Vector, TurnsByAngleAndLength) {
  EXPECT_TRUE(Vec3(1e-6f, 0, 0).Normalized().ExactlyEquals({}));
  EXPECT_EQ(Vec3(1, 0, 0), Vec3(1.000001f, 0, 0));
  EXPECT_NE(Vec3(1, 0, 0), Vec3(1.001f, 0, 0));
  EXPECT_FLOAT_EQ(SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f);
  // Direction and length are blended apart: halfway between lengths 1 and 3 is 2, along the
  // diagonal.
  EXPECT_TRUE(IsNear(Slerp(Vec3(1, 0, 0), Vec3(0, 3, 0), 0.5f), Vec3(1, 1, 0).Normalized() * 2));
  EXPECT_NEAR(Angle(Slerp(Vec3::Up(), Vec3::Down(), 0.5f), Vec3::Up()), 90.0f, 1e-3f);
  // The angle limit is in radians, so 9 is more than the quarter turn needed, while the length may
  // change by just 0.25, from 2 to 1.75.
  EXPECT_TRUE(IsNear(RotateTowards(Vec3(2, 0, 0), Vec3::Up(), 9.0f, 0.25f), {0, 1.75f, 0}));
}

TEST(Quat, IsLeftHandedWithYawOutermost) {
  EXPECT_TRUE(IsNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right()));
  EXPECT_TRUE(IsNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down()));
  // Pitch acts first and carries up to forward, then yaw carries forward to right. The other order
  // would end at forward.
  EXPECT_TRUE(IsNear(Quat::Euler(90, 90, 0) * Vec3::Up(), Vec3::Right()));
  EXPECT_TRUE(IsNear(Quat::Euler(-10, -20, -30).ToEuler(), {350, 340, 330}));
  // Looking straight down, yaw and roll turn about the same axis, so roll is reported as 0 and
  // folded into yaw: 50 - 20 = 30. Looking straight up the two add instead: 50 + 20 = 70.
  EXPECT_TRUE(IsNear(Quat::Euler(90, 50, 20).ToEuler(), {90, 30, 0}));
  EXPECT_TRUE(IsNear(Quat::Euler(-90, 50, 20).ToEuler(), {270, 70, 0}));
}

TEST(Quat, SurvivesEveryRoundTrip) {
  for (int i = 0; i < 200; ++i) {
    const Quat q = Random::Rotation();
    float degrees = 0.0f;
    Vec3 axis;
    q.ToAngleAxis(degrees, axis);
    // The negative x scale mirrors the matrix, and the mirroring must not leak into the rotation
    // that is read back.
    const Quat fromMatrix = Mat4::TRS({1, 2, 3}, q, {-2, 0.5f, 3}).GetRotation();
    ASSERT_TRUE(IsNear(Quat::AngleAxis(degrees, axis), q));
    ASSERT_TRUE(IsNear(Quat::Euler(q.ToEuler()), q));
    ASSERT_TRUE(IsNear(fromMatrix, q));
    ASSERT_GE(fromMatrix.w, 0.0f);
    // Opposite vectors leave the turning axis open, so just the result of the half turn is
    // checked.
    ASSERT_TRUE(IsNear(Quat::FromTo(axis, -axis) * axis, -axis));
  }
}

TEST(Quat, DegenerateInputIsHarmless) {
  // A quaternion of zeros has no direction to normalize, and is expected to act as the identity.
  const Quat zero(0, 0, 0, 0);
  EXPECT_EQ(zero * Vec3(1, 2, 3), Vec3(1, 2, 3));
  EXPECT_EQ(Slerp(zero, zero, 0.5f), Quat::Identity());
  EXPECT_EQ(zero.ToEuler(), Vec3::Zero());
  EXPECT_EQ(Quat::LookRotation({}), Quat::Identity());
  EXPECT_TRUE(IsNear(Quat::LookRotation(Vec3::Right(), {}) * Vec3::Forward(), Vec3::Right()));
  EXPECT_TRUE(IsNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up()));
}

TEST(Mat4, InvertsAlsoACollapsedPose) {
  const Quat turn = Quat::Euler(20, 30, 40);
  const Vec3 point(4, 5, 6);
  for (const Vec3 scale : {Vec3(2, -3, 4), Vec3(2, 0, 4), Vec3(0, 0, 0)}) {
    const Mat4 pose = Mat4::TRS({1, 2, 3}, turn, scale);
    // Holds 1 for an axis that kept some size and 0 for a flattened one, whose coordinate cannot
    // be recovered. With scale (2, 0, 4) the point (4, 5, 6) comes back as (4, 0, 6).
    const Vec3 kept(scale.x != 0, scale.y != 0, scale.z != 0);
    EXPECT_TRUE(
        IsNear(pose.Inverse().TransformPoint(pose.TransformPoint(point)), Scale(point, kept)));
  }
  // The flattened z axis leaves a zero column, so the rotation has to be rebuilt from the other
  // two.
  EXPECT_TRUE(IsNear(Mat4::TRS({}, turn, {1, 1, 0}).GetRotation(), turn));
}

TEST(Geometry, ProjectionsLookForward) {
  const Mat4 offCenter = Mat4::PerspectiveOffCenter(-1, 3, -2, 1, 1, 10);
  // The arguments are left, right, bottom, top, near and far. The near corner at right and bottom
  // maps to (1, -1, -1); at depth 10 the left and top edges have grown to -10 and 10.
  EXPECT_TRUE(IsNear(offCenter.ProjectPoint({3, -2, 1}), {1, -1, -1}));
  EXPECT_TRUE(IsNear(offCenter.ProjectPoint({-10, 10, 10}), {-1, 1, 1}));

  const Frustum view = Frustum::FromMatrix(Mat4::Perspective(90, 1, 0.1f, 100) *
                                           Mat4::LookAt({}, Vec3::Right()).Inverse());
  EXPECT_TRUE(view.Contains({10, 0, 9}));
  EXPECT_FALSE(view.Contains({-10, 0, 0}));
  // At 90 degrees the half width equals the distance. The box reaches from 10 to 12 in z and up to
  // 11 in x, so it cuts the border; the next one starts at 12 and stays outside.
  EXPECT_TRUE(view.Intersects({{10, 0, 11}, Vec3::One()}));
  EXPECT_FALSE(view.Intersects({{10, 0, 13}, Vec3::One()}));
}

TEST(Geometry, RaysMeetBoxesAndPlanes) {
  const Bounds box{{0, 0, 5}, Vec3::One()};
  float distance = 0.0f;
  EXPECT_TRUE(box.IntersectsRay(Ray({}, {0, 0, 2}), distance));
  // The box extends 1 to each side of its centre, so its front is at 4. The direction of length 2
  // does not halve the distance.
  EXPECT_EQ(distance, 4.0f);
  EXPECT_FALSE(box.IntersectsRay(Ray({}, Vec3::Back())));
  EXPECT_FALSE(box.IntersectsRay(Ray({2, 0, 0}, Vec3::Forward())));
  EXPECT_FALSE(Plane(Vec3::Up(), Vec3(0, -2, 0)).Raycast(Ray({}, Vec3::Up()), distance));
  // A miss still writes the signed distance, here to a plane 2 behind the ray.
  EXPECT_EQ(distance, -2.0f);
}

}  // namespace
}  // namespace vp
