/*
 * Checks the geometry and the scores of small visual components by loading them from JSON and
 * comparing the results with values worked out by hand. Where a component works per frame, the
 * test runs frames or waits for a condition first; the canvas mesh and the light scores are
 * queried directly after loading.
 */
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/visuals/canvas_mesh.h"
#include "game/rooms/visuals/klb_point.h"
#include "support/world_test.h"

namespace vp {
namespace {

using VisualsTest = WorldTest;

TEST_F(VisualsTest, TheArcLandsAtItsRangeAndTheSpringStopsShort) {
  LoadObjects(R"(
    {"name": "Arc", "rotation": [-90, 0, 0], "components": {"LineRenderer": {},
      "AimCurve": {"lazerPuppet": ".", "velocity": 10, "numberPoint": 2}}},
    {"name": "Spring", "components": {"LineRenderer": {},
      "DrawingSpring": {"lineRenderer": ".", "connectedB": "#End"}}},
    {"name": "End", "position": [2, 0, 0]})");
  RunFrames();
  // This is a 45 degree throw: the range is 10 * 10 / 9.81 = 10.19 and the height halfway is a
  // quarter of that, 2.548. A numberPoint of 2 means two segments, so the last position has index
  // 2.
  EXPECT_TRUE(IsNear(Find<LineRenderer>("Arc")->GetPosition(1), {5.097f, 2.548f, 0}, 0.01f));
  EXPECT_TRUE(IsNear(Find<LineRenderer>("Arc")->GetPosition(2), {10.19f, 0, 0}, 0.01f));
  // Position i lies at i / 80 of the way, so the last one, 79, is at 2 * 79 / 80 = 1.975 and does
  // not touch the end object.
  EXPECT_TRUE(IsNear(Find<LineRenderer>("Spring")->GetPosition(79), {1.975f, 0, 0}));
}

TEST_F(VisualsTest, ARibbonFliesAgainOnceItsTrailIsGone) {
  LoadObjects(R"(
    {"name": "Path", "template": "@templates/splines/straight"},
    {"name": "Ribbon", "components": {"TrailRenderer": {"time": 0.2}, "ParticleSystem": {},
      "Ribbon": {"ribbon": ".", "ribbonParticles": ".", "spline": "#Path",
                 "sfx": {"sound": "@sounds/whoosh"}}}})");
  const Ref<Transform> ribbon = Find("Ribbon")->GetTransform();
  for (int flight = 0; flight < 2; ++flight) {
    // One flight is a run to the end of the path followed by a return to its start. Asking for two
    // proves that the return leaves the ribbon ready to fly again, and ASSERT stops at the first
    // wait that runs out.
    ASSERT_TRUE(RunUntil([&] { return ribbon->GetPosition().z > 5.99f; }, 1.2f));
    ASSERT_TRUE(RunUntil([&] { return ribbon->GetPosition().z < 0.01f; }, 1.0f));
  }
}

TEST_F(VisualsTest, ACanvasMeshFillsItsRectangle) {
  LoadObjects(R"({"name": "Shape", "components": {
    "UiRect": {"size": [100, 50]}, "CanvasMesh": {"Mesh": "@builtin/quad"}}})");
  const Ref<CanvasMesh> shape = Find<CanvasMesh>("Shape");
  // The quad reaches from -0.5 to 0.5, so the size of 100 by 50 scales its corner to {50, 25}. The
  // inverse divides by the same size: 50 / 100 = 0.5 and -25 / 50 = -0.5.
  EXPECT_TRUE(IsNear(shape->GetDrawnMesh()->GetBounds().GetMax(), {50, 25, 0}));
  EXPECT_TRUE(IsNear(shape->InverseTransformVertex({50, -25, 0}), {0.5f, -0.5f, 0}));
}

TEST_F(VisualsTest, ALightBehindTheCameraIsIrrelevant) {
  LoadObjects(R"(
    {"name": "Eye", "components": {"Camera": {}, "VPRoomManager": {}}},
    {"name": "Ahead", "position": [0, 0, 10], "components": {"KLB_Point": {"range": 1}}},
    {"name": "Averted", "position": [0, 0, 10],
     "components": {"KLB_Point": {"range": 1, "spotAngle": 40}}},
    {"name": "Behind", "position": [0, 0, -10], "components": {"KLB_Point": {"range": 1}}})");
  // Visibility is judged from the active camera, so this has to come before the queries.
  VPRoomManager::GetInstance()->SetActiveCamera(Find<Camera>("Eye"));
  EXPECT_NEAR(Find<KLB_Point>("Ahead")->GetVisibility(), 7.0f, 1e-3f);
  // A lower score means a more relevant light. Averted stands where Ahead does but has a cone,
  // which without a rotation points along +z, away from the camera, so it scores worse. The light
  // behind the camera gets a value far beyond both.
  EXPECT_NEAR(Find<KLB_Point>("Averted")->GetVisibility(), 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Find<KLB_Point>("Behind")->GetVisibility(), 1e7f);
}

}  // namespace
}  // namespace vp
