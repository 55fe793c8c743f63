#pragma once

#include <span>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class MeshRenderer;

/// Drawings for authoring tools, which components call from their gizmo operations. The game draws
/// none of them.
namespace GizmoHelpers {

/// A unit wire cube through the pose and scale; the matrix is restored afterwards.
void DrawOrientedWireCube(Vec3 position, Quat rotation, Vec3 scale);
/// The transform's axes in red, green and blue, `arrowLength` long, shifted in hue, saturation and
/// value.
void DrawTransform(const Transform& transform, float arrowLength, Vec3 hsvShift = Vec3::Zero());
/// From A to B, with two barbs at B; the colour is restored afterwards.
void DrawLineArrow(Vec3 pointA, Vec3 pointB, Color color, float headSize);
void DrawPolyLine(std::span<const Vec3> points);
/// A standing figure at the transform. The matrix stays the transform's afterwards.
void DrawCharacterIndicator(const Transform& transform, Color bodyColor = Color::Cyan(),
                            Color headColor = Color::Yellow());

}  // namespace GizmoHelpers

/// Shows one vertex or one triangle of its mesh, and measures the mesh.
class MeshDebugger final : public Component {
 public:
  /// What authoring tools draw; an index beyond the mesh is skipped.
  void DrawGizmos();

  int ViewVertex = -1;
  Color VertColor = Color::Red();
  float VertRadius = 0.025f;
  int ViewTriangle = -1;
  Color TriColor = Color::Yellow();
  float TriRadius = 0.025f;
  /// Found on the same object when empty.
  Ref<MeshRenderer> MeshFilter;
  /// Output: the length of the mesh's diagonal.
  float MeshSize = 0.0f;

 private:
  VP_DESCRIBED(MeshDebugger);
};

namespace Quillmoor::Utilities {

/// A marker for authoring tools.
class TransformGizmo final : public Component {
 private:
  VP_DESCRIBED(TransformGizmo);
};

}  // namespace Quillmoor::Utilities

/// A marker for authoring tools.
class ShadowDebugger final : public Component {
 private:
  VP_DESCRIBED(ShadowDebugger);
};

}  // namespace vp
