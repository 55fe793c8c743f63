/*
 * Simulates a flock of small creatures that sleep on a mesh, wake one by one, fly towards a target
 * and are gathered by a melder they touch. The controller spawns them, wakes them on a timer and
 * holds the shared tuning, the hand positions to avoid and the list in which each creature enters
 * itself on starting. A captured creature shrinks, takes on the controller's tuning and becomes a
 * neighbour the others steer by. When the melder holds as many as the list has, it stops drawing
 * lines and plays its closing sequence once.
 */
#include "game/vehicles/mind/mind_flock.h"

#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

// Spawned creatures keep 70 percent of the way to the controller's own rotation and differ by the
// rest.
constexpr float kSpawnTilt = 0.3f;      // of a random turn given to each spawned creature
constexpr float kHeightScale = 4.0f;    // a creature grows by its height over this
constexpr float kKnockDistance = 0.1f;  // metres off its start that wake a creature
constexpr float kWakeRate = 2.0f;       // of the wake-up, per second
// Seconds awake before the timer runs out for the first time, unless a capture resets it.
constexpr float kStartFizzle = 3.0f;
constexpr float kNearest = 1e-5f;  // metres: creatures on one vertex push nothing
const PropertyId kOverrideVertexColor("_OverrideVertexColor");
const PropertyId kUnlit("_unlit");
const PropertyId kVertDeleteValue("_VertDeleteValue");
const PropertyId kEmissive("_Emissive");

// A push from `away` towards `from`, with a strength that falls evenly from 1 close by to 0 at
// `reach`. At 0.25 metres with a reach of 1 its length is 0.75.
Vec3 Push(Vec3 from, Vec3 away, float reach) {
  const Vec3 offset = from - away;
  const float distance = offset.Length();
  // Keeps the division below from a zero distance.
  if (distance < kNearest) return Vec3::Zero();
  return offset * (Math::Clamp01(1.0f - distance / reach) / distance);
}

}  // namespace

VP_DESCRIBE(Mind_BoidController, Component) {
  VP_FIELDS(boidTemplate, boidReleaseTimer, boidReleaseTime, velocity, velocityVariation,
            attraction, rotationCoeff, neighborDist, repulsionDist, trellice, target, searchLayer);
  VP_OPERATIONS(ReleaseBoid);
}

void Mind_BoidController::WhenWoken() {
  // Set before any creature is spawned, because each looks the controller up here when it starts.
  instance = this;
  RefreshAvoidedPoses();
  if (!trellice || !trellice->GetMesh()) return;
  const Mat4& toWorld = trellice->GetTransform()->GetLocalToWorld();
  const MeshData& data = trellice->GetMesh()->GetData();
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const Vec3 at = toWorld.TransformPoint(data.positions[i]);
    const Ref<Mind_Boid> boid = Spawn(at);
    if (!boid) continue;
    Transform& transform = *boid->GetTransform();
    if (i < data.normals.size()) transform.SetUp(toWorld.TransformPoint(data.normals[i]));
    // World height sets the size: a vertex at 2 metres adds 0.5 to each axis, so a creature of
    // scale 1 becomes 1.5.
    transform.SetLocalScale(transform.GetLocalScale() + Vec3::One() * (at.y / kHeightScale));
    // Parented last and with its world pose kept, so the controller's own transform doesn't shift
    // what was just set.
    transform.SetParent(GetTransform(), Keep::WorldPose);
  }
}

void Mind_BoidController::WhenDestroyed() {
  // A controller that has since taken over the static instance is left in place.
  if (instance == this) instance = nullptr;
}

void Mind_BoidController::RefreshAvoidedPoses() {
  avoidedPoses.clear();
  const Ref<VPPlayer> player = VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
  // The list stays empty without a player, and the creatures then have nothing to avoid.
  if (!player) return;
  avoidedPoses.push_back(player->GetHandPosition(VPInput::Hand::right));
  avoidedPoses.push_back(player->GetHandPosition(VPInput::Hand::left));
}

Ref<Mind_Boid> Mind_BoidController::Spawn(Vec3 position) {
  if (!boidTemplate) return nullptr;
  const Quat turn =
      Slerp(GetTransform()->GetRotation(), Random::GetStream().Rotation(), kSpawnTilt);
  const Ref<Mind_Boid> boid = Instantiate(boidTemplate, position, turn);
  // Lets the template itself be kept inactive in the scene.
  boid->GetSceneObject()->SetActive(true);
  return boid;
}

void Mind_BoidController::ReleaseBoid() {
  if (boids.empty()) return;
  const Ref<Mind_Boid> boid = boids[Random::Index(boids.size())];
  // A pick that is already awake or grabbed releases nobody this time. With 8 of 10 awake, only
  // one try in five wakes another, so releases thin out.
  if (boid && !boid->grabbed && !boid->awake) boid->awake = true;
}

