/*
 * Keeps shapes and bodies in step with their transforms and feeds the broadphase and the pairs.
 * Shapes that need a fresh look are queued; Sync reads the moved transforms and then refreshes
 * each queued shape's body, form, pose and place in the broadphase. Shapes that need partners wait
 * in a second list until FindNewPairs, which works from the boxes that Sync left. The tenants map
 * leads from a transform to the body and shapes on it.
 */
#include "engine/physics/internal/world.h"

#include <utility>

#include "engine/base/immortal.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vp::physics {
namespace {

/// Whether two poses differ by no more than the rounding of a transform.
bool IsSamePose(const btTransform& a, const btTransform& b, float tolerance) {
  // Adds up the squared differences of the origin and the three basis rows, so a shift and a turn
  // share one tolerance and no root is needed.
  float squared = a.getOrigin().distance2(b.getOrigin());
  for (int row = 0; row < 3; ++row) squared += a.getBasis()[row].distance2(b.getBasis()[row]);
  return squared <= tolerance * tolerance;
}

constexpr float kMoveTolerance = 2e-6f;
/// A collider that shifts less within its body leaves the mass as it is.
constexpr float kShiftTolerance = 1e-3f;
/// Transforms that pooled objects bring into the world before their entries take from the heap,
/// and the colliders on each that their entries have room for.
constexpr size_t kSpareTenants = 256;
constexpr size_t kUsualTenantShapes = 2;

}  // namespace

World::World() {
  TopUpSpareTenants();
  Scenes::OnLoaded().Add(ListenerOwner::Forever(), [](Scene&) { Get().TopUpSpareTenants(); });
}

void World::TopUpSpareTenants() {
  spareTenants.Reserve(tenants, kSpareTenants,
                       [](Tenants& spare) { spare.shapes.reserve(kUsualTenantShapes); });
}

World& World::Get() { return Immortal<World>(); }

World::Tenants& World::Watch(Transform& transform) {
  watch.Add(transform);
  return spareTenants.Take(tenants, &transform);
}

void World::UnwatchIfVacant(Transform& transform) {
  const Tenants& here = tenants.at(&transform);
  if (here.body || !here.shapes.empty()) return;
  spareTenants.Leave(tenants, &transform, [](Tenants&) {});  // vacant already
  watch.Remove(transform);
}

void World::Add(Shape& shape) {
  Watch(*shape.collider.GetTransform()).shapes.push_back(&shape);
  // Has to be set before NoteReparented, as Queue ignores shapes that are not in the world.
  shape.isInWorld = true;
  shape.layer = shape.collider.GetSceneObject()->GetLayer();
  shape.movedAt = 0;
  NoteReparented(shape);
}

void World::Remove(Shape& shape) {
  Transform& transform = *shape.collider.GetTransform();
  std::erase(tenants.at(&transform).shapes, &shape);
  UnwatchIfVacant(transform);
  // Comes before Attach, because waking what the shape touched also wakes its own body, which is
  // found through shape.body.
  pairs.DropAll(shape);
  broadphase.Remove(shape);
  Attach(shape, nullptr);
  shape.isInWorld = false;
}

void World::Add(Body& body) {
  Transform& transform = *body.owner.GetTransform();
  Tenants& here = Watch(transform);
  if (here.body) Fail("an object can have only one rigid body: remove the second");
  here.body = &body;
  bodies.push_back(&body);
  body.isInWorld = true;
  body.isMassStale = true;
  body.transformVersion = transform.GetVersion();
  body.SetPose(transform.GetPosition(), transform.GetRotation());
  NoteReparented(body);
  // The new body may now be the nearest one above these colliders, so each looks for its body
  // again at the next Sync. Those outside the world are passed over by Queue.
  body.owner.FindAllInChildren(foundColliders);
  for (Ref<Collider> collider : foundColliders) NoteReparented(Shape::Of(*collider));
}

void World::Remove(Body& body) {
  Transform& transform = *body.owner.GetTransform();
  tenants.at(&transform).body = nullptr;
  UnwatchIfVacant(transform);
  std::erase(bodies, &body);
  body.isInWorld = false;
  // The list keeps its room for when the body comes back, as pooled ones do.
  for (Shape* shape : body.shapes) {
    // Attach would erase from the list being walked, so the link is cut by hand. Once queued, the
    // shape can find another body further up at the next Sync.
    shape->body = nullptr;
    NoteReparented(*shape);
  }
  body.shapes.clear();
}

void World::Queue(Shape& shape) {
  if (shape.isInWorld && !std::exchange(shape.isQueued, true)) queued.push_back(shape.collider);
}

void World::NoteReparented(Shape& shape) {
  shape.needsBody = true;
  Queue(shape);
}

