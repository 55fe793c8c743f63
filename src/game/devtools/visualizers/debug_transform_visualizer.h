#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class Mesh;

/// Marks a transform with a shape for authoring tools. The running game draws nothing; some
/// components read its radius as a tuning value.
class DebugTransformVisualizer final : public Component {
 public:
  enum class DrawMode { Axes, Sphere, Mesh, Capsule };

  void ConfigureAsAxes(bool onlyIfSelected, float axisLength, Vec3 hsvShift);
  void ConfigureAsSphere(bool onlyIfSelected, float sphereRadius, Color color);
  void ConfigureAsCapsule(bool onlyIfSelected, float capsuleRadius, float height, Vec3 center,
                          Color color);

  bool IsAxes() const { return drawMode == DrawMode::Axes; }
  bool IsSphere() const { return drawMode == DrawMode::Sphere; }
  bool IsMesh() const { return drawMode == DrawMode::Mesh; }
  bool IsCapsule() const { return drawMode == DrawMode::Capsule; }

  DrawMode drawMode = DrawMode::Axes;
  bool onlyDrawIfSelected = true;
  Vec3 axesHsvShift;    ///< Hue, saturation and value shift of the axis colours.
  float radius = 0.5f;  ///< Metres; the axis length in `Axes` mode.
  Color shapeColor = Color::Magenta();
  Ref<Mesh> visualMesh;
  Vec3 meshOffsetPos;
  Vec3 meshOffsetRot;  ///< Degrees.
  float capsuleHeight = 1.5f;
  Vec3 capsuleCenter;

 private:
  VP_DESCRIBED(DebugTransformVisualizer);
};
VP_ENUM(DebugTransformVisualizer::DrawMode, Axes, Sphere, Mesh, Capsule);

}  // namespace vp
