/*
 * Prepares one collider geometry in two forms: points with a radius for the exact convex queries,
 * and a Bullet shape for contacts. The constructor picks a builder by kind, and the builders also
 * rewrite the stored geometry, clamping sizes and moving vertices to their centre. Convex kinds
 * fill `points`, while a triangle mesh leaves it empty, and that alone decides which path a query
 * takes. Distance, overlap, sweep and push-out queries pass through `VisitPieces` or use the whole
 * form directly, and combine the answers of single pieces. Boxes and triangles have their own ray
 * tests, done in local space.
 */
#include "engine/physics/internal/form.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

namespace vp::physics {
namespace {

using Kind = Geometry::Kind;

/// What a size of zero becomes.
constexpr float kLeastSize = 1e-4f;
/// How much Bullet may round off the edges of boxes and hulls in contacts.
constexpr float kContactMargin = 0.01f;
// Also how far `VisitPieces` grows its search box, and the shortest cast that it makes through a
// mesh.
constexpr float kLeastMargin = 0.001f;
/// A ray this near to an edge hits, so that one aimed at a point found there cannot slip past.
constexpr float kEdgeTolerance = 1e-4f;

const btVector3 kZero(0, 0, 0);

// The span refers to a constant of this file and not to the argument, so the result may outlive
// the point it was made from.
Convex PointAt(const btVector3& point) {
  return {btTransform(btMatrix3x3::getIdentity(), point), {&kZero, 1}};
}

// Clips the ray against the three pairs of faces, mirrored so that it runs in the positive
// direction on each axis. With a half size of 1, an origin at -3 and a speed of 1, it enters at 2
// and leaves at 4.0001.
std::optional<SweepHit> RaycastBox(const btVector3& halfSize, const btVector3& origin,
                                   const btVector3& direction, float length) {
  float enter = -Math::kInfinity;
  float leave = length;
  float latest = -Math::kInfinity;
  int face = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float speed = Math::Abs(direction[axis]);
    const float along = origin[axis] * Math::Sign(direction[axis]);
    // A ray parallel to these faces never crosses them, so it either misses here or leaves the
    // interval alone; dividing by its speed would blow up.
    if (speed < 1e-6f) {
      if (Math::Abs(along) > halfSize[axis] + kEdgeTolerance) return {};
      continue;
    }
    const float near = (-halfSize[axis] - along) / speed;
    // At an edge, the tolerance gives the hit to the face that the ray meets more squarely.
    if (near - kEdgeTolerance / speed > latest) {
      // Ranked by the reduced value, but `enter` keeps the true one. If two faces are both met at
      // 2 with speeds 0.8 and 0.6, they rank 1.999875 and 1.999833, so the first wins.
      latest = near - kEdgeTolerance / speed;
      enter = near;
      face = axis;
    }
    leave = std::min(leave, (halfSize[axis] + kEdgeTolerance - along) / speed);
  }
  // From an origin inside, every entry lies behind it, so there is no hit. As `leave` began at the
  // ray's length, this also drops boxes beyond its end.
  if (enter < 0.0f || enter > leave) return {};
  SweepHit hit{enter, origin + direction * enter, kZero};
  hit.normal[face] = -Math::Sign(direction[face]);
  return hit;
}

// Hits from one side only: the ray must run against the normal that the order of the corners
// gives.
std::optional<SweepHit> RaycastTriangle(std::span<const btVector3> corners, const btVector3& origin,
                                        const btVector3& direction, float length) {
  const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]).normalized();
  const float closing = -direction.dot(normal);
  // Written as a negation so that a NaN counts as a miss too.
  if (!(closing > 0.0f)) return {};
  const float distance = (origin - corners[0]).dot(normal) / closing;
  if (distance < 0.0f || distance > length) return {};
  const btVector3 point = origin + direction * distance;
  for (int i = 0; i < 3; ++i) {
    const btVector3 edge = corners[(i + 1) % 3] - corners[i];
    // The product is the edge's length times the distance by which the point lies inside that
    // edge, so the tolerance is scaled by the length as well.
    if (edge.cross(point - corners[i]).dot(normal) < -kEdgeTolerance * edge.length()) return {};
  }
  return SweepHit{distance, point, normal};
}