void World::NoteReparented(Body& body) {
  body.depth = 0;
  // A body on a root object gets a depth of 1, one on its child 2, so a parent's depth is always
  // less than its child's.
  for (Ref<Transform> at = body.owner.GetTransform(); at; at = at->GetParent()) ++body.depth;
  areBodiesSorted = false;
}

void World::Sync() {
  // All moved bodies take their new pose in this pass, before any queued shape is refreshed,
  // because Refresh works out a shape's pose within its body from the body's pose.
  watch.TakeMoved([&](Transform& transform) {
    const auto here = tenants.find(&transform);
    if (here == tenants.end()) return;
    if (here->second.body) ReadTransform(*here->second.body);
    for (Shape* shape : here->second.shapes) {
      if (shape->transformVersion != transform.GetVersion()) Queue(*shape);
    }
  });
  if (queued.empty()) return;
  for (Ref<Collider> collider : queued) {
    if (!collider) continue;
    Shape& shape = Shape::Of(*collider);
    shape.isQueued = false;
    if (shape.isInWorld) Refresh(shape);
  }
  queued.clear();
  broadphase.Balance();
}

void World::ReadTransform(Body& body) {
  const Transform& transform = *body.owner.GetTransform();
  if (body.transformVersion == transform.GetVersion()) return;
  body.transformVersion = transform.GetVersion();
  const btTransform before = body.pose;
  body.SetPose(transform.GetPosition(), transform.GetRotation());
  // A new version alone does not wake the body: a write that changes the pose by no more than
  // rounding leaves it asleep.
  if (!IsSamePose(before, body.pose, kMoveTolerance)) body.Wake();
}

Body* World::FindBodyAbove(Transform& transform) const {
  // Starts at the transform itself, so a body on the collider's own object wins over those above
  // it.
  for (Ref<Transform> at = transform; at; at = at->GetParent()) {
    const auto here = tenants.find(at.Get());
    if (here != tenants.end() && here->second.body) return here->second.body;
  }
  return nullptr;
}

void World::Attach(Shape& shape, Body* body) {
  if (shape.body == body) return;
  if (shape.body) {
    std::erase(shape.body->shapes, &shape);
    shape.body->isMassStale = true;
  }
  shape.body = body;
  if (body) {
    body->shapes.push_back(&shape);
    body->isMassStale = true;
  }
}

void World::Refresh(Shape& shape) {
  Transform& transform = *shape.collider.GetTransform();
  shape.transformVersion = transform.GetVersion();
  if (std::exchange(shape.needsBody, false)) {
    Attach(shape, shape.isController ? nullptr : FindBodyAbove(transform));
    // AddNear skips shapes of the same body, so a change of body can allow pairs that were left
    // out before.
    AskForPairs(shape);
  }
  // Read before a rebuild takes the shape out of the broadphase, so that one with a new form is
  // not mistaken for a newcomer.
  const bool isNew = !shape.leaf;
  const bool isRebuilt = shape.RefreshForm();
  if (isRebuilt) {
    pairs.ResetAll(shape);
    broadphase.Remove(shape);
  }

  const btTransform pose = shape.PoseAt(transform.GetPosition(), transform.GetRotation());
  if (shape.body) {
    const btTransform inBody = shape.body->pose.inverseTimes(pose);
    // A shift of 0.0005 m within the body leaves the mass alone, and one of 0.002 m has it worked
    // out again.
    if (isRebuilt || !IsSamePose(inBody, shape.poseInBody, kShiftTolerance)) {
      shape.body->isMassStale = true;
      if (!isNew) shape.body->Wake();
    }
    shape.poseInBody = inBody;
  }
  if (shape.leaf && IsSamePose(pose, shape.GetPose(), kMoveTolerance)) return;
  shape.SetPose(pose);
  // A newcomer keeps movedAt at 0, so its arrival does not wake sleeping bodies as a move would.
  // Its pairs are still checked, since they begin at -1.
  if (!isNew) shape.movedAt = clock;
  Place(shape);
}

void World::Place(Shape& shape) {
  if (!shape.form->IsEmpty() && broadphase.Place(shape)) AskForPairs(shape);
}

void World::AskForPairs(Shape& shape) {
  if (!std::exchange(shape.needsPairs, true)) wantingPairs.push_back(shape.collider);
}

void World::FindNewPairs() {
  for (Ref<Collider> collider : wantingPairs) {
    if (!collider) continue;
    Shape& shape = Shape::Of(*collider);
    // Cleared even for a shape without a leaf, or it could never ask again.
    shape.needsPairs = false;
    if (shape.leaf) pairs.AddNear(shape, broadphase);
  }
  wantingPairs.clear();
}

}  // namespace vp::physics
