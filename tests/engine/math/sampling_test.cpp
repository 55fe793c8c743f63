/*
 * Samples curves, gradients, colours, noise and random numbers and pins the results at keys,
 * beyond the ends and for infinity and NaN. Tests build their own inputs, but Random keeps one
 * shared state: the seeding test sets it, while the colour test draws from the state it finds.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"

namespace vp {
namespace {

TEST(Curve, FollowsTangentsAndEndsExactly) {
  // The keys come in falling time order, so the curve has to sort them: 0.1 becomes its start, and
  // NaN answers with that key's 0.9.
  Curve curve({{0.7f, 0.3f, 0, 0}, {0.1f, 0.9f, 0, 0}});
  EXPECT_EQ(curve.Evaluate(0.7f), 0.3f);
  EXPECT_EQ(curve.Evaluate(Math::kInfinity), 0.3f);
  EXPECT_EQ(curve.Evaluate(Math::kNaN), 0.9f);
  EXPECT_NEAR(curve.Evaluate(0.25f), Math::SmoothStep(0.9f, 0.3f, 0.25f), 1e-5f);
  EXPECT_EQ(curve.AddKey(0.7f, 5.0f), -1);
  // An infinite tangent turns the segment into a step that holds 1 until the next key.
  EXPECT_EQ(Curve({{0, 1, 0, Math::kInfinity}, {1, 2}}).Evaluate(0.99f), 1.0f);
  EXPECT_EQ(Curve().Evaluate(1.0f), 0.0f);
}

TEST(Curve, WrapsEachEndInItsOwnWay) {
  Curve ramp = Curve::Linear(1, 0, 3, 8);
  ramp.preWrap = WrapMode::PingPong;
  ramp.postWrap = WrapMode::Loop;
  // The slope is 4. Time 0.5 mirrors about the start to 1.5, which gives 2, and 4.5 loops back by
  // the length 2 to 2.5, which gives 6.
  EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(ramp.Evaluate(4.5f), 6.0f);
}

TEST(Gradient, BlendsBetweenKeysAndHoldsOutside) {
  const Gradient gradient({{0.8f, Color::Blue()}, {0.2f, Color::Red()}});
  EXPECT_EQ(gradient.Evaluate(0.0f), Color::Red());
  EXPECT_EQ(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f));
  EXPECT_EQ(gradient.Evaluate(1.0f), Color::Blue());
}

TEST(Color, SurvivesHsv) {
  EXPECT_EQ(Color::FromHsv(1.0f / 3.0f, 1, 1), Color::Green());
  for (int i = 0; i < 100; ++i) {
    const Color color(Random::Value(), Random::Value(), Random::Value());
    const Vec3 hsv = color.ToHsv();
    ASSERT_EQ(Color::FromHsv(hsv.x, hsv.y, hsv.z), color);
  }
}

TEST(Noise, SpreadsOverTheUnitRange) {
  std::set<float> values;
  for (float x = -20.0f; x < 20.0f; x += 0.13f) values.insert(Noise::Perlin(x, 0.7f * x));
  EXPECT_GE(*values.begin(), 0.0f);
  EXPECT_LT(*values.begin(), 0.3f);
  EXPECT_GT(*values.rbegin(), 0.7f);
  EXPECT_LE(*values.rbegin(), 1.0f);
}

TEST(Random, RepeatsForASeedAndExcludesTheIntegerTop) {
  Random::Seed(7);
  const float first = Random::Value();
  Random::Seed(7);
  EXPECT_EQ(Random::Value(), first);

  std::set<int> drawn;
  // The first bound can be drawn and the second cannot, even when they fall: Range(-1, -3) gives
  // -1 or -2.
  for (int i = 0; i < 200; ++i) drawn.insert({Random::Range(1, 4), Random::Range(-1, -3)});
  EXPECT_EQ(drawn, (std::set{-2, -1, 1, 2, 3}));
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_LT(Random::Range(Math::kLowestInt, Math::kMaxInt), Math::kMaxInt);
}

}  // namespace
}  // namespace vp
