/*
 * Stacks scoops on a cone, lets them fall and melts them away. A loose scoop that enters the
 * cone's trigger is attached, made kinematic and added to `scoops`, whose order is the stack from
 * bottom to top. In each physics step the cone places its scoops by their index and drops the
 * stack from the first one that no longer holds. Eaten or splattered scoops shrink, leave their
 * cone and return to their spawner. Attaching and detaching must mirror each other, since both
 * change the list, the body and the ignored collisions. Grabs and stacking are reported to the spa
 * controller if there is one, otherwise to the acolyte encounter.
 */
#include "game/chapters/spa/derud/ice_cream.h"

#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/hotel/lead_acolyte_encounter_sequence.h"
#include "game/chapters/spa/derud/ice_cream_machine.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/math/bezier_util.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {
namespace {

const PropertyId kOverrideColor("_OverrideVertexColor");
const PropertyId kOverrideColorWeight("_OverrideVertexColorWeight");

/// The layer of the floors and surfaces on which scoops splat and cones go home.
constexpr int kFloorLayer = 10;
constexpr float kStackSpacing = 0.1f;        // metres between stacked scoops
constexpr float kSplineStepPerScoop = 0.1f;  // of the curve, per scoop
constexpr float kMinScoopedTimeToFall = 0.1f;
constexpr float kMachineSafeDistance = 0.5f;  // metres; scoops this near their machine never fall
constexpr float kDropBarkAfter = 5.0f;        // seconds on a cone before a fall is worth a bark
// Compared with the dot product of world up and the scoop's up, so a scoop counts as upside down
// once it is tilted more than about 96 degrees.
constexpr float kUpsideDownDot = -0.1f;
constexpr float kRespawnDelay = 0.6f;  // seconds

Ref<Collider> FirstCollider(const Ref<VPObject>& object) {
  if (!object) return nullptr;
  // The collider list is filled by the cache, so an object not cached yet would look as if it had
  // none.
  if (object->IsNotCached()) object->DoCache();
  return object->colliders.empty() ? nullptr : object->colliders.front();
}

void IgnorePair(const Ref<VPObject>& a, const Ref<VPObject>& b, bool ignore) {
  const Ref<Collider> first = FirstCollider(a);
  const Ref<Collider> second = FirstCollider(b);
  if (first && second) Physics::IgnoreCollision(*first, *second, ignore);
}

// The limits of a stack at index i: how well a scoop must line up with the one below, how far
// apart they may be, and how long it may stay upside down.
float MinAlignment(size_t i) { return std::min(0.75f, 0.25f * static_cast<float>(i) - 0.25f); }
// Tightens with height: 1.2 at index 1, 0.8 at 2, 0.4 at 3, and 0.25 from 4 on.
float MaxGap(size_t i) { return std::max(0.25f, 1.6f - 0.4f * static_cast<float>(i)); }
float UpsideDownAllowance(size_t i) { return std::max(0.1f, 1.5f - 0.35f * static_cast<float>(i)); }

}  // namespace

VP_DESCRIBE(IceCream, VPObjectBehavior) {
  VP_FIELDS(colors, color, r, container, flavour, timeSinceScooped, upsideDownLerp, attachedToCone,
            _cone, iceCreamParent, spawner, splatSFX, detachCooldown, _IsGlow, glowLight);
  VP_OPERATIONS(SetFlavour, DoReset, StopDrips, Eat, Despawn, AttachToCone, DetachFromCone,
                ForAcolytesTrigger);
  VP_READOUT("melting", self.IsMelting());
}

VP_DESCRIBE(IceCreamCone, VPObjectBehavior) {
  VP_FIELDS(scoops, scoopLimit, scoopAnchor, scoopSplineTarget, scoopTrigger, springTarget,
            coneRespawnPoint, coneDispenser, ogParent, lastPos, lastCollisionTime, lastAttachTime);
  VP_OPERATIONS(SimpleRespawn);
  VP_READOUT("readyForNewScoop", self.ReadyForNewScoop());
  VP_READOUT("scoopCount", static_cast<int>(self.scoops.size()));
}

// --- The scoop ---

Ref<Material> IceCream::Mat() {
  // Made on first use, because SetFlavour may be called before WhenStarted. Stays null without a
  // renderer, which is why callers test the result.
  if (!matInst && r) matInst = VPMaterialManager::AssignMaterialInstance(r);
  return matInst;
}

void IceCream::WhenStarted() {
  Mat();
  DoReset();
}

