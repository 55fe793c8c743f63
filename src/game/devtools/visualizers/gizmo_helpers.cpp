/*
 * Draws wireframe shapes and a mesh inspector through `DebugDraw`, whose current matrix and colour
 * are state shared by the calls. The helpers change that state as they draw, and what each puts
 * back differs, so a caller that goes on drawing should set its own colour. `DrawLineArrow` builds
 * its outline and hands it to `DrawPolyLine`, while `MeshDebugger` works by itself on the mesh of
 * its renderer.
 */
#include "game/devtools/visualizers/gizmo_helpers.h"

#include "engine/render/debug_draw.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/color/color_helpers.h"

namespace vp {

VP_DESCRIBE(MeshDebugger, Component) {
  VP_FIELDS(ViewVertex, VertColor, VertRadius, ViewTriangle, TriColor, TriRadius, MeshFilter);
  VP_OPERATIONS(DrawGizmos);
  // `DrawGizmos` overwrites the size on each pass that finds a mesh, so it is a readout and not a
  // field to fill in.
  VP_READOUT("MeshSize", self.MeshSize);
}
namespace Quillmoor::Utilities {
VP_DESCRIBE(TransformGizmo, Component) {}
}  // namespace Quillmoor::Utilities
VP_DESCRIBE(ShadowDebugger, Component) {}

namespace {

constexpr float kBarbDegrees = 30.0f;
constexpr float kBarbScale = 0.1f;

}  // namespace

void GizmoHelpers::DrawOrientedWireCube(Vec3 position, Quat rotation, Vec3 scale) {
  const Mat4 previous = DebugDraw::GetMatrix();
  // Multiplying onto the previous matrix keeps the pose relative to whatever space the caller had
  // set.
  DebugDraw::SetMatrix(previous * Mat4::TRS(position, rotation, scale));
  DebugDraw::WireCube(Vec3::Zero(), Vec3::One());
  DebugDraw::SetMatrix(previous);
}

void GizmoHelpers::DrawTransform(const Transform& transform, float arrowLength, Vec3 hsvShift) {
  const Mat4 previous = DebugDraw::GetMatrix();
  // The length goes in as scale, so the unit axes below come out right: at 0.5, the line to (1, 0,
  // 0) ends half a unit away. The transform's own scale is not read and cannot stretch them.
  DebugDraw::SetMatrix(previous * Mat4::TRS(transform.GetPosition(), transform.GetRotation(),
                                            Vec3::One() * arrowLength));
  const std::pair<Vec3, Color> axes[] = {{Vec3::Right(), Color::Red()},
                                         {Vec3::Up(), Color::Green()},
                                         {Vec3::Forward(), Color::Blue()}};
  for (const auto& [axis, color] : axes) {
    DebugDraw::SetColor(ZoExtensions::withHsvShift(color, hsvShift));
    DebugDraw::Line(Vec3::Zero(), axis);
  }
  DebugDraw::SetMatrix(previous);
}

void GizmoHelpers::DrawLineArrow(Vec3 pointA, Vec3 pointB, Color color, float headSize) {
  const Color previous = DebugDraw::GetColor();
  // Points from the tip back to the start, so the barbs trail behind B. Each is brought to unit
  // length first, which makes the head's size independent of the line's: a `headSize` of 2 gives
  // barbs 0.2 long.
  const Vec3 back = pointA - pointB;
  const Vec3 barb1 =
      (Quat::AngleAxis(kBarbDegrees, Vec3::Up()) * back).Normalized() * (kBarbScale * headSize);
  const Vec3 barb2 =
      (Quat::AngleAxis(-kBarbDegrees, Vec3::Up()) * back).Normalized() * (kBarbScale * headSize);
  DebugDraw::SetColor(color);
  // Ending on B again closes the head into a triangle.
  const Vec3 line[] = {pointA, pointB, pointB + barb1, pointB + barb2, pointB};
  DrawPolyLine(line);
  DebugDraw::SetColor(previous);
}

void GizmoHelpers::DrawPolyLine(std::span<const Vec3> points) {
  // Starting at 1 means that no points, or a single one, draw nothing. The last point is not
  // joined to the first unless the caller repeats it.
  for (size_t i = 1; i < points.size(); ++i) DebugDraw::Line(points[i - 1], points[i]);
}

void GizmoHelpers::DrawCharacterIndicator(const Transform& transform, Color bodyColor,
                                          Color headColor) {
  DebugDraw::SetMatrix(transform.GetLocalToWorld());
  DebugDraw::SetColor(bodyColor);
  // Centred at height 1 and 2 tall, the body stands on the transform's origin. The head's box runs
  // from 0 to 0.4 along z and so shows which way the figure faces.
  DebugDraw::WireCube({0.0f, 1.0f, 0.0f}, {0.1f, 2.0f, 0.1f});
  DebugDraw::SetColor(headColor);
  DebugDraw::WireCube({0.0f, 1.5f, 0.2f}, {0.1f, 0.1f, 0.4f});
}

void MeshDebugger::DrawGizmos() {
  if (!MeshFilter) MeshFilter = GetSceneObject()->FindComponent<MeshRenderer>();
  const Ref<Mesh> mesh = MeshFilter ? MeshFilter->GetMesh() : nullptr;
  if (!mesh) return;
  const std::vector<Vec3>& positions = mesh->GetPositions();
  // Starting from opposite infinities lets the first vertex set both corners. Without vertices
  // they would stay infinite, hence the 0 below.
  Vec3 low = Vec3::One() * Math::kInfinity;
  Vec3 high = Vec3::One() * -Math::kInfinity;
  for (const Vec3 p : positions) {
    low = Min(low, p);
    high = Max(high, p);
  }
  // Measured in the mesh's own space, before the transform's scale: corners (0, 0, 0) and (1, 2,
  // 2) give 3.
  MeshSize = positions.empty() ? 0.0f : (low - high).Length();
  const auto vertexAt = [&](int index) { return GetTransform()->TransformPoint(positions[index]); };
  if (ViewVertex >= 0 && ViewVertex < static_cast<int>(positions.size())) {
    DebugDraw::SetColor(VertColor);
    DebugDraw::Sphere(vertexAt(ViewVertex), VertRadius);
  }
  const std::vector<int> triangles = mesh->GetTriangles();
  // Triangle n uses entries 3n to 3n + 2, so the last of them must exist: triangle 1 needs at
  // least 6 entries. The default of -1 shows none.
  if (ViewTriangle >= 0 && 3 * ViewTriangle + 2 < static_cast<int>(triangles.size())) {
    DebugDraw::SetColor(TriColor);
    for (int corner = 0; corner < 3; ++corner) {
      const int index = triangles[3 * ViewTriangle + corner];
      if (index < static_cast<int>(positions.size())) DebugDraw::Sphere(vertexAt(index), TriRadius);
    }
  }
}

}  // namespace vp
