/*
 * Checks that a light beam keeps its cone in step with the spot light on the same object, and that
 * the beam's own colour reaches the mesh it draws. Each change is followed by RunFrames, and the
 * results are read only after that.
 */
#include "engine/render/light_beam_renderer.h"

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "support/world_test.h"

namespace vp {
namespace {

class LightBeamTest : public WorldTest {};

TEST_F(LightBeamTest, TheConeFollowsItsLightsAngleAndRangeAndTakesItsColour) {
  LoadObjects(R"({"name": "Beam", "components": {
      "Light": {"type": "Spot", "spotAngle": 30, "range": 20}, "LightBeamRenderer": {}}})");
  const auto beam = Find<LightBeamRenderer>("Beam");
  const auto light = Find<Light>("Beam");
  RunFrames();
  EXPECT_EQ(beam->GetAngle(), 30.0f);
  EXPECT_EQ(beam->GetLength(), 20.0f);
  const auto radiusOf = [&] { return beam->GetLocalBounds().extents.x; };
  // The spot angle is the whole opening, so the radius uses half of it: 20 * tan(15 degrees) is
  // about 5.36. The z extent is half the length.
  EXPECT_NEAR(radiusOf(), 20.0f * std::tan(15.0f * Math::kDegToRad), 0.05f);
  EXPECT_NEAR(beam->GetLocalBounds().extents.z, 10.0f, 0.01f);

  light->spotAngle = 5.0f;
  light->range = 40.0f;
  RunFrames();
  EXPECT_EQ(beam->GetAngle(), 5.0f);
  EXPECT_NEAR(radiusOf(), 40.0f * std::tan(2.5f * Math::kDegToRad), 0.05f);

  beam->SetColor(Color(1.0f, 0.2f, 0.1f, 0.5f));
  RunFrames();
  const Ref<Mesh> mesh = beam->GetDrawnMesh();
  ASSERT_TRUE(mesh);
  // It is brightest at the light and fades out at the far end.
  EXPECT_EQ(mesh->GetData().colors.front(), Color(1.0f, 0.2f, 0.1f, 0.5f));
  EXPECT_EQ(mesh->GetData().colors[1].a, 0.0f);
}

}  // namespace
}  // namespace vp
