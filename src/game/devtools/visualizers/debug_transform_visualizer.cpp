/*
 * Sets up a debug shape as axes, a sphere or a capsule, each call storing the draw mode with the
 * values that mode needs. Nothing is drawn here.
 */
#include "game/devtools/visualizers/debug_transform_visualizer.h"

#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(DebugTransformVisualizer, Component) {
  VP_FIELDS(drawMode, onlyDrawIfSelected, axesHsvShift, radius, shapeColor, visualMesh,
            meshOffsetPos, meshOffsetRot, capsuleHeight, capsuleCenter);
}

// `radius` doubles as the axis length in this mode. Fields of the other modes, such as
// `shapeColor`, keep their earlier values.
void DebugTransformVisualizer::ConfigureAsAxes(bool onlyIfSelected, float axisLength,
                                               Vec3 hsvShift) {
  drawMode = DrawMode::Axes;
  onlyDrawIfSelected = onlyIfSelected;
  radius = axisLength;
  axesHsvShift = hsvShift;
}

void DebugTransformVisualizer::ConfigureAsSphere(bool onlyIfSelected, float sphereRadius,
                                                 Color color) {
  drawMode = DrawMode::Sphere;
  onlyDrawIfSelected = onlyIfSelected;
  radius = sphereRadius;
  shapeColor = color;
}

// Overwrites the same `radius` and `shapeColor` the sphere uses, so the last configure call
// decides them.
void DebugTransformVisualizer::ConfigureAsCapsule(bool onlyIfSelected, float capsuleRadius,
                                                  float height, Vec3 center, Color color) {
  drawMode = DrawMode::Capsule;
  onlyDrawIfSelected = onlyIfSelected;
  radius = capsuleRadius;
  capsuleHeight = height;
  capsuleCenter = center;
  shapeColor = color;
}

}  // namespace vp
