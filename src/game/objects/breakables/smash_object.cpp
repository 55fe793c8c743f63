/*
 * Turns collisions into counted hits, and enough of them, or a queued one, into a shatter. Each
 * counted hit raises OnSmash, plays its sound and particle, moves on to the next damage stage and
 * flickers the renderers; a cooldown, if one is set, then runs down in EveryFrame. Breaks from
 * hits, from the vacuum and from a direct Break all meet in Shatter, which drops the object, frees
 * the pieces and calls GlitchDestroy on the base object. OnDoReset hides the pieces again and
 * clears the count.
 */
#include "game/objects/breakables/smash_object.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {
namespace {

constexpr float kFlickerSeconds = 0.25f;
constexpr int kFlickers = 4;
constexpr float kPieceRecoil = 0.5f;

// The random part grows with the square of the speed, the recoil only with the speed: at 10 m/s,
// up to 100 against 5.
void ScatterPiece(RigidBody& piece, Vec3 impactVelocity) {
  const float strength = impactVelocity.LengthSquared();
  piece.AddForce(Random::InUnitSphere() * strength - impactVelocity * kPieceRecoil);
  piece.AddTorque(Random::InUnitSphere() * strength);
}

}  // namespace

VP_DESCRIBE(SmashObject, VPObjectBehavior) {
  VP_FIELDS(breakOnVacuum, canBreak, _HitFlickerRenderers, DamageObjects, OnObjBrokenOvelEvent,
            hitParticle, hitResponse, hitsUntilShatter, smashPieces, hitAudio, playHitAudioOnSelf,
            smashVelocityMin, _requireBreakByGloveTool, timeBetweenSmashes, DamageColor);
  VP_OPERATIONS(QueueForShatter, CanBreakNow, Initialize, ResetDamageObjects);
  VP_OPERATION_AS("Break", [](SmashObject& self) { self.Break(); });
  VP_READOUT("IsBroken", self.broke);
  VP_READOUT("timesHit", self.timesHit);
}

void SmashObject::Initialize() {
  if (hitResponse == SmashResponse::shatter) {
    for (Ref<VPObject> piece : smashPieces) piece->GetSceneObject()->SetActive(false);
  }
  if (!smashObjectMaterialGroup || !smashObjectMaterialGroup->IsValid()) {
    smashObjectMaterialGroup = QuarnTools::GetNewFlickerMatGroup("SmashObjectDamage", DamageColor);
  }
  timeBetweenSmashTimer = timeBetweenSmashes;
  ResetDamageObjects();
}

void SmashObject::ResetDamageObjects() { ShowDamageStage(0); }

void SmashObject::ShowDamageStage(size_t stage) {
  currentDamageObjectIndex = stage;
  // Past the last stage the display stays as it is, though the index has moved on: with three
  // objects, the first two hits show the second and third, and later hits leave the third up.
  if (stage >= DamageObjects.size()) return;
  for (size_t i = 0; i < DamageObjects.size(); ++i) DamageObjects[i]->SetActive(i == stage);
}

void SmashObject::EveryFrame() {
  if (canHit) return;
  timeBetweenSmashTimer -= Time::Delta();
  if (timeBetweenSmashTimer <= 0.0f) EndCooldown();
}

void SmashObject::EndCooldown() {
  canHit = true;
  timeBetweenSmashTimer = timeBetweenSmashes;
}

bool SmashObject::CountsAsHit(const Collision& collision) const {
  // The speed test compares squares and so needs no square root: with the default minimum of 10,
  // the squared speed must be over 100.
  return canBreak && canHit &&
         collision.relativeVelocity.LengthSquared() > smashVelocityMin * smashVelocityMin &&
         (!_requireBreakByGloveTool || FindMechPlugGun(collision.collider));
}

void SmashObject::WhenCollisionEntered(const Collision& collision) {
  if (!CountsAsHit(collision)) return;
  OnSmash.Raise(collision);
  ++timesHit;
  ShowHit(collision.GetContact(0));
  // Without a time between smashes canHit stays true, and each collision that passes the other
  // tests counts.
  if (timeBetweenSmashes > 0.0f) canHit = false;

  // This hit is already in timesHit, so a hitsUntilShatter of 0 or 1 shatters on the first one.
  if (!broke && hitResponse == SmashResponse::shatter && timesHit >= hitsUntilShatter) {
    Break(collision);
    return;
  }
  if (!broke && queuedForShatter) Break(collision);
  OnHit.Raise(collision);
}

void SmashObject::ShowHit(const ContactPoint& contact) {
  if (hitAudio && playHitAudioOnSelf) {
    hitAudio->PlayOnSelf();
  } else if (hitAudio) {
    hitAudio->PlayEvent(GetTransform());
  }
  // Read as degrees, the normal all but leaves the effect upright, which is how it was tuned.
  VPParticleManager::PlayParticle(this, hitParticle, contact.point, Quat::Euler(contact.normal));
  ShowDamageStage(currentDamageObjectIndex + 1);
  QuarnTools::FlickerRenderers(_HitFlickerRenderers, smashObjectMaterialGroup, kFlickerSeconds,
                               kFlickers, this);
}

void SmashObject::Break(const Collision& collision) { Shatter(collision.relativeVelocity); }

void SmashObject::Shatter(std::optional<Vec3> impactVelocity) {
  broke = true;
  baseObj->DropMe();
  for (Ref<VPObject> piece : smashPieces) {
    piece->GetSceneObject()->SetActive(true);
    piece->GetTransform()->SetParent(baseObj->GetTransform()->GetParent());
    // The vacuum and a Break without a collision give no velocity, and a piece may lack a body;
    // neither case gets a push.
    if (impactVelocity && piece->rb) ScatterPiece(*piece->rb, *impactVelocity);
  }
  baseObj->SetCurrentLife(0.0f);
  baseObj->GlitchDestroy();
  OnObjBroken.Raise(*this);
  OnObjBrokenOvelEvent.Raise();
}

void SmashObject::OnVacuumSuck(ShopVacTool& /*tool*/, float /*distToTool*/) {
  if (breakOnVacuum && !broke) Break();
}

void SmashObject::OnDoReset() {
  for (Ref<VPObject> piece : smashPieces) {
    piece->DoReset();
    piece->GetSceneObject()->SetActive(false);
  }
  ResetDamageObjects();
  broke = false;
  timesHit = 0;
  // Also cuts short a cooldown under way, so that the first hit after the reset can count.
  EndCooldown();
}

}  // namespace vp
