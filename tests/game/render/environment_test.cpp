/*
 * Checks how environment property sets are blended, adjusted, weighted by area and uploaded to
 * shader globals. The fixture gives the tests two sources, a and b, and a target whose starting
 * distance of 1 shows whether a call wrote to it. The blending tests work on the sets alone, the
 * area test only asks for influence at given points, and the controller test feeds sets in and
 * reads the global shader values back after frames or forced updates.
 */
#include "engine/render/shader_values.h"
#include "engine/render/texture.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/render/environment/vp_environment_area.h"
#include "support/world_test.h"

namespace vp {
namespace {

class EnvironmentTest : public WorldTest {
 protected:
  // Gives each set a texture of its own, so comparing references tells which source a blend took
  // its map from.
  static Ref<EnvironmentProperties> MakeSet(float distance, Color color) {
    const auto set = Create<EnvironmentProperties>();
    set->fullOpacityDistance = distance;
    set->sceneLightColor = color;
    set->reflectionMap = Create<Texture>();
    return set;
  }

  Ref<EnvironmentProperties> a = MakeSet(10.0f, Color::Red());
  Ref<EnvironmentProperties> b = MakeSet(30.0f, Color::Blue());
  Ref<EnvironmentProperties> result = MakeSet(1.0f, Color::Black());
};

TEST_F(EnvironmentTest, BlendsTwoSets) {
  // A texture cannot be mixed, so one source's map is taken whole: a's at 0.49, b's at 0.5 further
  // down.
  result->BlendColorsOnly(a, b, 0.49f);
  EXPECT_EQ(result->fullOpacityDistance, 1.0f);
  EXPECT_EQ(result->reflectionMap, a->reflectionMap);
  // The weight of 2 is held to 1, since the colour lands exactly on b's; the distance still comes
  // out as a's 10, not b's 30.
  result->DistancesPreservingBlend(*a, *b, 2.0f);
  EXPECT_EQ(result->fullOpacityDistance, 10.0f);
  EXPECT_EQ(result->sceneLightColor, Color::Blue());
  // The target is also a source here, so each field must be read before it is overwritten: (10 +
  // 30) / 2 = 20.
  a->Blend(*a, *b, 0.5f);
  EXPECT_EQ(a->fullOpacityDistance, 20.0f);
  EXPECT_EQ(a->reflectionMap, b->reflectionMap);

  ExpectError("'b' is null");
  result->BlendColorsOnly(a, nullptr, 0.5f);
}

TEST_F(EnvironmentTest, BlendsManySetsWithoutAllocating) {
  const Ref<EnvironmentProperties> sets[] = {a, b};
  // Weights that add up to zero leave the target as it was instead of dividing by zero.
  result->MultiBlend(sets, std::array{0.0f, 0.0f});
  EXPECT_EQ(result->fullOpacityDistance, 1.0f);

  // Weights are normalised by their sum, so 3 and 3 count as a half each: 10 * 0.5 + 30 * 0.5 =
  // 20.
  EXPECT_EQ(CountAllocations([&] { result->MultiBlend(sets, std::array{3.0f, 3.0f}); }), 0);
  EXPECT_EQ(result->fullOpacityDistance, 20.0f);
  EXPECT_EQ(result->sceneLightColor, Color(0.5f, 0.0f, 0.5f, 2.0f));
  EXPECT_EQ(result->reflectionMap, a->reflectionMap);
}

TEST_F(EnvironmentTest, AdjustmentsTouchOnlyTheirOwnFields) {
  a->apexFullOpacityDistance = 1.0f;
  a->AdjustFogDistance(2.0f, 3.0f);
  EXPECT_EQ(a->fullOpacityDistance, 20.0f);
  EXPECT_EQ(a->apexFullOpacityDistance, 3.0f);
  a->AdjustExposure(2.0f);
  EXPECT_EQ(a->sceneLightColor, Color(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(a->rimColorA, Color::White());
  // With no saturation left, each channel becomes the luminance: red 2.0 * 0.299 = 0.598.
  a->AdjustSaturation(0.0f);
  EXPECT_EQ(a->sceneLightColor, Color(0.598f, 0.598f, 0.598f));
}

TEST_F(EnvironmentTest, AnAreasInfluenceFollowsItsBlendType) {
  using enum VPEnvironmentArea::BlendTypes;
  const auto area = Spawn<VPEnvironmentArea>();
  area->InnerRadius = 2.0f;
  area->OuterRadius = 4.0f;
  area->Initialize();
  // Radial influence is interpolated over squared distance: {3, 1, 0} gives 10, halfway between 4
  // and 16. Linear looks at z alone and without squaring, so z = 3 is halfway from 2 to 4 and
  // everything behind the origin counts fully; SymmetricLinear takes the size of z.
  const std::tuple<VPEnvironmentArea::BlendTypes, Vec3, float> cases[] = {
      {Radial, {1, 0, 0}, 1.0f}, {Radial, {3, 1, 0}, 0.5f},  {Radial, {0, 5, 0}, 0.0f},
      {Linear, {9, 0, 3}, 0.5f}, {Linear, {0, 0, -9}, 1.0f}, {SymmetricLinear, {0, 0, -3}, 0.5f}};
  for (const auto& [type, point, influence] : cases) {
    area->BlendType = type;
    EXPECT_NEAR(area->GetInfluence(point), influence, 1e-5f) << EnumName(type);
  }
  // Equal radii leave no band to fade over, so the influence becomes a hard step: 1 below 4, and 0
  // from 4 on.
  area->InnerRadius = 4.0f;
  area->Initialize();
  EXPECT_EQ(area->GetInfluence({0, 0, 3.9f}), 1.0f);
  EXPECT_EQ(area->GetInfluence({0, 0, 4.0f}), 0.0f);
}

TEST_F(EnvironmentTest, TheControllerUploadsBothSetsUnlessToldOtherwise) {
  LoadObjects(R"({"name": "Managers", "template": "@templates/render/render_managers"})");
  const auto controller = EnvironmentPropertiesController::instance;
  const ShaderGlobals& globals = ShaderGlobals::Get();
  a->fullOpacityDistance = 9.9f;
  a->sceneShadowColor = Color::Gray();
  controller->IngestProperties(a);
  // A null set is ignored, so the values of a are still the ones uploaded below.
  controller->IngestProperties(nullptr);
  RunFrames();
  // The expected value is 1 / (9.9 + 0.1); a plain reciprocal of 9.9 would give about 0.101.
  EXPECT_FLOAT_EQ(globals.GetVector("_FarHorizonColor").w, 0.1f);
  // Red minus grey is negative in green and blue, and these are clamped to 0.
  EXPECT_EQ(globals.GetVector("_KLBLightMinusShadow"), Vec4(0.5f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(CountAllocations([&] { controller->ForceUpdate(); }), 0);

  // From here neither frames nor ForceUpdate(true) may bring b's light to the outside colour; only
  // the plain ForceUpdate does.
  controller->AutoUpdateDisabled = true;
  controller->IngestProperties(b, false);
  RunFrames();
  controller->ForceUpdate(true);
  EXPECT_NE(globals.GetColor("_OutsideLightColor"), Color::Blue());
  controller->ForceUpdate();
  EXPECT_EQ(globals.GetColor("_OutsideLightColor"), Color::Blue());
}

}  // namespace
}  // namespace vp
