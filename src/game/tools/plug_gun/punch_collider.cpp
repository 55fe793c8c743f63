/*
 * Turns contacts with the mech's glove into enter and exit events, with fistInside updated first
 * so that listeners read the new state. Colliders for which FindMechPlugGun finds no gun are
 * ignored. PunchCollider takes any touch of the glove, while PunchTrigger also checks the gun's
 * state on entry.
 */
#include "game/tools/plug_gun/punch_collider.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(PunchCollider, Component) {
  VP_FIELDS(OnGloveEnter, OnGloveExit);
  VP_READOUT("fistInside", self.fistInside);
}

void PunchCollider::WhenCollisionEntered(const Collision& collision) {
  if (!FindMechPlugGun(collision.collider)) return;
  fistInside = true;
  onGloveCollisionAction.Raise(collision);
  OnGloveEnter.Raise();
}

void PunchCollider::WhenTriggerEntered(Collider& other) {
  if (!FindMechPlugGun(other)) return;
  fistInside = true;
  OnGloveEnter.Raise();
}

void PunchCollider::WhenCollisionExited(const Collision& collision) {
  NoteExit(collision.collider);
}
void PunchCollider::WhenTriggerExited(Collider& other) { NoteExit(other); }

void PunchCollider::NoteExit(Ref<Collider> other) {
  if (!FindMechPlugGun(other)) return;
  fistInside = false;
  OnGloveExit.Raise();
}

VP_DESCRIBE(PunchTrigger, Component) {
  VP_FIELDS(OnGloveEnter, OnGloveExit);
  VP_READOUT("fistInside", self.fistInside);
}

void PunchTrigger::WhenWoken() { colliders = FindAllInChildren<Collider>(); }

void PunchTrigger::WhenTriggerEntered(Collider& other) {
  const Ref<PlugGun> gun = FindMechPlugGun(other);
  // A glove that is neither firing nor retracting, such as one carried in at rest, does not count
  // as entering.
  if (!gun || (!gun->IsFiring() && gun->GetPlugState() != PlugGun::PlugState::Retracting)) return;
  fistInside = true;
  OnGloveEnter.Raise();
}

// The gun's state is not checked here, so OnGloveExit can come without an OnGloveEnter before it.
void PunchTrigger::WhenTriggerExited(Collider& other) {
  if (!FindMechPlugGun(other)) return;
  fistInside = false;
  OnGloveExit.Raise();
}

}  // namespace vp
