/*
 * Turns a collider's current shape into world-space triangles. A convex form is reduced to an
 * outline of points, whose hull is cut into triangles, while a concave one hands over its indexed
 * mesh. Both paths fill the corners in the shape's own space, and the constructor then moves them
 * all by its pose.
 */
#include "engine/physics/collider_surface.h"

#include <LinearMath/btConvexHullComputer.h>

#include "engine/physics/internal/shape.h"

namespace vp {
namespace {

using physics::ToVec3;

constexpr int kSegments = 12;
constexpr int kRings = 6;

/// Points whose hull is the volume, in its own space.
std::vector<Vec3> GetOutline(const physics::Convex& convex) {
  std::vector<Vec3> outline;
  for (const btVector3& point : convex.points) {
    outline.push_back(ToVec3(point));
    // Each point of a rounded volume gets 7 rings of 12 directions, so 84 more points; a radius of
    // zero adds none.
    for (int ring = 0; ring <= kRings && convex.radius > 0.0f; ++ring) {
      for (int segment = 0; segment < kSegments; ++segment) {
        const Quat turn = Quat::Euler(180.0f * ring / kRings, 360.0f * segment / kSegments, 0.0f);
        outline.push_back(ToVec3(point) + turn * Vec3::Up() * convex.radius);
      }
    }
  }
  return outline;
}

void AppendHull(const std::vector<Vec3>& outline, std::vector<Vec3>& corners) {
  btConvexHullComputer hull;
  hull.compute(&outline[0].x, sizeof(Vec3), int(outline.size()), 0.0f, 0.0f);
  const auto vertex = [&](int index) { return outline.at(hull.original_vertex_index[index]); };
  Vec3 middle;
  for (Vec3 point : outline) middle += point / float(outline.size());

  for (int face = 0; face < hull.faces.size(); ++face) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
    const Vec3 a = vertex(first->getSourceVertex());
    // Cuts the face into a fan around its first vertex: four edges give two triangles.
    for (auto* edge = first->getNextEdgeOfFace(); edge->getNextEdgeOfFace() != first;
         edge = edge->getNextEdgeOfFace()) {
      Vec3 b = vertex(edge->getSourceVertex());
      Vec3 c = vertex(edge->getTargetVertex());
      // The mean of the outline lies within the hull, so a normal that points towards it means the
      // winding must be turned.
      if (Dot(Cross(b - a, c - a), a - middle) < 0.0f) std::swap(b, c);
      corners.insert(corners.end(), {a, b, c});
    }
  }
}

}  // namespace

ColliderSurface::ColliderSurface(const Collider& collider) {
  const physics::Shape& shape = physics::Shape::Current(collider);
  hasInside = shape.form->IsConvex();
  if (hasInside) {
    AppendHull(GetOutline(shape.form->AsConvex(shape.GetPose())), corners);
  } else {
    const physics::Geometry& geometry = shape.form->GetGeometry();
    for (int index : geometry.indices) corners.push_back(geometry.vertices[index]);
  }
  for (Vec3& corner : corners) corner = ToVec3(shape.GetPose() * physics::ToBullet(corner));
}

}  // namespace vp
