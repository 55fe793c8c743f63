/*
 * Brings objects into play by a timed check, a random choice or a release. The ball spawner looks
 * at its spot at intervals and, after enough empty checks, fills its slots from a shared pool, at
 * the positions recorded at the start. The other two switch variants on and off, or hold bodies
 * kinematic until they are dropped.
 */
#include "game/core/components/lifetime/spawners.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kSpotRadius = 0.2f;
constexpr int kEmptyChecksTolerated = 3;
constexpr float kOutOfWorldHeight = -5.0f;
constexpr float kInFlightSpeed = 4.0f;

// A ball below the height limit is free however fast it falls; elsewhere it must be slower than
// the flight speed. One that is inside is never free.
bool IsFree(const VPObject& ball) {
  return !ball.isInside &&
         (ball.GetTransform()->GetPosition().y < kOutOfWorldHeight ||
          ball.FindComponent<RigidBody>()->GetVelocity().Length() < kInFlightSpeed);
}

void LayOut(VPObject& ball, Vec3 position) {
  ball.GetTransform()->SetPose(position, Quat::Identity());
  ball.GetSceneObject()->SetActive(true);
  ball.rb->SetKinematic(false);
  ball.rb->SetVelocity(Vec3::Zero());
  ball.rb->SetAngularVelocity(Vec3::Zero());
}

}  // namespace

VP_DESCRIBE(BallSpawner, Component) {
  VP_FIELDS(ballPool, currBalls, refreshRate);
  VP_OPERATIONS(Respawn);
}

void BallSpawner::WhenStarted() {
  for (Ref<VPObject> ball : currBalls) startPos.push_back(ball->GetTransform()->GetPosition());
}

void BallSpawner::EveryFrame() {
  t += Time::Delta();
  if (t <= refreshRate) return;
  t = 0.0f;
  occupied = IsSpotOccupied();
  // One occupied check starts the count afresh. At a refresh of 10 seconds, empty checks one to
  // three only count, and the fourth, some 40 seconds in, lays out the balls.
  c = occupied ? 0 : c + 1;
  if (c <= kEmptyChecksTolerated) return;
  c = 0;
  Respawn();
}

bool BallSpawner::IsSpotOccupied() {
  hit = Physics::OverlapSphere(GetTransform()->GetPosition(), kSpotRadius);
  return std::ranges::any_of(
      hit, [](Ref<Collider> collider) { return collider->FindComponent<VPObject>() != nullptr; });
}

void BallSpawner::Respawn() {
  ballsTried = 0;
  // The positions are recorded at the start, so a call before then lays out nothing.
  for (size_t slot = 0; slot < startPos.size(); ++slot) {
    currBalls[slot] = FindFreeBall();
    if (currBalls[slot]) LayOut(*currBalls[slot], startPos[slot]);
  }
}

Ref<VPObject> BallSpawner::FindFreeBall() {
  // The count of tries is shared by all slots of one layout, so a pool with no free balls is not
  // searched anew for each slot. The cursor moves past each candidate, which makes the next slot
  // begin with the next ball.
  while (!ballPool.empty() && ballsTried <= ballPool.size()) {
    if (j >= ballPool.size()) j = 0;
    const Ref<VPObject> candidate = ballPool[j++];
    ++ballsTried;
    if (candidate && IsFree(*candidate)) return candidate;
  }
  return nullptr;
}

VP_DESCRIBE(RandomActiveObject, Component) {
  VP_FIELDS(_onAwake, _onEnable, _objs);
  VP_OPERATIONS(Randomize);
}

void RandomActiveObject::WhenWoken() {
  if (_onAwake) Randomize();
}

void RandomActiveObject::WhenEnabled() {
  if (_onEnable) Randomize();
}

void RandomActiveObject::Randomize() {
  int chosen = Random::Index(_objs.size());
  // With three variants, a draw of 1 after 1 becomes 2, and a draw of 2 after 2 becomes 3 and
  // wraps to 0. A lone variant wraps back to itself. The initial -1 matches no draw.
  if (chosen == _lastIndex) ++chosen;
  if (chosen >= std::ssize(_objs)) chosen = 0;
  for (int i = 0; i < std::ssize(_objs); ++i) {
    if (_objs[i]) _objs[i]->SetActive(i == chosen);
  }
  _lastIndex = chosen;
}

VP_DESCRIBE(ObjectDrop, Component) {
  VP_FIELDS(objectsToDrop);
  VP_OPERATIONS(DropObjects);
}

void ObjectDrop::SetHeld(bool held) {
  for (Ref<RigidBody> body : objectsToDrop) body->SetKinematic(held);
}

}  // namespace vp
