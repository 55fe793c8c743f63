/*
 * Wears a weak spot down punch by punch: a collision with the plug gun lowers the health, and
 * SetHealth turns the new value into a damage mesh, the bleeding and, below 1, the pop event.
 */
#include "game/enemies/bosses/dataeater/topiary/data_eater_weak_spot.h"

#include "engine/physics/collision.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

VP_DESCRIBE(DataEaterWeakSpot, VPObjectBehavior) {
  VP_FIELDS(damageMeshes, bleedParticles, maxHealth, onPopped);
  VP_OPERATIONS(SetHealth);
  VP_READOUT("remainingHealth", self.remainingHealth);
}

void DataEaterWeakSpot::Initialize(Ref<DataEaterBodySegment> owner) {
  SetHealth(maxHealth);
  ownerSegment = owner;
}

// Exactly one mesh matches a health from 0 to `maxHealth`, given a mesh for each stage: with 2,
// health 2 shows entry 0, 1 shows entry 1 and 0 shows entry 2.
void DataEaterWeakSpot::SetHealth(int newHealth) {
  remainingHealth = newHealth;
  for (int i = 0; i < static_cast<int>(damageMeshes.size()); ++i) {
    damageMeshes[i]->GetSceneObject()->SetActive(i == maxHealth - newHealth);
  }
  if (remainingHealth < 1) {
    // Listeners already read the new health here, but the bleeding has not been switched yet.
    onPopped.Raise(*this);
    VPParticleManager::PlayParticle(this, ParticleTypes::DataEaterWeakSpotBurst,
                                    GetTransform()->GetPosition());
  }
  const Ref<SceneObject> bleed = bleedParticles->GetSceneObject();
  const bool shouldBleed = remainingHealth == 0;
  if (bleed->IsActiveSelf() != shouldBleed) bleed->SetActive(shouldBleed);
}

void DataEaterWeakSpot::WhenCollisionEntered(const Collision& collision) {
  // A popped spot ignores further punches, so they cannot raise onPopped a second time.
  if (remainingHealth < 1) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->ColliderToTool<PlugGun>(collision.collider)) SetHealth(remainingHealth - 1);
}

}  // namespace vp