// Of two hits at the same distance, the first stays.
void KeepNearer(std::optional<SweepHit>& nearest, const std::optional<SweepHit>& hit) {
  if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
}

}  // namespace

// The three lowest bits of the index choose the signs of x, y and z: corner 5, binary 101, is (+,
// -, +).
std::array<btVector3, 8> GetCorners(const btVector3& halfSize) {
  std::array<btVector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    corners[i] = halfSize * btVector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
  }
  return corners;
}

// An empty geometry leaves `points` empty, `extents` zero and the Bullet shape null, so callers
// must expect a null shape.
Form::Form(Geometry described) : geometry(std::move(described)) {
  switch (geometry.kind) {
    case Kind::None:
      break;
    case Kind::Box:
      BuildBox();
      break;
    case Kind::Round:
      BuildRound();
      break;
    case Kind::Hull:
      BuildHull();
      break;
    case Kind::Triangles:
      BuildTriangles();
      break;
  }
}

// Defined here because the header only declares the Bullet types, and `unique_ptr` needs them
// complete to delete them. Members go in reverse order, so the mesh shape dies before the triangle
// array it reads.
Form::~Form() = default;

void Form::BuildBox() {
  extents = ToBullet(Max(geometry.halfSize, Vec3::Splat(kLeastSize)));
  const auto corners = GetCorners(extents);
  points.assign(corners.begin(), corners.end());
  bulletShape = std::make_unique<btBoxShape>(extents);
  // The margin is only ever lowered, so a box that already has a smaller one keeps it.
  bulletShape->setMargin(std::min(bulletShape->getMargin(), kContactMargin));
}

// `halfSize` holds the core without its caps. A capsule of height 2 and radius 0.5 has a core of
// 0.5 to each side, a `length` of 1, which is what Bullet calls height, and an extent of 1.
void Form::BuildRound() {
  const float radius = geometry.radius = std::max(geometry.radius, kLeastSize);
  const float length = 2.0f * geometry.halfSize[geometry.axis];
  extents = ToBullet(geometry.halfSize + Vec3::Splat(radius));
  if (length < kLeastSize) {
    points = {kZero};
    bulletShape = std::make_unique<btSphereShape>(radius);
    return;
  }
  // These are the ends of the core only while `halfSize` is zero off the axis.
  points = {ToBullet(geometry.halfSize), ToBullet(-geometry.halfSize)};
  if (geometry.axis == 0) {
    bulletShape = std::make_unique<btCapsuleShapeX>(radius, length);
  } else if (geometry.axis == 1) {
    bulletShape = std::make_unique<btCapsuleShape>(radius, length);
  } else {
    bulletShape = std::make_unique<btCapsuleShapeZ>(radius, length);
  }
}

// Needs at least one vertex. The middle of their bounding box becomes zero: x from 2 to 6 gives a
// centre of 4, an extent of 2 and vertices from -2 to 2. Any earlier centre is overwritten.
void Form::CenterVertices() {
  Vec3 low = geometry.vertices[0];
  Vec3 high = low;
  for (Vec3 vertex : geometry.vertices) {
    low = Min(low, vertex);
    high = Max(high, vertex);
  }
  geometry.center = (low + high) / 2;
  extents = ToBullet(Max((high - low) / 2, Vec3::Splat(kLeastSize)));
  for (Vec3& vertex : geometry.vertices) vertex -= geometry.center;
}

