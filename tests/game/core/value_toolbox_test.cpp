/*
 * Pins down the core value helpers: easing, root finding, ballistics, vectors, rotations,
 * transforms, colours, text, curves, noise and timers. Nearly everything is called with literal
 * input and compared with a fixed result, and the tests share no variables. Where a helper meets a
 * tie, a bound or a degenerate input, the expected value settles which answer its callers get. One
 * test uses the world fixture, because it has to announce a logged error.
 */
#include "engine/math/curve.h"
#include "game/core/color/color_ext.h"
#include "game/core/color/color_helpers.h"
#include "game/core/math/ballistic_solver.h"
#include "game/core/math/easing.h"
#include "game/core/math/exponential_incrementer.h"
#include "game/core/math/interpolation.h"
#include "game/core/math/math_helpers.h"
#include "game/core/math/perlin.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/math/shaker.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/math/vp_transform.h"
#include "game/core/text/text_helpers.h"
#include "support/world_test.h"

namespace vp {
namespace {

using namespace BallisticSolver;
using namespace Easing;
using namespace ZoExtensions;
using ValueToolboxTest = WorldTest;

TEST(Easing, EveryCurveHitsItsEndsAndKnownValues) {
  struct Case {
    float (*curve)(float, float, float);
    float atQuarter;
    float atThreeQuarters;
  };
  const Case cases[] = {
      {linear, 0.25f, 0.75f},
      {easeInQuad, 0.0625f, 0.5625f},
      {easeOutQuad, 0.4375f, 0.9375f},
      {easeInOutQuad, 0.125f, 0.875f},
      {easeInCubic, 0.0156f, 0.4219f},
      {easeOutCubic, 0.5781f, 0.9844f},
      {easeInOutCubic, 0.0625f, 0.9375f},
      {easeInQuart, 0.0039f, 0.3164f},
      {easeInOutQuart, 0.0313f, 0.9688f},
      {easeInQuint, 0.001f, 0.2373f},
      {easeOutQuint, 0.7627f, 0.999f},
      {easeOutSine, 0.3827f, 0.9239f},
      {easeInOutSine, 0.1464f, 0.8536f},
      {easeInOutCirc, 0.067f, 0.933f},
      {easeOutBounce, 0.4727f, 0.9727f},
      {easeInBounce, 0.0273f, 0.5273f},
      {easeInOutBounce, 0.1172f, 0.8828f},
      {easeInBack, -0.0641f, 0.1826f},
      {easeOutBack, 0.8174f, 1.0641f},
      {easeInOutBack, -0.0997f, 1.0997f},
      {easeInElastic, -0.0055f, 0.0884f},
      {easeOutElastic, 0.9116f, 1.0055f},
      {easeInOutElastic, -0.0078f, 1.0078f},
  };
  for (const Case& c : cases) {
    // The trace prints the row's index, since a function pointer gives a failure no readable name.
    SCOPED_TRACE(&c - cases);
    // The range 2 to 5 shows that a curve adds the start and scales by the difference; the range 0
    // to 1 below shows its bare shape.
    EXPECT_NEAR(c.curve(2, 5, 0), 2.0f, 1e-5f);
    EXPECT_NEAR(c.curve(2, 5, 1), 5.0f, 1e-5f);
    EXPECT_NEAR(c.curve(0, 1, 0.25f), c.atQuarter, 1e-4f);
    EXPECT_NEAR(c.curve(0, 1, 0.75f), c.atThreeQuarters, 1e-4f);
  }
  // This curve is already at its end value halfway through, so it does not fit the table.
  EXPECT_FLOAT_EQ(easeUpDownSine(2, 5, 0.5f), 5.0f);
  // linear holds the time at 1, but easeInQuad does not: 10 * 1.5 * 1.5 = 22.5.
  EXPECT_EQ(linear(0, 10, 1.5f), 10.0f);
  EXPECT_EQ(easeInQuad(0, 10, 1.5f), 22.5f);
  // The second half of the ease mirrors the first: 1 - (2 * 0.25)^2 / 2 = 0.875.
  EXPECT_EQ(ZoUtil::EaseExp(0.75f, ZoUtil::EasingFunctions::EaseInOut, 2), 0.875f);
}

TEST(Solvers, ListRootsInAFixedOrder) {
  double s[4];
  // The solver call is an argument, so it has filled s before the body reads it. On a wrong count
  // the assertion leaves the lambda, which keeps the loop inside both lists.
  const auto expectRoots = [&](int count, std::vector<double> roots) {
    ASSERT_EQ(count, std::ssize(roots));
    for (int i = 0; i < count; ++i) EXPECT_NEAR(s[i], roots[i], 1e-6);
  };
  expectRoots(SolveQuadric(1, -3, 2, s[0], s[1]), {2, 1});
  expectRoots(SolveQuadric(1, 0, 1, s[0], s[1]), {});
  // With no real root the count is 0 and the output is overwritten with NaN, so the roots of the
  // call before do not linger.
  EXPECT_TRUE(std::isnan(s[0]));
  expectRoots(SolveCubic(1, -6, 11, -6, s[0], s[1], s[2]), {3, 2, 1});
  expectRoots(SolveCubic(1, 0, 0, -8, s[0], s[1], s[2]), {2});
  // This is (x - 1)^2 (x + 2); the cubic solver lists the double root 1 once.
  expectRoots(SolveCubic(1, 0, -3, 2, s[0], s[1], s[2]), {-2, 1});
  expectRoots(SolveQuartic(1, 0, -5, 0, 4, s[0], s[1], s[2], s[3]), {-1, -2, 2, 1});
  // This is x^2 (x^2 - 1); unlike the cubic, the quartic solver lists its double root 0 twice.
  expectRoots(SolveQuartic(1, 0, -1, 0, 0, s[0], s[1], s[2], s[3]), {1, 0, -1, 0});
}

TEST(Solvers, ShotsLandOnTheirTargets) {
  const auto flown = [](Vec3 launch, float gravity, float t) {
    return launch * t + Vec3::Down() * 0.5f * gravity * t * t;
  };
  const Vec3 target(0, 1, 5);
  const Vec3 drift(1, 0.2f, 0);
  Vec3 low;
  Vec3 high;
  ASSERT_EQ(solve_ballistic_arc({}, 10, target, 9.8f, low, high), 2);
  // Gravity does not act along z, so the flight time is the target's z over the launch's z speed.
  for (const Vec3 v : {low, high}) EXPECT_TRUE(IsNear(flown(v, 9.8f, target.z / v.z), target));
  ASSERT_EQ(solve_ballistic_arc({}, 10, target, drift, 9.8f, low, high), 2);
  for (const Vec3 v : {low, high}) {
    // The drift has no z part, so the moving target stays at z = 5 and the same division gives the
    // time.
    const float t = target.z / v.z;
    EXPECT_TRUE(IsNear(flown(v, 9.8f, t), target + drift * t));
    EXPECT_NEAR(v.Length(), 10.0f, 1e-3f);
  }
  EXPECT_LT(low.y, high.y);
  // On level ground the reach is 10 * 10 / 9.8, about 10.2, which falls short of 11.
  EXPECT_EQ(solve_ballistic_arc({}, 10, {0, 0, 11}, 9.8f, low, high), 0);
  // For a target straight overhead the low and high arcs are one and the same, hence a count of 1.
  EXPECT_EQ(solve_ballistic_arc({}, 10, {0, 2, 0}, 9.8f, low, high), 1);

  float gravity = 0.0f;
  Vec3 impact;
  // Here the sideways speed is given, while the launch, the gravity and the point of impact are
  // results.
  ASSERT_TRUE(solve_ballistic_arc_lateral({}, 4, target, drift, 2, low, gravity, impact));
  EXPECT_TRUE(IsNear(flown(low, gravity, target.z / low.z), impact));
  // Halfway through the flight the shot is 2 above the point of impact, the height that was asked
  // for.
  EXPECT_NEAR(flown(low, gravity, 0.5f * target.z / low.z).y, impact.y + 2, 1e-3f);
  // Keeping up with the drift along x uses up the whole speed of 1, leaving nothing to cover the 5
  // along z.
  EXPECT_FALSE(solve_ballistic_arc_lateral({}, 1, target, drift, 2, low, gravity, impact));
  EXPECT_FALSE(solve_ballistic_arc_lateral({}, 4, {0, 3, 0}, 2, low, gravity));
  // Gravity does not hold a usable number after failure, so callers must look at the returned flag
  // first.
  EXPECT_TRUE(std::isnan(gravity));
}

TEST(VectorHelpers, LimitAnglesAndLengths) {
  // The result takes the normal's length 2, not the vector's 5: 2 * sin 30 = 1 and 2 * cos 30 =
  // 1.7321.
  EXPECT_TRUE(IsNear(ClampAngleFromNormal({5, 0, 0}, {0, 2, 0}, 30), {1, 1.7321f, 0}));
  // The height 7 lies off the plane and is kept; the flat part keeps its own length 2 while it
  // turns to 30 degrees from forward.
  EXPECT_TRUE(IsNear(ClampAngleFromNormalOnPlane({-2, 7, 0}, Vec3::Forward(), Vec3::Up(), 30),
                     {-1, 7, 1.7321f}));
  EXPECT_EQ(withMaxMagnitude({Math::kNaN, 0, 0}, 3), Vec3::Zero());
  // Ties go to the earlier axis: x before y here, y before z in the next line.
  EXPECT_EQ(AxisOfLargestComponent({2, -2, 1}), Vec3::Right());
  EXPECT_EQ(AxisOfSmallestComponent({2, 1, 1}), Vec3::Up());
  // The point lies on both the rim and the top, so the bounds are inclusive.
  EXPECT_TRUE(IsPointInCylinder({1, 2, 0}, 1, {}, -1, 2));
  EXPECT_THROW(Rearranged({}, 0, 1, 3), std::out_of_range);
  // The line ends at its second point; an endless one would give (5, 0, 0).
  EXPECT_EQ(ZoUtil::FindNearestPointOnLine({}, {2, 0, 0}, {5, 1, 0}), Vec3(2, 0, 0));
}

TEST(RotationHelpers, SplitAndLimitRotations) {
  Quat swing;
  Quat twist;
  ZoUtil::SwingTwistDecomposition(Quat::Euler(30, 0, 50), Vec3::Forward(), swing, twist);
  EXPECT_TRUE(IsNear(swing, Quat::Euler(30, 0, 0)));
  EXPECT_TRUE(IsNear(twist, Quat::Euler(0, 0, 50)));
  const Quat limited = ExtensionMethods::ClampAroundAxisX(Quat::Euler(90, 0, 0), -45, 45);
  // The result is not of unit length: w is 1 and x is the tangent of half the angle, tan 22.5 =
  // 0.414214.
  EXPECT_EQ(AsVector4(limited), Vec4(0.414214f, 0, 0, 1));
  EXPECT_TRUE(
      IsNear(ExtensionMethods::ClampAngles(Quat::Euler(0, 80, 0), 20), Quat::Euler(0, 20, 0)));
}

TEST(VPTransform, ComposesAndComesApartAgain) {
  const VPTransform outer({1, 2, 3}, Vec3(0, 90, 0));
  const VPTransform inner({0, 0, 1}, Vec3(20, 0, 40));
  // The scale applies to the inner offset first: (0, 0, 2) turned by 90 degrees is (2, 0, 0), and
  // adding (1, 2, 3) gives (3, 2, 3).
  EXPECT_TRUE(IsNear(outer.TransformTransform(inner, 2).position, {3, 2, 3}));
  for (const VPTransform& back :
       {outer.InverseTransformTransform(outer.TransformTransform(inner)), inner + outer - outer}) {
    EXPECT_TRUE(IsNear(back.position, inner.position));
    EXPECT_TRUE(IsNear(back.rotation, inner.rotation));
  }
  // Going twice as far as a 90 degree turn makes 180, which faces backwards.
  EXPECT_TRUE(IsNear(VPTransform::LerpUnclamped({}, outer, 2).GetForward(), Vec3::Back()));
}

TEST(ColorHelpers, WrapHuesAndSpreadValues) {
  // The hue wraps round: 0.9 + 1.25 = 2.15, which leaves 0.15.
  EXPECT_NEAR(withHsvShift(Color::FromHsv(0.9f, 1, 1), 1.25f, 0, 0).ToHsv().x, 0.15f, 1e-4f);
  // The blend takes the short way over the wrap, so halfway is red; the long way would pass hue
  // 0.5.
  EXPECT_EQ(ZoUtil::HSVLerp(Color::FromHsv(0.9f, 1, 1), Color::FromHsv(0.1f, 1, 1), 0.5f),
            Color::Red());
  EXPECT_EQ(withSaturation(Color(1, 0, 0, 0.5f), 0), Color(0.299f, 0.299f, 0.299f));
  // The number is spread over the bytes as 255 + 255 + 90 = 600, with green left out.
  EXPECT_EQ(embeddedInCol32(600, false, true, true), (Color32{255, 0, 255, 90}));
  EXPECT_EQ(ColorExt::green, Color::FromBytes(0, 128, 0));
}

TEST(TextHelpers, FormatAndCut) {
  EXPECT_EQ(ToStringPrecise(Vec3(1, 2.5f, -3), 2), "(1.00, 2.50, -3.00)");
  EXPECT_EQ(ToStringWithMag({-300000, 400000, 0}, 0), "-300,000 400,000, 0 (mag 500000)");
  // The search goes on behind each match, so the overlapping one at index 1 is not reported.
  EXPECT_EQ(FindAllIndicesOf("aaaa", "aa"), (std::vector{0, 2}));
  EXPECT_THROW(FindAllIndicesOf("a", ""), std::invalid_argument);
  // A negative end counts from the back and is included: -1 is f, -2 is e.
  EXPECT_EQ(zoSubstring("abcdef", 1, -2), "bcde");
  EXPECT_EQ(ExtensionMethods::TrimQuotes(R"(""a"b")"), R"(a"b)");
  EXPECT_EQ(ExtensionMethods::ToJson({{"a", "1"}, {"b", "2"}}), "{a:1,b:2}");
  EXPECT_EQ(ExtensionMethods::ToJson({}), "{}");
}

TEST(SmallMath, WrapsSamplesAndInverts) {
  EXPECT_EQ(MathHelpers::Mod(-1, 3), 2);
  EXPECT_EQ(MathHelpers::WrapAngleForComparison(350, 0), -10.0f);
  // A half turn comes out as -180, not 180.
  EXPECT_EQ(MathHelpers::WrapAngleForComparison(-540, 0), -180.0f);
  // Position 0.75 along the two gaps is index 1.5, halfway between 10 and 20.
  EXPECT_EQ(ZoUtil::SmoothSampleArray(std::vector{0.0f, 10.0f, 20.0f}, 0.75f), 15.0f);
  EXPECT_THROW(ZoUtil::SmoothSampleArray(std::vector<float>(), 0.0f), std::out_of_range);
  const Curve inverse = QuarnHelpers::InvertCurve(Curve({{0, 5}, {1, 2}, {2, 5}}));
  // Times and values change places and are sorted by the new time. The value 5 occurs at times 0
  // and 2, and the first one wins.
  EXPECT_EQ(inverse.GetKeys(), (std::vector<CurveKey>{{2, 1}, {5, 0}}));
}

TEST(Shaker, WalksThroughKnownNoise) {
  EXPECT_NEAR(Perlin::Noise(1.3f, -2.7f), 0.14729f, 1e-4f);
  // The two x values lie 256 apart, the distance after which the noise repeats.
  EXPECT_EQ(Perlin::Fbm(Vec2(-0.75f, 3.5f), 3), Perlin::Fbm(Vec2(255.25f, 3.5f), 3));
  Shaker shaker;
  const Vec3 first = shaker.GetPosition();
  EXPECT_EQ(shaker.GetScalar(), first.x);
  shaker.Update(1.0f);
  EXPECT_NE(shaker.GetPosition(), first);
}

TEST_F(ValueToolboxTest, IncrementerStopsShortOfItsBound) {
  ExponentialIncrementer growing(30, 100, 2);
  // After 60 the next step would be 120, beyond 100, so the value stays at 60 and is not raised to
  // the bound.
  for (const float expected : {30, 60, 60})
    EXPECT_EQ(growing.GetAndIterateCurrentValue(), expected);
  // A factor below 1 starts from the upper bound, and true takes the step before returning: 100 *
  // 0.5 = 50.
  EXPECT_EQ(ExponentialIncrementer(30, 100, 0.5f).GetAndIterateCurrentValue(true), 50.0f);
  ExpectError("minTime cannot be less than or equal to zero");
  EXPECT_EQ(ExponentialIncrementer(0, 100, 2).GetAndIterateCurrentValue(true), 1.0f);
}

TEST(ValueToolbox, LookingAtIsAConeAboutTheForwardDirection) {
  using QuarnTools::IsLookingAt;
  EXPECT_TRUE(IsLookingAt(Vec3::Zero(), Vec3::Forward(), Vec3(0, 0, 10), 0.9f));
  EXPECT_TRUE(IsLookingAt(Vec3::Zero(), Vec3::Forward(), Vec3(4, 0, 10), 0.9f));   // 0.93
  EXPECT_FALSE(IsLookingAt(Vec3::Zero(), Vec3::Forward(), Vec3(5, 0, 10), 0.9f));  // 0.89
  EXPECT_FALSE(IsLookingAt(Vec3::Zero(), Vec3::Forward(), Vec3(0, 0, -10), 0.9f));
  // A target at the eye itself has no direction and counts as not looked at.
  EXPECT_FALSE(IsLookingAt(Vec3::Zero(), Vec3::Forward(), Vec3::Zero(), 0.9f));
}

}  // namespace
}  // namespace vp
