/*
 * Shoots the umbrella's neck out and back by scaling it along z and carrying the tip with it.
 * Extend starts the routine that does this. A collision sets `hitSomething`, which ends the
 * outward stroke early, and blasts the larvae around the tip. Grab and Drop hang an object on the
 * tip by changing its parent; a hung object also ends the stroke and blocks the next one.
 */
#include "game/tools/umbrella/umbrella_grab_tool.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(UmbrellaGrabTool, VPTool) {
  VP_FIELDS(extendDistance, raycastDistance, tip, tipAnchor, raycastOrigin, neck, hitSFX,
            bumpColliders);
  VP_OPERATIONS(Extend, Drop);
}

namespace {

constexpr float kRestLength = 0.2f;
// Whole strokes a second.
constexpr float kExtendRate = 6.0f;
constexpr float kRetractRate = 8.0f;
constexpr float kBlastInterval = 0.5f;  // seconds
constexpr float kBlastRadius = 1.0f;
constexpr float kBlastDamage = 999.0f;
constexpr float kDropTorque = 1.0f / 15.0f;

}  // namespace

void UmbrellaGrabTool::WhenStarted() { baseObj = FindComponent<VPObject>(); }

VPTransform UmbrellaGrabTool::GetGrabAnchor() const { return *tipAnchor; }

VPTransform UmbrellaGrabTool::GetHeldObjectAnchor() const {
  return grabbedObject ? *grabbedObject->GetTransform() : *GetTransform();
}

void UmbrellaGrabTool::Grab(VPObject& object, Vec3 /*point*/, bool /*playSound*/) {
  // A refusal returns before anything has been changed.
  if (!object.GrabInitialize(*this)) return;
  grabbedObject = object;
  object.rb->SetKinematic(true);
  // Must be read before the tip becomes the parent, because Drop puts the object back under it.
  initialTransform = object.GetTransform()->GetParent();
  object.GetTransform()->SetParent(tip);
  // Keeps the object from being grabbed off the tip during the stroke; C_Extend clears this once
  // the neck is back, and Drop clears it too.
  object.ungrabbable = true;
  OnGrab.Raise(*this, object);
}

void UmbrellaGrabTool::Drop(bool /*playSound*/) {
  const Ref<VPObject> object = grabbedObject;
  // Keeps a reference for OnRelease, which is raised after `grabbedObject` has been cleared.
  if (!object) return;
  object->rb->SetKinematic(false);
  // Comes after the body has stopped being kinematic, since a kinematic body does not respond to
  // torque.
  object->rb->AddTorque(Random::UnitVector() * kDropTorque);
  object->GetTransform()->SetParent(initialTransform);
  object->ungrabbable = false;
  object->GrabRelease(*this);
  grabbedObject = nullptr;
  OnRelease.Raise(*this, object);
}

void UmbrellaGrabTool::Extend() {
  if (grabbedObject || extending) return;
  // Set before the routine is started, so a second call cannot start another.
  extending = true;
  GlobalCoroutineContainer::AddThread(C_Extend(), *this);
}

void UmbrellaGrabTool::SetNeckLength(float length) {
  neck->SetLocalScale(neck->GetLocalScale().WithZ(length));
  // The anchor moves with the neck's scale, so the tip can only be placed after the scaling.
  tip->SetPosition(tipAnchor->GetPosition());
}

Routine UmbrellaGrabTool::C_Extend() {
  // Clears any hit from before this stroke, which would end it at once.
  hitSomething = false;
  hitSFX->PlayOnSelf();
  if (baseObj && !baseObj->grabbers.empty()) {
    VPInput::TriggerHaptic(1.0f, baseObj->grabbers.front()->GetHandSide(),
                           HapticsPriority::ToolAdd);
  }
  // At 6 strokes a second, the way out takes about a sixth of a second unless something stops it.
  for (float t = 0.0f; t < 1.0f && !hitSomething && !grabbedObject;) {
    SetNeckLength(Math::Lerp(kRestLength, extendDistance, t));
    t += Time::Delta() * kExtendRate;
    co_yield Wait::NextFrame();
  }
  if (hitSomething) hitSFX->PlayOnSelf();
  // Starts the way back near where the neck stopped: halted at 1.5 of 2.0, `t` begins at 0.25 and
  // the first length set is 1.55.
  for (float t = 1.0f - neck->GetLocalScale().z / extendDistance; t < 1.0f;) {
    SetNeckLength(Math::Lerp(extendDistance, kRestLength, t));
    t += Time::Delta() * kRetractRate;
    co_yield Wait::NextFrame();
  }
  // The loop ends when `t` reaches 1 without setting that last length.
  SetNeckLength(kRestLength);
  extending = false;
  if (grabbedObject) grabbedObject->ungrabbable = false;
}

void UmbrellaGrabTool::WhenCollisionEntered(const Collision& collision) {
  hitSomething = true;
  // Contacts within half a second of the last blast still stop the neck, but do not blast again.
  if (VPTimeInfo::Now() - lastTimeExplosion >= kBlastInterval) Blast();
  if (extending && collision.body && collision.body->FindComponent<VPObject>()) {
    collision.body->AddForce(GetTransform()->GetForward() * Random::Range(5.0f, 10.0f),
                             ForceKind::Impulse);
  }
}

void UmbrellaGrabTool::Blast() {
  lastTimeExplosion = VPTimeInfo::Now();
  const int found = Physics::OverlapSphere(tip->GetPosition(), kBlastRadius, overlapSphereResults,
                                           LayerMask::Of(GameLayers::kInteriorDynamic));
  // The buffer is reused, so entries past `found` may be left from an earlier blast.
  for (const Ref<Collider> collider : std::span(overlapSphereResults).first(found)) {
    const Ref<EnemyLarvaeBrain> larva =
        VPEnemy::GetEnemyFromCollider(collider).As<EnemyLarvaeBrain>();
    if (!larva) continue;
    // A larva that was infesting a moment ago is thrown out instead of damaged.
    if (larva->body->WasRecentlyInfesting()) {
      larva->body->ExitInfest(/*isRudeEviction=*/true);
    } else {
      larva->TakeDamage(kBlastDamage, GetTransform());
    }
  }
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, tip->GetPosition(),
                                  tip->GetRotation(), VPSpaces::MechInterior);
}

bool UmbrellaGrabTool::FindTarget() {
  // With a neck scale of 0.2, the default 0.1 beyond it and a world scale of 1, the reach is 0.3.
  const float reach =
      (raycastDistance + neck->GetLocalScale().z) * GetTransform()->GetLossyScale().x;
  // This is the flag that C_Extend watches, so a wall found during the outward stroke ends it.
  hitSomething = static_cast<bool>(
      Physics::Raycast(Ray(raycastOrigin->GetPosition(), raycastOrigin->GetForward()), reach,
                       LayerMask::Of(GameLayers::kInteriorFixed)));
  return false;
}

}  // namespace vp
