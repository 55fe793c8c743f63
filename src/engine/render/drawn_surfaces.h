#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"

namespace vp {

class Camera;
struct Mat4;
class Mesh;
class Renderer;
struct Ray;

/// A surface that a camera draws where a line of its view crosses it.
struct DrawnSurface {
  const Renderer* renderer = nullptr;
  float distance = 0.0f;  ///< From the camera, in world units.
  bool isOpaque = false;
};

/// What the camera draws through a point of its view (x and y over 0..1 from the bottom left),
/// nearest first, as a frame would draw it: its layers, culled, each mesh as it would be drawn and
/// through its space. Only triangles are met, from the sides that their material draws. Needs no
/// screen.
std::vector<DrawnSurface> FindSurfacesDrawnAt(const Camera& camera, Vec2 viewportPoint);

/// Where a line first meets one of the mesh's triangles, from either side, with the mesh placed by
/// `toScene`: the distance along the line, or nothing where it passes by. Whether the mesh is drawn
/// does not matter.
std::optional<float> FindWhereALineMeetsAMesh(const Mesh& mesh, const Mat4& toScene,
                                              const Ray& line);

}  // namespace vp