void IceCream::SetFlavour(int i) {
  const Ref<Material> material = Mat();
  if (colors.empty()) {
    Log::Warning("{}: the scoop has no colours", GetSceneObject()->GetPath());
    flavour = 0;
    return;
  }
  // Out-of-range flavours go to the nearest end: with three colours, 5 becomes 2 and -1 becomes 0.
  // The empty list has to be turned away first, as the upper bound would then lie below the lower
  // one.
  flavour = std::clamp(i, 0, static_cast<int>(colors.size()) - 1);
  color = colors[static_cast<size_t>(flavour)];
  if (material) material->SetColor(kOverrideColor, color);
}

// Returns the scoop to its fresh state but does not take it out of a cone's list. C_Melt therefore
// detaches first; once `attachedToCone` is cleared here, that flag no longer tells that a cone
// still lists the scoop.
void IceCream::DoReset() {
  StopDrips();
  const Ref<VPObject> object = GetBaseObjSafe();
  if (object) object->ungrabbable = false;
  attachedToCone = false;
  timeSinceScooped = 0.0f;
  // A reset scoop also waits out the cooldown before a cone can take it.
  detachCooldown = k_detachCooldown;
  if (const Ref<Material> material = Mat()) {
    material->SetFloat(kOverrideColorWeight, 1.0f);
    material->SetColor(kOverrideColor, color);
  }
  if (container) container->SetLocalScale(Vec3::One());
  meltRoutine = {};
  if (glowLight) glowLight->SetActive(false);
}

void IceCream::StopDrips() {
  if (!drips) return;
  VPParticleManager::StopParticle(drips);
  drips = nullptr;
}

void IceCream::EveryFrame() {
  if (!attachedToCone) {
    // Runs down only while the scoop is off a cone; AttachToCone refuses it until this reaches
    // zero.
    detachCooldown -= Time::Delta();
    StopDrips();
    return;
  }
  // Only the bottom scoop of a stack drips, and `drips` keeps the effect from being started again
  // each frame.
  if (drips || !_cone || _cone->scoops.empty() || _cone->scoops.front() != this) return;
  drips = VPParticleManager::PlayParticle(this, ParticleTypes::Drips, GetTransform(),
                                          VPSpaces::World, 1.0f, 5.0f, color);
}

void IceCream::Eat() {
  // A floor hit, Derud's meal and a cone's respawn can all ask for this. Later requests during a
  // melt are ignored, so the scoop is handed to its spawner once.
  if (meltRoutine.IsActive()) return;
  meltRoutine = GlobalCoroutineContainer::AddThread(C_Melt(), this);
}

Routine IceCream::C_Melt() {
  const Ref<VPObject> object = GetBaseObjSafe();
  if (object) {
    if (object->isGrabbed) object->DropMe();
    // Keeps the shrinking scoop from being picked up again; DoReset lifts this at the end.
    object->ungrabbable = true;
  }
  if (container) {
    const Vec3 from = container->GetLocalScale();
    for (float elapsed = 0.0f; elapsed < k_meltTime; elapsed += Time::Delta()) {
      container->SetLocalScale(Lerp(from, Vec3::Zero(), elapsed / k_meltTime));
      co_yield Wait::NextFrame();
    }
    container->SetLocalScale(Vec3::Zero());
  } else {
    // With nothing to scale, the melt still takes its usual time.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_meltTime, this);
  }
  // The scoop stays in the stack while it shrinks and leaves only now, so a caller that eats a
  // whole stack will see `scoops` change later.
  if (attachedToCone) DetachFromCone();
  meltRoutine = {};
  Despawn();
}

void IceCream::Despawn() {
  DoReset();
  if (const Ref<VPObject> object = GetBaseObjSafe()) object->DoReset(false);
  if (spawner) spawner->Respawn(*this);
}

