/*
 * Flies a flock by adding up a few simple pulls for each member. The controller spawns the
 * members, and in each frame steps them, sets the radius of their mutual push and then moves the
 * flock's centre. Members read the radius, the centre and the list of members back from the
 * controller, so a step works with the centre and radius left by the frame before.
 */
#include "game/core/components/toys/boids.h"

#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

constexpr float kSpawnScatter = 0.3f;  // how far toward a random heading a member starts
constexpr float kPanicNeighborDist = 10.0f;
constexpr float kHeightOverPlayer = 2.0f;
constexpr float kMaxNoiseOffset = 10.0f;

}  // namespace

VP_DESCRIBE(BoidController, Component) {
  VP_FIELDS(boidTemplate, spawnCount, spawnRadius, flockCenterMoveSpeed, annoyPlayerTime,
            annoyPlayerTimer, velocity, velocityVariation, rotationCoeff, neighborDist, playerDist,
            targets, closeEnough, flockTarget, swarmPlayer, searchLayer);
}

void BoidController::WhenStarted() {
  initNeighbourDist = neighborDist;
  for (int i = 0; i < spawnCount; ++i) Spawn();
}

Ref<SceneObject> BoidController::Spawn() {
  return Spawn(GetTransform()->GetPosition() + Random::InUnitSphere() * spawnRadius);
}

Ref<SceneObject> BoidController::Spawn(Vec3 position) {
  const Quat rotation = Slerp(GetTransform()->GetRotation(), Random::Rotation(), kSpawnScatter);
  const Ref<SceneObject> member = VPSceneManager::Instantiate(*GetSceneObject(), boidTemplate,
                                                              position, rotation, VPSpaces::World);
  member->GetTransform()->SetParent(GetTransform());
  const Ref<BoidBehaviour> boid = member->FindComponent<BoidBehaviour>();
  // Set before the member joins the list, as Step and GetSteering read the controller.
  boid->controller = this;
  boids.push_back(boid);
  return member;
}

Ref<Transform> BoidController::GetTarget() const {
  if (swarmPlayer) return VPGlobals::GetPlayerRoot();
  // curTarget only grows, and the remainder wraps it: with 3 targets, a value of 4 picks index 1.
  // The test for an empty list also prevents a remainder by 0.
  return targets.empty() ? nullptr : targets[curTarget % targets.size()];
}

void BoidController::EveryFrame() {
  // Empty entries go first, because the loops here and in GetSteering dereference each one.
  std::erase(boids, nullptr);
  bool isAnyGrabbed = false;
  for (Ref<BoidBehaviour> boid : boids) {
    boid->Step();
    // Read after Step, which refreshes the flag.
    isAnyGrabbed |= boid->IsGrabbed();
  }
  neighborDist = isAnyGrabbed ? kPanicNeighborDist : initNeighbourDist;

  if (swarmPlayer) {
    HoverOverPlayer();
  } else {
    TourTargets();
  }
}

void BoidController::HoverOverPlayer() {
  flockTarget = GetTarget()->GetPosition() + Vec3::Up() * kHeightOverPlayer;
  annoyPlayerTimer -= Time::Delta();
  if (annoyPlayerTimer >= 0.0f) return;
  swarmPlayer = false;
  // Refilled for the next time swarmPlayer is set.
  annoyPlayerTimer = annoyPlayerTime;
}

void BoidController::TourTargets() {
  const Ref<Transform> target = GetTarget();
  if (!target) return;
  flockTarget =
      MoveTowards(flockTarget, target->GetPosition(), flockCenterMoveSpeed * Time::Delta());
  // closeEnough has to be above 0: the comparison is strict, so even a distance of 0 would not
  // move the tour on.
  if (Distance(target->GetPosition(), flockTarget) < closeEnough) ++curTarget;
}

VP_DESCRIBE(BoidBehaviour, Component) {}

void BoidBehaviour::WhenStarted() {
  noiseOffset = Random::Value() * kMaxNoiseOffset;
  obj = FindComponent<VPObject>();
}

Vec3 BoidBehaviour::GetSeparationVector(const Transform& other) const {
  return GetPushFrom(other.GetPosition(), controller->neighborDist);
}

Vec3 BoidBehaviour::GetRepulsionVector(Vec3 position) const {
  return GetPushFrom(position, controller->playerDist);
}

Vec3 BoidBehaviour::GetPushFrom(Vec3 point, float radius) const {
  const Vec3 away = GetTransform()->GetPosition() - point;
  // Inside the radius this is 1 - length / radius: 0.75 at a distance of 0.5 with a radius of 2.
  return away.Normalized() * Math::InverseLerp(radius, 0.0f, away.Length());
}

Vec3 BoidBehaviour::GetSteering() const {
  Vec3 separation;
  Vec3 alignment = controller->GetTransform()->GetForward();
  Vec3 centre = controller->GetFlockTarget();
  for (Ref<BoidBehaviour> boid : controller->GetBoids()) {
    if (boid.Get() == this) continue;
    const Transform& other = *boid->GetTransform();
    separation += GetSeparationVector(other);
    alignment += other.GetForward();
    centre += other.GetPosition();
  }
  // Alignment and centre each start with one entry from the controller and leave this member out,
  // so they hold as many entries as the list: with 3 members, two others and the flock target.
  // Separation is not averaged and grows with the number of close neighbours.
  const float count = controller->GetBoids().size();
  const Vec3 cohesion = (centre / count - GetTransform()->GetPosition()).Normalized();
  const Vec3 repulsion = GetRepulsionVector(VPGlobals::GetPlayer()->GetTransform()->GetPosition());
  return separation + alignment / count + cohesion + repulsion;
}

void BoidBehaviour::Step() {
  grabbed = obj && obj->isGrabbed;
  if (grabbed) {
    obj->rb->SetKinematic(false);
    return;
  }
  Transform& own = *GetTransform();
  // Noise between 0 and 1 becomes -1 to 1, so a velocity of 6 with a variation of 0.5 gives 3 to 9
  // m/s. The random offset keeps members from changing speed in unison.
  const float wander = 2.0f * Noise::Perlin(Time::Now(), noiseOffset) - 1.0f;
  const float speed = controller->velocity * (wander * controller->velocityVariation + 1.0f);
  const Quat desired = Quat::FromTo(Vec3::Forward(), GetSteering());
  // The exponential is the share of the old rotation that stays, about 0.92 for a coefficient of 4
  // at 0.02 s. It keeps the turning rate independent of the frame rate.
  own.SetRotation(
      Slerp(desired, own.GetRotation(), Math::Exp(-controller->rotationCoeff * Time::Delta())));
  own.Translate(own.GetForward() * (speed * Time::Delta()));
}

}  // namespace vp
