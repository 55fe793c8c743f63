#pragma once

#include <optional>
#include <unordered_map>

#include "engine/base/spare_nodes.h"
#include "engine/physics/internal/solver.h"
#include "engine/scene/transform.h"

namespace vp::physics {

/// All enabled colliders, bodies and joints. Components add and remove themselves, so nothing here
/// outlives what it points to.
class World {
 public:
  /// Keeps spare entries for the transforms that pooled objects bring in, topped up as each scene
  /// loads, so that activating one takes nothing from the heap.
  World();
  static World& Get();

  void Add(Shape& shape);
  void Remove(Shape& shape);
  void Add(Body& body);
  void Remove(Body& body);
  void Add(Link& link) { links.push_back(&link); }
  void Remove(Link& link) { std::erase(links, &link); }

  /// Has the next `Sync` look at the shape again.
  void Queue(Shape& shape);
  void NoteReparented(Shape& shape);
  void NoteReparented(Body& body);

  /// Takes in what was written to transforms and colliders since the last time.
  void Sync();
  void Step(float step);

  Broadphase broadphase;
  Vec3 gravity{0.0f, -9.81f, 0.0f};

 private:
  /// What stands on one transform.
  struct Tenants {
    Body* body = nullptr;
    std::vector<Shape*> shapes;
  };

  void TopUpSpareTenants();
  Tenants& Watch(Transform& transform);
  void UnwatchIfVacant(Transform& transform);
  Body* FindBodyAbove(Transform& transform) const;
  void Attach(Shape& shape, Body* body);
  void ReadTransform(Body& body);
  void Refresh(Shape& shape);
  void Place(Shape& shape);
  void AskForPairs(Shape& shape);
  void FindNewPairs();

  // The parts of a step, in world_step.cpp.
  void PrepareBodies(float step);
  void ConnectLinks();
  void WakeIslands();
  void SleepIslands(float step);
  void MoveBodies(float step);
  /// The share of this step's travel that a fast body makes before it meets something solid.
  float SweepFastBody(Body& body, float step);
  /// A kinematic body ends where it was told, but what it passed on the way still hears of it.
  void SweepDrivenBody(Body& body, float step);
  /// The travel of a fast body in this step, or nothing for one that cannot miss what it passes.
  std::optional<Sweep> MakeFastSweep(const Body& body, float step) const;
  /// The nearest solid that one of a body's shapes meets on a sweep.
  struct SweptSolid {
    Shape* mover;
    Shape* other;
    SweepHit hit;
  };
  /// Shortens the sweep to the nearest solid that it meets, and tells which that is.
  std::optional<SweptSolid> FindFirstSolid(Body& body, Sweep& sweep, float step);
  void MarkTriggersAlong(Body& body, const Sweep& sweep);
  void WriteTransform(Body& body);
  void BreakJoints();

  TransformWatch watch;
  std::unordered_map<const Transform*, Tenants> tenants;
  SpareNodes<decltype(tenants)> spareTenants;  // pooled objects come and go all the time
  std::vector<Ref<Collider>> queued;
  std::vector<Ref<Collider>> wantingPairs;
  std::vector<Ref<Collider>> foundColliders;  // a search's answer, kept for its room
  std::vector<Body*> bodies;  // parents before children, once a step has sorted them
  bool areBodiesSorted = true;
  std::vector<Link*> links;
  Pairs pairs;
  Solver solver;
  Reports reports;
  /// Counts up after each check of the pairs, to tell what has moved since.
  int64_t clock = 1;

  // These hold only within a step.
  std::vector<Body*> simulated;
  std::vector<Link*> connected;
  std::vector<std::pair<Ref<Joint>, float>> broken;
};

}  // namespace vp::physics