// May refuse the scoop, so a caller has to look at `attachedToCone` afterwards, as
// WhenTriggerEntered does.
void IceCream::AttachToCone(Ref<IceCreamCone> cone) {
  if (_IsGlow && glowLight) glowLight->SetActive(true);
  if (detachCooldown > 0.0f || !cone) return;
  const Ref<VPObject> object = GetBaseObjSafe();
  // From here the timer measures time on the cone, which UpdateStack advances and the fall and
  // bark limits read.
  timeSinceScooped = 0.0f;
  object->DropMe();
  object->isConsumable = false;
  object->vacuumForceMultiplier = 0.0f;
  const Ref<RigidBody> body = object->rb;
  // UpdateStack sets the position of a stacked scoop directly, so physics must not move it as
  // well.
  if (body) body->SetKinematic(true);
  attachedToCone = true;
  upsideDownLerp = 0.0f;
  _cone = cone;
  IgnorePair(cone->GetBaseObjSafe(), object, true);

  if (SpaLevelController::i) {
    SpaLevelController::i->OnStackScoop.Raise();
  } else if (LeadAcolyteEncounterSequence::i) {
    LeadAcolyteEncounterSequence::i->OnStackScoop.Raise(GetTransform());
  }

  const Ref<Transform> self = body ? body->GetTransform() : GetTransform();
  if (cone->scoops.empty()) {
    if (cone->scoopAnchor) {
      self->SetPosition(cone->scoopAnchor->GetPosition());
      self->SetRotation(cone->scoopAnchor->GetRotation());
    }
  } else {
    const Ref<IceCream> top = cone->scoops.back();
    const Ref<Transform> topT = top->GetTransform();
    // A first placement only; the next physics step moves the scoop to its point on the curve.
    self->SetPosition(topT->GetPosition() + topT->GetUp() * kStackSpacing);
    self->SetRotation(topT->GetRotation());
    iceCreamParent = top;
    IgnorePair(top->GetBaseObjSafe(), object, true);
  }
  if (body) {
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
  }
  // Comes last because `back()` above has to be the scoop underneath, not this one.
  cone->scoops.push_back(this);
}

void IceCream::DetachFromCone() {
  if (_IsGlow && glowLight) glowLight->SetActive(false);
  // Turns a repeated detach into a no-op, so collisions and body settings are restored just once.
  if (!_cone || std::ranges::find(_cone->scoops, Ref<IceCream>(this)) == _cone->scoops.end()) {
    return;
  }
  const Ref<VPObject> object = GetBaseObjSafe();
  if (iceCreamParent) {
    // Neighbouring scoops may overlap when they part, so their collision returns only after a
    // second, while the cone's returns at once. The parent is passed along because
    // `iceCreamParent` is cleared below.
    GlobalCoroutineContainer::AddThread(C_RestoreParentCollision(iceCreamParent), this);
  }
  IgnorePair(_cone->GetBaseObjSafe(), object, false);
  if (const Ref<RigidBody> body = object->rb) {
    body->SetVelocity(Vec3::Zero());
    body->SetKinematic(false);
  }
  // The scoop may still be inside the cone's trigger; the cooldown stops it from being attached
  // again straight away.
  detachCooldown = k_detachCooldown;
  attachedToCone = false;
  std::erase(_cone->scoops, Ref<IceCream>(this));
  object->isConsumable = true;
  object->vacuumForceMultiplier = 1.0f;
  _cone = nullptr;
  iceCreamParent = nullptr;
}

Routine IceCream::C_RestoreParentCollision(Ref<IceCream> parent) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f, this);
  if (parent) IgnorePair(parent->GetBaseObjSafe(), GetBaseObjSafe(), false);
}

void IceCream::ForAcolytesTrigger() {
  if (LeadAcolyteEncounterSequence::i) {
    LeadAcolyteEncounterSequence::i->OnScoopEaten.Raise(GetTransform());
  }
  Eat();
}

void IceCream::OnGrabInitialize(IGrabber& newGrabber) {
  // Only the grabbed scoop leaves. Those above it move down one index, and the next UpdateStack
  // places them lower on the curve.
  if (attachedToCone) DetachFromCone();
  if (SpaLevelController::i) {
    SpaLevelController::i->OnGrabScoop.Raise();
  } else if (LeadAcolyteEncounterSequence::i) {
    LeadAcolyteEncounterSequence::i->OnGrabScoop.Raise(GetTransform());
  }
  VPObjectBehavior::OnGrabInitialize(newGrabber);
}

void IceCream::OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint,
                             bool& positionHintUsed) {
  VPObjectBehavior::OnRegurgitate(dest, positionHint, positionHintUsed);
}

void IceCream::OnCollisionEntered(const Collision& collision) {
  const Ref<SceneObject> other = collision.GetSceneObject();
  // Stacked scoops may brush the floor unharmed, and a melting one does not splat twice.
  if (!other || other->GetLayer() != kFloorLayer || attachedToCone || IsMelting()) return;
  if (splatSFX) splatSFX->PlayOnSelf();
  VPParticleManager::PlayParticle(this, ParticleTypes::SteamPoof, GetTransform(), VPSpaces::World,
                                  1.0f, 1.0f);
  Eat();
}

// --- The cone ---

void IceCreamCone::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  // Remembered before anything reparents the cone, so that C_Respawn can put it back.
  ogParent = GetTransform()->GetParent();
}

bool IceCreamCone::ReadyForNewScoop() const {
  return Time::Now() - lastAttachTime > k_attachInterval;
}