void Form::BuildHull() {
  CenterVertices();
  const float* coordinates = &geometry.vertices[0].x;
  const int count = int(geometry.vertices.size());
  btConvexHullComputer hull;
  hull.compute(coordinates, sizeof(Vec3), count, 0.0f, 0.0f);
  for (int i = 0; i < hull.vertices.size(); ++i) {
    // Looks up the input vertex by index, so that the points are exact and not the hull computer's
    // own results.
    points.push_back(ToBullet(geometry.vertices.at(hull.original_vertex_index[i])));
  }
  // Without a point the form would not count as convex, and `VisitPieces` would cast its hull
  // shape to a triangle mesh.
  if (points.empty()) points = {kZero};

  // Bullet's margin lies outside a hull, so its copy is drawn in by as much.
  const float margin = std::clamp(extents[extents.minAxis()] / 10, kLeastMargin, kContactMargin);
  // Extents of (1, 0.05, 1) give a margin of 0.005 and factors of (0.995, 0.9, 0.995), so the
  // margin brings the outermost points back to where they were.
  btVector3 shrink = (extents - btVector3(margin, margin, margin)) / extents;
  // A flat hull may be thinner than its margin, and a negative factor would turn it inside out.
  shrink.setMax(kZero);
  auto shape = std::make_unique<btConvexHullShape>();
  shape->setMargin(margin);
  for (const btVector3& point : points) shape->addPoint(point * shrink, false);
  shape->recalcLocalAabb();
  bulletShape = std::move(shape);
}

// The array keeps pointers into `geometry`, so its vertices and indices must not change or move
// afterwards. Centring comes first, since the mesh shape builds its tree from the vertices at
// once.
void Form::BuildTriangles() {
  CenterVertices();
  triangles = std::make_unique<btTriangleIndexVertexArray>(
      int(geometry.indices.size() / 3), geometry.indices.data(), int(3 * sizeof(int)),
      int(geometry.vertices.size()), &geometry.vertices[0].x, int(sizeof(Vec3)));
  bulletShape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
}

Box Form::GetBox(const btTransform& pose) const {
  // A turned box would be too loose here: a sphere of radius 1 turned by 45 degrees would reach
  // 1.41.
  if (geometry.kind == Kind::Round) return AsConvex(pose).GetBox();
  const btVector3 reach = pose.getBasis().absolute() * extents;
  return {pose.getOrigin() - reach, pose.getOrigin() + reach};
}

// Hulls and meshes count as the box around them.
float Form::GetVolume() const {
  if (geometry.kind != Kind::Round) return 8.0f * extents.x() * extents.y() * extents.z();
  const float r = geometry.radius;
  return Math::kPi * r * r * (4.0f / 3.0f * r + 2.0f * geometry.halfSize[geometry.axis]);
}

btVector3 Form::GetInertia() const {
  btVector3 spread = extents * extents / 3.0f;  // the mean square distance along each axis
  if (geometry.kind == Kind::Round) {
    const float r = geometry.radius;
    const float half = geometry.halfSize[geometry.axis];
    spread = btVector3(1, 1, 1) * (r * r / 5.0f);
    // Adds nothing for a sphere, leaving 2/5 r² about each axis, and tends to half²/3, that of a
    // thin rod, as the core grows long.
    spread[geometry.axis] += half * (half + 1.4f * r) / 3.0f;
  }
  return {spread.y() + spread.z(), spread.x() + spread.z(), spread.x() + spread.y()};
}

// Convex forms ignore the box and the sweep. Triangles arrive with corners in mesh space beside
// the mesh's pose, and are valid only during the call, so a visitor must not keep them.
void Form::VisitPieces(const btTransform& pose, const Box& box, const Sweep* sweep,
                       PieceVisitor visit) const {
  if (IsConvex()) return visit(AsConvex(pose));
  if (IsEmpty()) return;

  struct Callback final : btTriangleCallback {
    Callback(const btTransform& meshPose, PieceVisitor visitor) : pose(meshPose), visit(visitor) {}
    void processTriangle(btVector3* corners, int, int) override { visit({pose, {corners, 3}}); }
    const btTransform& pose;
    PieceVisitor visit;
  } callback(pose, visit);

  auto& mesh = static_cast<btBvhTriangleMeshShape&>(*bulletShape);
  const btVector3 center = pose.invXform(box.GetCenter());
  const btVector3 reach =
      pose.getBasis().transpose().absolute() * box.Grown(kLeastMargin).GetExtents();
  if (!sweep) return mesh.processAllTriangles(&callback, center - reach, center + reach);
  // Going further than past the mesh's far side finds nothing more, and the cap keeps an endless
  // sweep finite. The bounds are in order because `reach` includes the least margin.
  const float length =
      std::clamp(sweep->length, kLeastMargin, center.length() + extents.length() + reach.length());
  // A vector times the basis is turned by its inverse, here from world into mesh axes.
  mesh.performConvexcast(&callback, center, center + sweep->direction * pose.getBasis() * length,
                         -reach, reach);
}