void Mind_BoidController::EveryFrame() {
  // The timer keeps falling while the list is empty, so the first release can come as soon as a
  // creature has entered itself.
  if (!boids.empty() && boidReleaseTimer < 0.0f) {
    ReleaseBoid();
    boidReleaseTimer = boidReleaseTime;
  }
  boidReleaseTimer -= Time::Delta();
  RefreshAvoidedPoses();
}

VP_DESCRIBE(Mind_Boid, Component) {
  VP_FIELDS(velocity, repulsionDist, attraction, boidRadius, rotationCo, miniatureScale, m, t);
  VP_OPERATIONS(Capture, Hide);
  VP_READOUT("wakeTimer", self.wakeTimer);
  VP_READOUT("grabbed", self.grabbed);
}

void Mind_Boid::WhenStarted() {
  controller = Mind_BoidController::instance;
  r = GetSceneObject()->FindComponent<RigidBody>();
  startPos = GetTransform()->GetPosition();
  // A separate place in the noise for each creature, so their speeds don't rise and fall together.
  noiseOffset = Random::Value() * 10.0f;
  if (!m) m = GetSceneObject()->FindInChildren<MeshRenderer>();
  // Needs the renderer found just above; without one the size is 1 on each axis.
  normalizedScale = GetSize();
  fizzleTimer = kStartFizzle;
  if (controller) controller->boids.push_back(this);
  if (m && m->GetMaterial()) {
    // A material of its own, so the tint on capture doesn't colour the rest of the flock.
    matInst = m->GetMaterial()->Clone();
    m->SetMaterial(matInst);
  }
}

Vec3 Mind_Boid::GetSize() const {
  if (!m || !m->GetMesh()) return Vec3::One();
  const Vec3 size = m->GetMesh()->GetBounds().extents * 2.0f;
  const float largest = Math::Max(size.x, size.y, size.z);
  if (largest <= 0.0f) return Vec3::One();
  if (size.y == size.z && !(size.x > size.y)) return Vec3::One();
  // Scales the largest side to 1: a mesh of 2 by 4 by 1 gives 0.5, 1 and 0.25.
  return size / largest;
}

void Mind_Boid::EveryFrame() {
  if (!awake) {
    // A sleeping creature that is pushed or carried off its start wakes without the controller's
    // timer. It begins to move on the following frame.
    if (Distance(GetTransform()->GetPosition(), startPos) > kKnockDistance) awake = true;
    return;
  }
  fizzleTimer -= Time::Delta();
  waitTimer -= Time::Delta();
  // Held back until `waitTimer` is below zero, then full in half a second.
  if (waitTimer < 0.0f) wakeTimer = Math::Min(wakeTimer + kWakeRate * Time::Delta(), 1.0f);
  Flock();
}

Vec3 Mind_Boid::GetSeparationVector(const Transform& other) const {
  return Push(GetTransform()->GetPosition(), other.GetPosition(), controller->neighborDist);
}

// Uses the creature's own reach, which capture changes, whereas separation uses the controller's
// `neighborDist`.
Vec3 Mind_Boid::GetRepulsionVector(Vec3 point) const {
  return Push(GetTransform()->GetPosition(), point, repulsionDist);
}

void Mind_Boid::Flock() {
  if (!controller || !controller->target) return;
  Transform& transform = *GetTransform();
  // Cubed for a soft start: halfway through waking only an eighth of the turn rate and speed
  // applies.
  const float w = wakeTimer * wakeTimer * wakeTimer;
  const Vec3 position = transform.GetPosition();
  // Maps noise from 0..1 to -1..1 around the base speed. Noise of 0.75 with a variation of 0.5
  // gives 1.25 times `velocity`.
  const float speed = velocity * ((2.0f * Noise::Perlin(Time::Now(), noiseOffset) - 1.0f) *
                                      controller->velocityVariation +
                                  1.0f);
  const int found = Physics::OverlapSphere(position, controller->neighborDist, neighbours,
                                           controller->searchLayer);
  Vec3 separation;
  Vec3 alignment;
  Vec3 cohesion;
  if (found > 0) {
    cohesion = controller->target->GetPosition();
    for (int i = 0; i < found; ++i) {
      const Ref<SceneObject> other = neighbours[i]->GetSceneObject();
      // The search also finds the creature itself and loose ones; only those renamed by `Capture`
      // steer it.
      if (other == GetSceneObject() || other->GetName() != kCapturedName) continue;
      const Transform& otherT = *other->GetTransform();
      separation += GetSeparationVector(otherT);
      alignment += otherT.GetForward();
      cohesion += otherT.GetPosition();
    }
    alignment = alignment / static_cast<float>(found);
    cohesion = (cohesion / static_cast<float>(found) - position).Normalized();
  }
  Vec3 repulsion;
  for (const VPTransform& pose : controller->avoidedPoses)
    repulsion += GetRepulsionVector(pose.position);
  // Guards the division when there are no hands to avoid.
  if (!controller->avoidedPoses.empty()) {
    repulsion = repulsion / static_cast<float>(controller->avoidedPoses.size());
  }
  const Vec3 pull = (controller->target->GetPosition() - position).Normalized() * attraction;
  const Vec3 direction = (separation + alignment + cohesion + repulsion + pull) * w;
  const Quat desired = Quat::FromTo(Vec3::Forward(), direction.Normalized());
  // The exponential makes the turn depend on elapsed time rather than on frame count. An exponent
  // of -1 keeps 37 percent of the old rotation, and with `w` at 0 the rotation doesn't change.
  transform.SetRotation(
      Slerp(desired, transform.GetRotation(), Math::Exp(-rotationCo * Time::Delta() * w)));
  // Moves along the heading just turned to, not straight along the wanted direction, so the path
  // curves.
  transform.SetPosition(position + transform.GetForward() * (speed * Time::Delta() * w));
}

