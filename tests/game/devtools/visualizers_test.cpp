/*
 * Checks what the gizmo helpers leave behind in the shared DebugDraw state, its matrix and colour,
 * and how many draw requests the mesh debugger adds.
 */
#include "engine/render/debug_draw.h"
#include "engine/render/mesh_renderer.h"
#include "game/devtools/visualizers/gizmo_helpers.h"
#include "support/world_test.h"

namespace vp {
namespace {

using VisualizersTest = WorldTest;

TEST_F(VisualizersTest, TheCharacterIndicatorLeavesItsMatrixAndTheOthersRestoreTheirs) {
  const Ref<Transform> figure = SceneObject::Create("Figure")->GetTransform();
  figure->SetPosition({1.0f, 2.0f, 3.0f});
  GizmoHelpers::DrawOrientedWireCube({1.0f, 0.0f, 0.0f}, Quat::Identity(), Vec3::One());
  GizmoHelpers::DrawTransform(*figure, 0.5f);
  // The two calls above must leave the identity matrix, or whatever is drawn next would be placed
  // relative to the figure.
  EXPECT_EQ(DebugDraw::GetMatrix(), Mat4::Identity());
  DebugDraw::SetColor(Color::White());
  GizmoHelpers::DrawLineArrow(Vec3::Zero(), Vec3::Forward(), Color::Red(), 1.0f);
  EXPECT_EQ(DebugDraw::GetColor(), Color::White());
  // Comes last because it leaves the figure's matrix set, which would break the identity check
  // above.
  GizmoHelpers::DrawCharacterIndicator(*figure);
  EXPECT_EQ(DebugDraw::GetMatrix(), figure->GetLocalToWorld());
}

TEST_F(VisualizersTest, TheMeshDebuggerMeasuresTheMeshAndSkipsAnIndexBeyondIt) {
  LoadObjects(R"({"name": "Box", "components": {"MeshRenderer": {"mesh": "@builtin/box"},
    "MeshDebugger": {"ViewVertex": 100000, "ViewTriangle": 100000}}})");
  const Ref<MeshDebugger> debugger = Find<MeshDebugger>("Box");
  const int before = DebugDraw::GetRequestCount();
  debugger->DrawGizmos();
  EXPECT_EQ(DebugDraw::GetRequestCount(), before);
  // The size is measured even though both indices were out of range: a box with sides of 1 has the
  // diagonal sqrt(1 + 1 + 1).
  EXPECT_NEAR(debugger->MeshSize, std::sqrt(3.0f), 1e-4f);
  debugger->ViewVertex = 0;
  debugger->ViewTriangle = 0;
  debugger->DrawGizmos();
  EXPECT_EQ(DebugDraw::GetRequestCount(), before + 4);
}

}  // namespace
}  // namespace vp