// Searches the form's whole box, so every triangle is measured. A point inside a convex form is
// its own answer, and an empty form gives the pose's origin.
btVector3 Form::FindClosest(const btTransform& pose, const btVector3& point) const {
  Gap nearest{Math::kInfinity, pose.getOrigin(), kZero};
  VisitPieces(pose, GetBox(pose), nullptr, [&](const Convex& piece) {
    const Gap gap = MeasureGap(PointAt(point), piece);
    if (gap.distance < nearest.distance) nearest = gap;
  });
  return nearest.distance <= 0.0f ? point : nearest.point;
}

bool Form::Overlaps(const btTransform& pose, const Convex& other) const {
  if (geometry.kind == Kind::Box) {  // the quick answer for something deep in a trigger
    // One core point of the other volume within the box proves an overlap; if it lies outside,
    // nothing is decided yet.
    const btVector3 room = extents - pose.invXform(other.pose * other.points[0]).absolute();
    if (room[room.minAxis()] >= 0.0f) return true;
  }
  if (IsConvex()) return MeasureGap(other, AsConvex(pose)).distance <= 0.0f;
  bool overlaps = false;
  VisitPieces(pose, other.GetBox(), nullptr, [&](const Convex& piece) {
    // The visit cannot be stopped early, so after a first overlap the remaining triangles skip the
    // measurement.
    overlaps = overlaps || MeasureGap(other, piece).distance <= 0.0f;
  });
  return overlaps;
}

std::optional<SweepHit> Form::Raycast(const btTransform& pose, const btVector3& origin,
                                      const Sweep& ray) const {
  if (geometry.kind == Kind::Round || geometry.kind == Kind::Hull) {
    return SweepConvex(PointAt(origin), ray, AsConvex(pose));
  }
  const btVector3 localOrigin = pose.invXform(origin);
  // Turning keeps lengths, so distances along the local ray hold in the world too.
  const btVector3 localDirection = ray.direction * pose.getBasis();
  std::optional<SweepHit> hit;
  if (geometry.kind == Kind::Box) {
    hit = RaycastBox(extents, localOrigin, localDirection, ray.length);
  } else {
    VisitPieces(pose, {origin, origin}, &ray, [&](const Convex& triangle) {
      const auto found = RaycastTriangle(triangle.points, localOrigin, localDirection, ray.length);
      // As on a box, an edge goes to the face that the ray meets more squarely.
      const auto rank = [&](const SweepHit& on) {
        // The dot product is negative on a hit, so this adds a penalty: 0.0001 for a face met head
        // on, 0.001 at a closing of 0.1, and 0.01 at the most.
        return on.distance - kEdgeTolerance / std::min(on.normal.dot(localDirection), -0.01f);
      };
      if (found && (!hit || rank(*found) < rank(*hit))) hit = found;
    });
  }
  if (!hit) return {};
  return SweepHit{hit->distance, pose * hit->point, pose.getBasis() * hit->normal};
}

std::optional<SweepHit> Form::SweepAgainst(const btTransform& pose, const Convex& moving,
                                           const Sweep& sweep) const {
  if (IsConvex()) return SweepConvex(moving, sweep, AsConvex(pose));
  std::optional<SweepHit> nearest;
  VisitPieces(pose, moving.GetBox(), &sweep,
              [&](const Convex& piece) { KeepNearer(nearest, SweepConvex(moving, sweep, piece)); });
  return nearest;
}

// Ways out are not added up: if two floor triangles ask for 0.1 and 0.3 upwards, the answer is
// 0.3. It is empty when no piece gives a way.
std::optional<btVector3> Form::PushOut(const btTransform& pose, const Convex& other) const {
  std::optional<btVector3> longest;
  VisitPieces(pose, other.GetBox(), nullptr, [&](const Convex& piece) {
    const std::optional<btVector3> way = FindWayOut(other, piece);
    if (way && (!longest || way->length2() > longest->length2())) longest = way;
  });
  return longest;
}

}  // namespace vp::physics
