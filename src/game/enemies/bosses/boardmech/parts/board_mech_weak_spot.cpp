/*
 * Turns punches on a boss's tank into lost health, damage models and a final burst. Initialize has
 * to run first, since health starts at zero and a spot without health counts as broken. After
 * that, collisions reach ReceivePunch, which filters them and passes one lost point at a time to
 * SetHealth. The force field is derived afresh from health, turret and invulnerability whenever
 * CheckEnableForcefield runs.
 */
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"

#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

namespace {

constexpr float kCapBurstForce = 3.0f;
constexpr float kCapBurstRadius = 3.0f;
constexpr float kCapBurstLift = 1.0f;

}  // namespace

VP_DESCRIBE(BoardMechWeakSpot, Component) {
  VP_FIELDS(damageStateRoots, containedGoo, sfx_ForceFieldImpact, sfx_Crack, sfx_Shatter,
            collisionRoot, capRb, forceField, protectorTurret, maxHealth, onBroken);
  VP_OPERATIONS(CheckEnableForcefield);
  VP_READOUT("remainingHealth", self.GetRemainingHealth());
  VP_READOUT("isInvulnerable", self.IsInvulnerable());
  VP_READOUT("forceFieldEnabled", self.IsForceFieldEnabled());
}

void BoardMechWeakSpot::Initialize(Ref<BoardMechBossBrain> brain) {
  SetHealth(maxHealth);
  owner = brain;
  isInvulnerable = true;
  if (protectorTurret) {
    protectorTurret->OnDefeated().Add(*this, &BoardMechWeakSpot::OnTurretDefeated);
  }
}

void BoardMechWeakSpot::OnTurretDefeated(VPEnemy& /*turret*/) { CheckEnableForcefield(); }

void BoardMechWeakSpot::SetInvulnerable(bool newInvulnerability) {
  if (remainingHealth == 0) return;
  isInvulnerable = newInvulnerability;
  CheckEnableForcefield();
}

void BoardMechWeakSpot::CheckEnableForcefield() {
  const bool turretStands = protectorTurret && !protectorTurret->IsDefeated();
  // Either reason alone holds the field up, so it drops only when the turret is down and the
  // invulnerability is off, or when the spot breaks.
  forceFieldEnabled = IsIntact() && (turretStands || isInvulnerable);
  if (forceField) {
    const Ref<SceneObject> field = forceField->GetSceneObject();
    if (field->IsActiveSelf() != forceFieldEnabled) field->SetActive(forceFieldEnabled);
  }
}

void BoardMechWeakSpot::WhenCollisionEntered(const Collision& collision) {
  ReceivePunch(collision.collider);
}

void BoardMechWeakSpot::ReceivePunch(Ref<Collider> collider) {
  const float now = Time::Now();
  if (now - lastImpactTimestamp <= kImpactLockout || isInvulnerable || !IsIntact()) return;
  // Invulnerability has already returned above, so a field met here is the turret's. The glove
  // check comes later, so anything that hits the field makes the sound, and none of it starts the
  // lockout.
  if (forceFieldEnabled) {
    if (sfx_ForceFieldImpact) sfx_ForceFieldImpact->PlayEvent(forceField);
    return;
  }
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->ColliderToTool<PlugGun>(collider)) return;
  lastImpactTimestamp = now;
  SetHealth(remainingHealth - 1);
}

void BoardMechWeakSpot::SetHealth(int newHealth) {
  const int oldHealth = remainingHealth;
  remainingHealth = newHealth;
  // With a maxHealth of 5, a health of 3 shows entry 2. An index past the end of the list hides
  // every model.
  const int shown = maxHealth - newHealth;
  for (int i = 0; i < static_cast<int>(damageStateRoots.size()); ++i) {
    const Ref<SceneObject> model = damageStateRoots[i]->GetSceneObject();
    if (model->IsActiveSelf() != (i == shown)) model->SetActive(i == shown);
  }
  if (newHealth < 1) {
    if (sfx_Shatter) sfx_Shatter->PlayEvent(GetTransform());
    // The new health is already stored, so listeners find the spot no longer intact, while the goo
    // and colliders are still active.
    onBroken.Raise(*this);
    if (containedGoo) {
      VPParticleManager::PlayParticle(this, ParticleTypes::DataEaterWeakSpotBurst,
                                      containedGoo->GetPosition());
      containedGoo->GetSceneObject()->SetActive(false);
    }
    if (collisionRoot) collisionRoot->GetSceneObject()->SetActive(false);
    if (capRb) {
      // A kinematic body ignores forces, so this has to come before the burst.
      capRb->SetKinematic(false);
      capRb->AddExplosionForce(kCapBurstForce, GetTransform()->GetPosition(), kCapBurstRadius,
                               kCapBurstLift, ForceKind::VelocityChange);
    }
    CheckEnableForcefield();
  } else if (newHealth < oldHealth) {
    if (sfx_Crack) sfx_Crack->PlayEvent(GetTransform());
  }
}

}  // namespace vp