// `grabbed` bars a second capture and a release by the timer; the new name is what `Flock` looks
// for in neighbours.
void Mind_Boid::Capture() {
  grabbed = true;
  GetSceneObject()->SetName(kCapturedName);
  GlobalCoroutineContainer::AddThread(C_Shrink(), this);
}

// Only the renderer goes off: the creature keeps flying and is still counted.
void Mind_Boid::Hide() {
  if (m) m->SetEnabled(false);
}

Routine Mind_Boid::C_Shrink() {
  // The starting values are recorded once, because the members they come from are overwritten on
  // each frame of the blend.
  const Vec3 scaleAtCapture = GetTransform()->GetLocalScale();
  const Color baseColor = matInst ? matInst->GetColor() : Color::White();
  const float rotationFrom = rotationCo;
  const float radiusFrom = boidRadius;
  const float velocityFrom = velocity;
  const float attractionFrom = attraction;
  const float repulsionFrom = repulsionDist;
  for (float t01 = 0.0f;;) {
    t01 = Math::Min(t01 + Time::Delta(), 1.0f);
    // The tuning leads the scale and colour: after a quarter of a second it is already halfway.
    const float s = Math::Sqrt(t01);
    GetTransform()->SetLocalScale(Lerp(scaleAtCapture, normalizedScale * miniatureScale, t01));
    if (matInst) matInst->SetColor(kOverrideVertexColor, Lerp(baseColor, Color::Yellow(), t01));
    if (controller) {
      rotationCo = Math::Lerp(rotationFrom, controller->rotationCoeff, s);
      boidRadius = Math::Lerp(radiusFrom, controller->neighborDist, s);
      velocity = Math::Lerp(velocityFrom, controller->velocity, s);
      attraction = Math::Lerp(attractionFrom, controller->attraction, s);
      repulsionDist = Math::Lerp(repulsionFrom, controller->repulsionDist, s);
    }
    if (t01 >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  if (matInst) matInst->SetFloat(kUnlit, 0.0f);
  // A random remainder, so creatures captured close together don't flash at the same moment.
  fizzleTimer = Random::Range(0.0f, 1.5f);
}

VP_DESCRIBE(Mind_Melder, Component) {
  VP_FIELDS(boidController, l, goal, bubble, fx);
  VP_READOUT("finished", self.finished);
}

void Mind_Melder::WhenStarted() {
  obj = GetSceneObject()->FindComponent<VPObject>();
  // Falls back on the static instance, which the controller sets on waking.
  if (!boidController) boidController = Mind_BoidController::instance;
  if (goal && goal->GetMaterial()) goal->SetMaterial(goalMatInst = goal->GetMaterial()->Clone());
  if (bubble && bubble->GetMaterial()) {
    bubble->SetMaterial(bubbleMatInst = bubble->GetMaterial()->Clone());
  }
}

void Mind_Melder::WhenTriggerEntered(Collider& other) {
  const Ref<Mind_Boid> boid = other.GetSceneObject()->FindComponent<Mind_Boid>();
  // Creatures already held also touch the trigger; without this they would be added again and the
  // count would be wrong.
  if (!boid || boid->grabbed) return;
  // Each capture makes those already held turn and fly a little faster. The newcomer joins the
  // list afterwards and isn't included.
  for (const Ref<Mind_Boid>& held : boids) {
    held->rotationCo += 0.01f;
    held->velocity += 0.0025f;
  }
  boid->Capture();
  // From here on it is carried along with the melder, without a jump at the moment of capture.
  boid->GetTransform()->SetParent(GetTransform(), Keep::WorldPose);
  boids.push_back(boid);
  if (boidController && boids.size() >= boidController->boids.size()) finished = true;
}

void Mind_Melder::EveryFrame() {
  if (!finished) {
    // `DrawLines` stops with `finished`, and `end` lets the closing coroutine start only once.
    DrawLines();
  } else if (!std::exchange(end, true)) {
    GlobalCoroutineContainer::AddThread(Finish(), this);
  }
}

// Joins held creatures 0.1 to 0.2 metres apart into one run of points, and makes them flicker
// through `fizzleTimer`. One reset to 1.08 shows for 0.08 seconds, goes dark for about a second
// until it falls below 0, then gives off 4 particles and starts over.
void Mind_Melder::DrawLines() {
  linePoints.clear();
  for (const Ref<Mind_Boid>& boid : boids) {
    if (boid->fizzleTimer <= 1.0f) continue;
    const Vec3 at = boid->GetTransform()->GetPosition();
    linePoints.push_back(at);
    for (const Ref<Mind_Boid>& other : boids) {
      if (other == boid || other->fizzleTimer < 1.0f) continue;
      const float d = Distance(at, other->GetTransform()->GetPosition());
      if (d > 0.1f && d < 0.2f) linePoints.push_back(other->GetTransform()->GetPosition());
    }
  }
  for (const Ref<Mind_Boid>& boid : boids) {
    if (boid->fizzleTimer >= 0.0f || finished) continue;
    if (fx) {
      fx->GetTransform()->SetPosition(boid->GetTransform()->GetPosition());
      fx->Emit(4);
    }
    boid->fizzleTimer = Random::Range(1.05f, 1.1f);
  }
  if (l) l->SetPositions(linePoints);
}

Routine Mind_Melder::Finish() {
  // Nothing draws the lines any more, so the last set has to be cleared here.
  if (l) l->SetPositions({});
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(2.0f, this);
  // Let go before it is locked: the object leaves the hand, then can't be taken again and is held
  // still until the sequence is nearly over.
  obj->DropMe();
  obj->ungrabbable = true;
  if (obj->rb) obj->rb->SetKinematic(true);
  const int n = static_cast<int>(boids.size());
  for (float t01 = 0.0f;;) {
    t01 = Math::Min(t01 + Time::Delta() / 5.0f, 1.0f);
    const float firstVelocity = n > 0 ? boids.front()->velocity : 0.0f;
    for (int i = 0; i < n; ++i) {
      Mind_Boid& boid = *boids[i];
      if (boid.t) boid.t->time = 0.25f;
      boid.velocity = Math::Lerp(firstVelocity, 3.0f, t01 * t01);
      // Creatures vanish in list order, slowly at first. With 8 held, half the time hides only the
      // first; the end hides all, since 8 exceeds the last index, 7.
      if (t01 * t01 * t01 * n > i) {
        if (boid.t) boid.t->emitting = true;
        boid.Hide();
      }
    }
    if (t01 >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  const float rotationFrom = n > 0 ? boids.front()->rotationCo : 0.0f;
  const float neighbourFrom = boidController ? boidController->neighborDist : 0.0f;
  for (float t01 = 0.0f;;) {
    t01 = Math::Min(t01 + Time::Delta() / 4.0f, 1.0f);
    for (const Ref<Mind_Boid>& boid : boids)
      boid->rotationCo = Math::Lerp(rotationFrom, 10.0f, t01);
    // The shared distance shrinks to 0.05 metres, which narrows both the neighbour search and the
    // separation, while the creatures turn faster. It keeps that value afterwards.
    if (boidController) boidController->neighborDist = Math::Lerp(neighbourFrom, 0.05f, t01);
    if (bubbleMatInst) bubbleMatInst->SetFloat(kVertDeleteValue, t01);
    if (t01 >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  for (float t01 = 0.0f;;) {
    t01 = Math::Min(t01 + Time::Delta(), 1.0f);
    for (const Ref<Mind_Boid>& boid : boids) {
      if (boid->t) boid->t->time = Math::Lerp(0.25f, 0.0f, t01);
      // Carries on from the 10 that the stage before ended on.
      boid->rotationCo = Math::Lerp(10.0f, 20.0f, t01);
      if (t01 > 0.9f && boid->t) boid->t->emitting = false;
    }
    // The goal appears and the body is released in the last tenth of this second, as the emitting
    // stops. Later frames set the same values again.
    if (t01 > 0.9f) {
      if (goal) goal->SetEnabled(true);
      if (obj->rb) obj->rb->SetKinematic(false);
    }
    if (t01 >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  // Can be grabbed again before the glow begins its ten seconds of fading.
  obj->ungrabbable = false;
  for (float t01 = 0.0f;;) {
    t01 = Math::Min(t01 + Time::Delta() / 10.0f, 1.0f);
    if (goalMatInst) goalMatInst->SetColor(kEmissive, Lerp(Color::Yellow(), Color::Clear(), t01));
    if (t01 >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
