/*
 * Turns contacts with the mech into a shove and damage, both delivered by HitMech. MechHitter
 * samples its velocity ahead of contact and sends it with its mass, while NonVelocityMechHitter
 * sends fixed values. The temporary and thrown variants control how long a MechHitter stays on an
 * object, and the slammer just sets an animation flag.
 */
#include "game/mech/damage/mech_hitter.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/frame_time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

bool IsWithMech(const Collision& collision) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && collision.GetTransform()->IsChildOf(mech->motionRoot);
}

// Needs an existing mech, which callers establish first through IsWithMech or their own test.
void HitMech(const Component& hitter, Vec3 velocity, float mass, int damage) {
  VPGlobals::GetMech()->locomotion->ApplyHit(hitter.GetSceneObject(), velocity, mass);
  Duzu9000::i->DamageMech(damage);
}

}  // namespace

VP_DESCRIBE(MechHitter, Component) {
  VP_FIELDS(damageDealt, mechHitFakeMassAdditive, OnHitMech, useOnTriggerEnter, chanceOfHitApplied);
}

void MechHitter::WhenStarted() {
  rb = FindComponent<RigidBody>();
  if (!rb)
    Fail("MechHitter {} has no rigid body on its scene object. Please assign one.", GetName());

  colliders = FindAllInChildren<Collider>();
  lastPos = GetTransform()->GetPosition();
  hasSimulatedRigidbody = !rb->IsKinematic();
  // The table is shared by all hitters, so the list gathered here is kept to take the same entries
  // out on destruction.
  for (Ref<Collider> collider : colliders) collidersToMechHitters[collider] = this;
}

void MechHitter::WhenDestroyed() {
  for (Ref<Collider> collider : colliders) collidersToMechHitters.erase(collider);
}

void MechHitter::EveryPhysicsStep() {
  if (rb && hasSimulatedRigidbody) inferredVelocity = rb->GetVelocity();
}

void MechHitter::AfterFrame() {
  if (!rb) return;
  const Vec3 position = GetTransform()->GetPosition();
  // A body that is not simulated is measured by its motion: 0.2 units in 0.02 seconds make 10 per
  // second. The divisor is kept from zero for frames in which no time passes.
  inferredVelocity = hasSimulatedRigidbody ? rb->GetVelocity()
                                           : (position - lastPos) / ZoUtil::GetNonZeroDeltaTime();
  lastPos = position;
}

void MechHitter::WhenCollisionEntered(const Collision& collision) {
  if (!IsWithMech(collision)) return;
  // Above 0.99 the roll is skipped, so a full chance cannot miss. Triggers are not subject to
  // chance.
  if (chanceOfHitApplied > 0.99f || chanceOfHitApplied > Random::Value()) Hit();
}

void MechHitter::WhenTriggerEntered(Collider& other) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (useOnTriggerEnter && mech && mech->bodyHitDetector.Get() == &other) Hit();
}

void MechHitter::Hit() {
  if (!rb) return;
  HitMech(*this, inferredVelocity, rb->GetMass() + mechHitFakeMassAdditive, damageDealt);
  onHit.Raise();
}

VP_DESCRIBE(NonVelocityMechHitter, Component) {
  VP_FIELDS(fakeVelocity, fakeMass, damageDealt, isActive);
}

void NonVelocityMechHitter::WhenCollisionEntered(const Collision& collision) {
  if (!isActive || !IsWithMech(collision)) return;
  HitMech(*this, GetTransform()->GetForward() * fakeVelocity, fakeMass, damageDealt);
}

VP_DESCRIBE(TemporaryMechHitter, Component) { VP_FIELDS(timeBeforeDeletion); }

void TemporaryMechHitter::WhenStarted() {
  // Turns the duration into a point in time: 3 seconds, started at 50, becomes 53.
  timeBeforeDeletion += Time::Now();
  hitter = AddComponent<MechHitter>();
}

void TemporaryMechHitter::EveryFrame() {
  if (Time::Now() <= timeBeforeDeletion) return;
  Destroy(hitter);
  Destroy(this);
}

VP_DESCRIBE(VobbinVPHit, Component) { VP_FIELDS(destroyDamageSec); }

void VobbinVPHit::WhenStarted() { GlobalCoroutineContainer::AddThread(C_Expire(), this); }

void VobbinVPHit::WhenCollisionEntered(const Collision& collision) {
  // Any touch of the mech disarms, even one that the hitter's chance let pass without a hit.
  if (IsWithMech(collision)) Disarm();
}

Routine VobbinVPHit::C_Expire() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(destroyDamageSec, this);
  Disarm();
}

// The hitter lasts to the end of the frame, so it still delivers the contact under way.
void VobbinVPHit::Disarm() {
  // Looked up here and not at the start, so a hitter added later is found too.
  mechHitter = FindComponent<MechHitter>();
  if (mechHitter) Destroy(mechHitter);
  Destroy(this);
}

VP_DESCRIBE(MechSlammer, Component) { VP_FIELDS(slamTrigger, startSlamAnimation); }

void MechSlammer::EveryFrame() {
  const Vec3 player = VPGlobals::GetActiveRoot()->GetPosition();
  // Set afresh each frame, so the flag drops once the player leaves the box.
  startSlamAnimation->SetBool("slam", slamTrigger->GetBounds().Contains(player));
}

}  // namespace vp