void IceCreamCone::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  if (SpaLevelController::i) {
    SpaLevelController::i->OnGrabCone.Raise();
  } else if (LeadAcolyteEncounterSequence::i) {
    LeadAcolyteEncounterSequence::i->OnGrabCone.Raise(GetTransform());
  }
}

// Places a body on a quadratic curve that starts at the anchor and leans towards
// `scoopSplineTarget`. Without a target the three points lie in a line, 0, 0.5 and 1 m up, so f =
// 0.1 gives 0.1 m, the same as `kStackSpacing`. Needs a `scoopAnchor`, which EveryPhysicsStep
// checks.
void IceCreamCone::GetPositionOnSpline(float f, RigidBody& body) {
  const Vec3 p0 = scoopAnchor->GetPosition();
  const Vec3 splineMidpoint = scoopAnchor->GetUp() * 0.5f;
  const Vec3 p1 = p0 + splineMidpoint;
  const Vec3 p2 = scoopSplineTarget ? scoopSplineTarget->GetPosition() : p1 + splineMidpoint;
  const Ref<Transform> t = body.GetTransform();
  t->SetPosition(BezierUtil::GetPoint(p0, p1, p2, f));
  const Vec3 direction = BezierUtil::GetVelocity(p0, p1, p2, f);
  // A zero tangent has no direction to turn the scoop to, so its rotation is kept.
  if (direction.LengthSquared() > 0.0f) t->SetUp(direction);
}

void IceCreamCone::EveryPhysicsStep() {
  if (!scoopAnchor) return;
  const Vec3 anchor = scoopAnchor->GetPosition();
  if (!scoops.empty()) {
    // The trigger sits at the bottom scoop while there is a stack and returns to the anchor when
    // the cone is empty.
    if (scoopTrigger) scoopTrigger->SetPosition(scoops.front()->GetTransform()->GetPosition());
    UpdateStack(Time::Delta());
  } else if (scoopTrigger) {
    scoopTrigger->SetPosition(anchor);
  }
  lastPos = anchor;
  if (springTarget) springTarget->SetPosition(anchor + scoopAnchor->GetUp());
}

// Goes from the bottom up, places each scoop and tests whether it still holds. The curve parameter
// grows by 0.1 per index, so the third scoop sits at 0.2.
void IceCreamCone::UpdateStack(float dt) {
  float f = 0.0f;
  for (size_t i = 0; i < scoops.size(); ++i, f += kSplineStepPerScoop) {
    const Ref<IceCream> scoop = scoops[i];
    if (!scoop) continue;
    scoop->timeSinceScooped += dt;
    const Ref<Transform> t = scoop->GetTransform();
    const Ref<VPObject> object = scoop->GetBaseObjSafe();
    const Ref<Transform> bodyT = object && object->rb ? object->rb->GetTransform() : t;
    bool loose = false;
    const auto upsideDown = [&] {
      if (Dot(Vec3::Up(), t->GetUp()) < kUpsideDownDot) {
        // Fills from 0 to 1 over the time allowed at this height: 1.5 s for the bottom scoop, 0.8
        // s at index 2 and 0.1 s from index 4. Turning upright empties it, so short tips do not
        // add up.
        scoop->upsideDownLerp += dt / UpsideDownAllowance(i);
        if (scoop->upsideDownLerp > 1.0f) {
          scoop->upsideDownLerp = 1.0f;
          loose = true;
        }
      } else {
        scoop->upsideDownLerp = 0.0f;
      }
    };
    if (i == 0) {
      upsideDown();
      bodyT->SetPosition(scoopAnchor->GetPosition());
      bodyT->SetRotation(scoopAnchor->GetRotation());
    } else {
      if (object && object->rb) GetPositionOnSpline(f, *object->rb);
      upsideDown();
      const Ref<Transform> below = scoops[i - 1]->GetTransform();
      // The least dot product is 0 at index 1, 0.25 at 2, 0.5 at 3 and 0.75 from 4 on, which lets
      // the second scoop lean up to 90 degrees from the first but the fifth only about 41 from the
      // fourth.
      if (Dot(below->GetUp(), t->GetUp()) < MinAlignment(i)) {
        loose = true;
      } else if (Distance(below->GetPosition(), t->GetPosition()) > MaxGap(i)) {
        loose = true;
      }
    }
    // A scoop attached within the last 0.1 s is kept even if it fails a test, which gives it time
    // to settle into the stack.
    if (!loose || scoop->timeSinceScooped <= kMinScoopedTimeToFall) continue;
    if (scoop->spawner &&
        Distance(t->GetPosition(), scoop->spawner->GetTransform()->GetPosition()) <=
            kMachineSafeDistance) {
      continue;
    }
    if (SpaLevelController::i && scoop->timeSinceScooped > kDropBarkAfter) {
      SpaLevelController::i->OnDropScoop.Raise();
    } else if (!SpaLevelController::i && LeadAcolyteEncounterSequence::i) {
      LeadAcolyteEncounterSequence::i->OnDropScoop.Raise(t);
    }
    DropFrom(i);
    // DropFrom has shortened the list being walked, and everything above this scoop is gone with
    // it.
    return;
  }
}

