#pragma once

#include "engine/base/block_pool.h"
#include "engine/physics/internal/broadphase.h"
#include "engine/physics/internal/reports.h"

class btCollisionAlgorithm;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btPersistentManifold;

namespace vp::physics {

/// What two shapes do when they meet.
enum class Meeting { Nothing, Solid, Trigger };

Meeting GetMeeting(const Shape& a, const Shape& b);

/// Two shapes whose loose boxes overlap.
struct Pair {
  Shape* a;  ///< Null once the pair is dropped.
  Shape* b;
  Meeting meeting = Meeting::Nothing;
  bool isTouching = false;
  bool isNewTouch = false;
  bool isStirred = false;  ///< One of the two moved before this step.
  bool wasSweptThrough = false;
  int64_t checkedAt = -1;  ///< By World::clock; -1 asks for a check.
  btCollisionAlgorithm* algorithm = nullptr;
  btPersistentManifold* manifold = nullptr;  ///< While it has one, its first body is `a`'s.
  Vec3 approach;                             ///< The velocity of `b` against `a` before the solve.

  // From the block pool, many to a block of the heap, since the pairs grow with what meets.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    BlockPool::Free(block, size);
  }
};

/// Knows which shapes are near each other and which touch, in the order in which they met.
class Pairs {
 public:
  Pairs();
  ~Pairs();

  const std::vector<std::unique_ptr<Pair>>& GetAll() const { return pairs; }
  btCollisionDispatcher& GetDispatcher() { return *dispatcher; }

  Pair& FindOrAdd(Shape& a, Shape& b);
  void AddNear(Shape& shape, const Broadphase& broadphase);
  /// Forgets a shape's pairs without a report, and wakes what it touched.
  void DropAll(Shape& shape);
  /// Throws away the contacts found for a shape's earlier form.
  void ResetAll(Shape& shape);

  /// Before the solve. Wakes the bodies that something moved against or away from.
  void UpdateSolids(int64_t now, Reports& reports);
  /// After the solve, when the impulses are known.
  void ReportSolids(Reports& reports);
  /// After the bodies have moved. Also drops the pairs that have parted.
  void UpdateTriggers(int64_t now, Reports& reports);
  /// `mover` met `other` part way through its move and went on: reported as a touch at `hit` now,
  /// which the next check of the pair ends unless they still touch.
  void TouchInPassing(Shape& mover, Shape& other, const SweepHit& hit, Reports& reports);

 private:
  void Reset(Pair& pair);
  void Drop(Pair& pair);
  void ChangeMeeting(Pair& pair, Meeting meeting, Reports& reports);
  bool FindContacts(Pair& pair);
  bool Disturbs(const Shape& shape) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::vector<std::unique_ptr<Pair>> pairs;
  std::vector<std::unique_ptr<Pair>> spares;
  int64_t solidsCheckedAt = 0;
};

}  // namespace vp::physics
