/*
 * Catches a larva that enters the trigger and releases it on request or at its death. Both ways
 * out end in the DetachLarvae overload that takes a brain, which undoes what AttachLarvae set up.
 * The two events are raised last, so listeners already see the new state of the pot.
 */
#include "game/enemies/larvae/capture/larvae_storage_pot.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(LarvaeStoragePot, Component) {
  VP_FIELDS(potCenter, canAttach, onLarvaeAttached, onLarvaeDetached);
  VP_READOUT("holdsLarva", static_cast<bool>(self.GetAttachedLarvae()));
}

void LarvaeStoragePot::WhenWoken() {
  rb = FindComponent<RigidBody>();
  isMoveable = rb && !rb->IsKinematic();
}

void LarvaeStoragePot::WhenTriggerEntered(Collider& other) {
  // An occupied pot ignores further larvae.
  if (attachedLarvae || !other.GetBody()) return;
  const Ref<EnemyLarvaeBrain> brain = VPEnemy::GetEnemyFromCollider(&other).As<EnemyLarvaeBrain>();
  if (brain) AttachLarvae(brain);
}

void LarvaeStoragePot::AttachLarvae(Ref<EnemyLarvaeBrain> brain) {
  if (!canAttach) return;
  brain->body->vpObject->DropMe();
  attachedLarvae = brain->body;
  brain->AttachToPot(this);
  brain->OnDefeated().Add(*this, &LarvaeStoragePot::OnLarvaeDefeated);
  onLarvaeAttached.Raise(*attachedLarvae);
}

void LarvaeStoragePot::DetachLarvae() {
  if (!attachedLarvae) return;
  DetachLarvae(attachedLarvae->FindComponent<EnemyLarvaeBrain>());
}

void LarvaeStoragePot::DetachLarvae(Ref<EnemyLarvaeBrain> brain) {
  if (!brain || !attachedLarvae || brain->body != attachedLarvae) return;
  // Cleared before the calls below, so a nested detach returns at the check above and
  // onLarvaeDetached is raised once.
  const Ref<LarvaeBody> body = std::exchange(attachedLarvae, nullptr);
  // A defeated larva is only forgotten by the pot; its brain gets no DetachFromPot call.
  if (!brain->IsDefeated()) brain->DetachFromPot();
  brain->OnDefeated().Remove(*this, &LarvaeStoragePot::OnLarvaeDefeated);
  onLarvaeDetached.Raise(*body);
}

void LarvaeStoragePot::OnLarvaeDefeated(VPEnemy& enemy) {
  DetachLarvae(Ref<VPEnemy>(&enemy).As<EnemyLarvaeBrain>());
}

}  // namespace vp
