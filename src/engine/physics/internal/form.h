#pragma once

#include <array>
#include <memory>

#include "engine/base/block_pool.h"
#include "engine/base/function_ref.h"
#include "engine/physics/internal/convex.h"
#include "engine/physics/internal/geometry.h"

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace vp::physics {

/// A geometry made ready for queries and for Bullet's contact finding. The poses that it takes are
/// those of its centre. Forms come from the block pool: a collider that changes size gets a new one
/// at each change.
class Form : public PooledBlocks {
 public:
  explicit Form(Geometry described);
  ~Form();

  bool IsEmpty() const { return geometry.kind == Geometry::Kind::None; }
  bool IsConvex() const { return !points.empty(); }
  const Geometry& GetGeometry() const { return geometry; }
  /// Half the size of the box around it.
  const btVector3& GetExtents() const { return extents; }
  btCollisionShape* GetBulletShape() const { return bulletShape.get(); }
  Convex AsConvex(const btTransform& pose) const { return {pose, points, geometry.radius}; }

  Box GetBox(const btTransform& pose) const;
  float GetVolume() const;
  /// For each kilogram, about its own axes.
  btVector3 GetInertia() const;

  btVector3 FindClosest(const btTransform& pose, const btVector3& point) const;
  bool Overlaps(const btTransform& pose, const Convex& other) const;
  std::optional<SweepHit> Raycast(const btTransform& pose, const btVector3& origin,
                                  const Sweep& ray) const;
  std::optional<SweepHit> SweepAgainst(const btTransform& pose, const Convex& moving,
                                       const Sweep& sweep) const;
  /// The shortest move that takes `other` out of it; of triangles, out of the deepest.
  std::optional<btVector3> PushOut(const btTransform& pose, const Convex& other) const;

 private:
  using PieceVisitor = FunctionRef<void(const Convex&)>;

  void BuildBox();
  void BuildRound();
  void BuildHull();
  void BuildTriangles();
  void CenterVertices();
  /// Visits the form if it is convex, or else the triangles near a box or along its sweep.
  void VisitPieces(const btTransform& pose, const Box& box, const Sweep* sweep,
                   PieceVisitor visit) const;

  Geometry geometry;
  btVector3 extents{0, 0, 0};
  PooledVector<btVector3> points;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btCollisionShape> bulletShape;
};

/// The eight corners of a box about zero.
std::array<btVector3, 8> GetCorners(const btVector3& halfSize);

}  // namespace vp::physics