// Removes scoops from the top until `bottom` of them are left: with four scoops and `bottom` 1,
// three fall and the lowest stays.
void IceCreamCone::DropFrom(size_t bottom) {
  while (scoops.size() > bottom) {
    const size_t before = scoops.size();
    if (const Ref<IceCream> top = scoops.back()) top->DetachFromCone();
    // A scoop that does not know this cone leaves the list all the same.
    if (scoops.size() == before) scoops.pop_back();
  }
}

void IceCreamCone::WhenTriggerEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  const Ref<IceCream> scoop = body->GetSceneObject()->FindComponent<IceCream>();
  // `attachedToCone` also rules out a scoop that sits on another cone, so two cones that touch do
  // not steal from each other.
  if (!scoop || scoop->attachedToCone || std::ranges::count(scoops, scoop) > 0) return;
  if (static_cast<int>(scoops.size()) >= scoopLimit || !ReadyForNewScoop()) return;
  scoop->AttachToCone(this);
  // Set only if the scoop was taken; one refused during its cooldown does not delay the next.
  if (scoop->attachedToCone) lastAttachTime = Time::Now();
}

void IceCreamCone::OnCollisionEntered(const Collision& collision) {
  const Ref<SceneObject> other = collision.GetSceneObject();
  if (other && other->GetLayer() == kFloorLayer && coneRespawnPoint) SimpleRespawn();
  // The taller the stack, the lighter the knock that costs a scoop: speeds above 45 with one
  // scoop, 25 with three, and 7 from five on. Only the top scoop comes off, and `k_knockInterval`
  // keeps one bump with several contacts from stripping the stack.
  const float threshold = std::max(7.0f, 55.0f - 10.0f * static_cast<float>(scoops.size()));
  if (scoops.empty() || Time::Now() - lastCollisionTime <= k_knockInterval ||
      collision.relativeVelocity.Length() <= threshold) {
    return;
  }
  const Ref<IceCream> top = scoops.back();
  if (SpaLevelController::i && top && top->timeSinceScooped > kDropBarkAfter) {
    SpaLevelController::i->OnDropScoop.Raise();
  }
  if (top) top->DetachFromCone();
  lastCollisionTime = Time::Now();
}

void IceCreamCone::SimpleRespawn() {
  Log::Info("SimpleRespawn");
  GetBaseObjSafe()->DropMe();
  // A copy: each scoop leaves the list as its melt ends.
  const std::vector<Ref<IceCream>> eaten = scoops;
  for (const Ref<IceCream>& scoop : eaten) {
    if (scoop) scoop->Eat();
  }
  // Another floor hit starts the wait over: hit again after 0.4 s, the cone goes home 1.0 s after
  // the first.
  if (respawnRoutine.IsActive()) respawnRoutine.Stop();
  respawnRoutine = GlobalCoroutineContainer::AddThread(C_Respawn(), this);
}

Routine IceCreamCone::C_Respawn() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRespawnDelay, this);
  const Ref<VPObject> object = GetBaseObjSafe();
  const Ref<Transform> t = GetTransform();
  if (coneRespawnPoint) {
    t->SetPosition(coneRespawnPoint->GetPosition());
    t->SetRotation(coneRespawnPoint->GetRotation());
  }
  object->ungrabbable = true;
  SetEnabled(true);
  // The cone rests kinematic and without physics at its respawn point, so it cannot fall out of
  // place.
  if (object->rb) object->rb->SetKinematic(true);
  object->usePhysics = false;
  t->SetParent(ogParent);
  // Listed at most once, since a cone may respawn without having left the dispenser's list.
  if (coneDispenser && std::ranges::count(coneDispenser->cones, Ref<IceCreamCone>(this)) == 0) {
    coneDispenser->cones.push_back(this);
  }
  // Back in an empty dispenser it is the front cone: left ungrabbable, no cone could be had.
  if (coneDispenser && coneDispenser->cones.front() == this) object->ungrabbable = false;
  respawnRoutine = {};
}

}  // namespace vp
