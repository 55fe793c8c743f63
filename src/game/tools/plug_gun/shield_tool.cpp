/*
 * Runs a shield on two flags: shieldOpenTarget says which way the scale is heading, and broken
 * keeps Activate from opening it. Tick does the timed work, first regeneration and then the fold,
 * so neither advances unless the owner calls it. Collisions come in separately and may end in
 * TakeHit, which lowers currentHealth and calls Break when none is left. Closing stamps
 * timeClosed, from which Tick counts the wait before health returns; the last point regained
 * clears broken, as does DoReset.
 */
#include "game/tools/plug_gun/shield_tool.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/math/math_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/shield_break.h"

namespace vp {

VP_DESCRIBE(ShieldTool, Component) {
  VP_FIELDS(root, scaleAnimRoot, bounceAnimRoot, shieldBreakShards, timeUntilRegenerate,
            regenerationRate, iTime, healthBar, greenColor, greyColor, meshToSwap, damageMeshes,
            myGun, shieldFailSFXIncrement);
  VP_FIELDS(reflectSFX, breakSFX, failShieldOpenSFX, shieldOpenSFX, shieldCloseSFX, chargeLoop,
            chargeComplete, chargeStart);
  VP_OPERATIONS(Activate, Deactivate, TakeHit);
  VP_READOUT("health", self.GetCurrentHealth());
}

namespace {

constexpr float kFoldRate = 16.0f;  // per second
constexpr float kFoldedScale = 0.02f;
constexpr float kShoveSpeed = 4.0f;
constexpr float kLarvaDamage = 50.0f;
constexpr float kBoltDamage = 6.0f;
constexpr float kOpenHaptics = 0.6f;
constexpr float kRestoredHaptics = 0.5f;
constexpr float kBreakRumbleTime = 0.5f;  // seconds
constexpr float kReflectBounceTime = 0.45f;
constexpr float kBounceCycles = 2.0f;

}  // namespace

void ShieldTool::WhenWoken() {
  VPSceneManager::OnAnySceneReset.Add(*this, &ShieldTool::DoReset);
  VPSceneManager::OnAnySceneDeactivate.Add(*this, &ShieldTool::DoReset);
}

void ShieldTool::WhenStarted() {
  currentHealth = maxHealth;
  // Forced, because shieldOpenTarget starts out false and Deactivate would otherwise return before
  // hiding the shield.
  Deactivate(true, true, false);
}

void ShieldTool::WhenDestroyed() { myGun = nullptr; }

void ShieldTool::DoReset() {
  regenerating = false;
  regenerationTimer = 0.0f;
  currentHealth = maxHealth;
  broken = false;
  healthBar->SetColor(greenColor);
  healthBar->SetFillAmount(1.0f);
}

// The object stays on during the fold, so hits still land and regeneration waits until Fold has
// switched it off.
bool ShieldTool::IsActive() const { return scaleAnimRoot->GetSceneObject()->IsActiveSelf(); }
float ShieldTool::GetTimeSinceLastHit() const { return Time::Now() - timeLastHit; }
float ShieldTool::GetTimeSinceActive() const { return Time::Now() - timeClosed; }
void ShieldTool::EnableColliders(bool s) { myGun->EnableColliders(s); }
void ShieldTool::EnableHealthUI() { healthBar->GetSceneObject()->SetActive(true); }
void ShieldTool::DisableHealthUI() { healthBar->GetSceneObject()->SetActive(false); }

void ShieldTool::PlayAtRoot(Ref<VPAudioEvent> sound) const {
  if (sound) sound->PlayEvent(root->GetTransform());
}

void ShieldTool::TryStartChargeSFX() {
  if (chargeLoop->IsPlaying()) return;
  PlayAtRoot(chargeStart);
  PlayAtRoot(chargeLoop);
}

void ShieldTool::StopChargeSFX() {
  if (chargeLoop->IsPlaying()) chargeLoop->Stop();
}

void ShieldTool::FinishChargeSFX() {
  StopChargeSFX();
  PlayAtRoot(chargeComplete);
}

void ShieldTool::Activate() {
  if (shieldOpenTarget) return;
  if (broken) {
    // Thins out the refusal sound when calls come quickly: with 0.15 s, a call 0.10 s after the
    // last sound is silent and one after 0.20 s is heard.
    if (Time::Now() - timeLastPlayedShieldFailSFX <= shieldFailSFXIncrement) return;
    timeLastPlayedShieldFailSFX = Time::Now();
    PlayAtRoot(failShieldOpenSFX);
    return;
  }
  EnableColliders(false);
  StopChargeSFX();
  scaleAnimRoot->GetSceneObject()->SetActive(true);
  shieldOpenTarget = true;
  PlayAtRoot(shieldOpenSFX);
  myGun->TriggerHaptics(kOpenHaptics);
  RefreshDamageMesh();
}

// Without `immediate` this only flips the target, and later Ticks shrink and hide the shield.
// timeClosed is set here, not when the fold ends, so the fold counts towards the wait before
// regeneration.
void ShieldTool::Deactivate(bool immediate, bool force, bool useSoundFX) {
  if (!shieldOpenTarget && !force) return;
  EnableColliders(true);
  timeClosed = Time::Now();
  shieldOpenTarget = false;
  if (useSoundFX) PlayAtRoot(shieldCloseSFX);
  if (!immediate) return;
  scaleAnimRoot->SetLocalScale(Vec3::Zero());
  scaleAnimRoot->GetSceneObject()->SetActive(false);
}

void ShieldTool::Tick() {
  regenerating =
      GetTimeSinceActive() > timeUntilRegenerate && !IsActive() && currentHealth < maxHealth;
  if (regenerating) {
    Regenerate();
  } else {
    StopChargeSFX();
    regenerationTimer = 0.0f;
  }
  healthBar->SetFillAmount(currentHealth / maxHealth);
  Fold();
}

// Gives back one whole point each time the timer reaches regenerationRate, which both divides the
// step and sets the threshold: at 2, the timer gains 0.5 a second and needs 4 seconds. A long
// frame still yields one point at most, since the timer restarts from zero.
void ShieldTool::Regenerate() {
  TryStartChargeSFX();
  regenerationTimer += Time::Delta() / regenerationRate;
  if (regenerationTimer < regenerationRate) return;
  regenerationTimer = 0.0f;
  currentHealth = Math::Min(currentHealth + 1.0f, maxHealth);
  if (currentHealth < maxHealth) return;
  FinishChargeSFX();
  broken = false;
  healthBar->SetColor(greenColor);
  myGun->TriggerHaptics(kRestoredHaptics);
}

void ShieldTool::Fold() {
  const Vec3 scale = Lerp(scaleAnimRoot->GetLocalScale(),
                          shieldOpenTarget ? Vec3::One() : Vec3::Zero(), Time::Delta() * kFoldRate);
  scaleAnimRoot->SetLocalScale(scale);
  // The scale only creeps towards zero, by a share of what is left, so a cutoff has to end the
  // fold.
  if (!shieldOpenTarget && scale.x < kFoldedScale)
    scaleAnimRoot->GetSceneObject()->SetActive(false);
}

void ShieldTool::TakeHit(float damage, Vec3 point) {
  currentHealth = Math::Clamp(currentHealth - damage, 0.0f, maxHealth);
  timeLastHit = Time::Now();
  myGun->TriggerHaptics(MathHelpers::LinMapClamped(5.0f, 50.0f, 0.2f, 1.0f, damage));
  if (currentHealth <= 0.0f) Break(point);
  healthBar->SetFillAmount(currentHealth / maxHealth);
  regenerationTimer = 0.0f;
  regenerating = false;
  RefreshDamageMesh();
}

void ShieldTool::Break(Vec3 point) {
  broken = true;
  breakSFX->PlayOnSelf();
  shieldBreakShards->Break(point);
  ZoExtensions::zoTween(
      *this, [this](float) { myGun->DoHaptics(Math::Clamp(Random::Value(), 0.3f, 1.0f)); },
      kBreakRumbleTime);
  healthBar->SetColor(greyColor);
  Deactivate(true, false, false);
}

// Walks from the most damaged mesh down to the first whose threshold the health has reached. Four
// meshes make steps of 25: at 60 health, index 3 (25 or less) and index 2 (50 or less) are passed
// over and index 1 (75 or less) is shown. Index 0 has maxHealth as its threshold, so it fits when
// no other does.
void ShieldTool::RefreshDamageMesh() {
  const float healthPerMesh = maxHealth / static_cast<float>(damageMeshes.size());
  for (size_t i = damageMeshes.size(); i-- > 0;) {
    if (currentHealth > maxHealth - healthPerMesh * static_cast<float>(i)) continue;
    meshToSwap->SetMesh(damageMeshes[i]);
    return;
  }
}

// Larvae ignore iTime, so two hits of 50 break a full shield. Bolts count only once iTime has
// passed since the last hit of either kind, as TakeHit stamps timeLastHit for both.
void ShieldTool::WhenCollisionEntered(const Collision& collision) {
  if (!IsActive() || !collision.body) return;
  if (isLaunching) {
    const Ref<VPObject> object = VPObject::TryGetObjectByCollider(collision.collider);
    if (!object || !object->rb) return;
    object->rb->AddForce(root->GetTransform()->GetForward() * kShoveSpeed,
                         ForceKind::VelocityChange);
  } else if (collision.body->FindComponent<LarvaeBody>()) {
    TakeHit(kLarvaDamage, collision.GetContact(0).point);
  } else if (collision.body->FindComponent<RicochetProjectileLaser>() &&
             GetTimeSinceLastHit() > iTime) {
    TakeHit(kBoltDamage, collision.GetContact(0).point);
  }
}

void ShieldTool::ReflectFX(Vec3 reflectionPoint, bool /*punchReflection*/) {
  VPParticleManager::PlayParticle(this, ParticleTypes::ShieldRings, reflectionPoint);
  PlayAtRoot(reflectSFX);
  myGun->TriggerHaptics(Random::Range(0.4f, 0.8f));
  OnShieldHitBounce(kReflectBounceTime);
  if (Duzu9000::i) Duzu9000::i->ResetRegenTimer();
}

void ShieldTool::OnShieldHitBounce(float duration) {
  // An earlier bounce has to stop first, or two tweens would write the same scale.
  bounceShieldRoutine.StopIfActive();
  const auto squash = [this](float t) {
    // Two full cosine cycles, so the depth starts and ends at 1 and passes through -1 twice, which
    // mirrors the shield along its z axis.
    const float depth =
        Math::Cos(Easing::easeOutQuad(0.0f, 1.0f, t) * kBounceCycles * Math::kTwoPi);
    // Rumbles only near the ends of the swing: a depth of 0.75 or -0.75 gives a strength of 0.5.
    if (Math::Abs(depth) > 0.5f) myGun->TriggerHaptics((Math::Abs(depth) - 0.5f) * 2.0f);
    bounceAnimRoot->SetLocalScale({1.0f, 1.0f, depth});
  };
  bounceShieldRoutine = ZoExtensions::zoTween(*this, squash, duration);
}

}  // namespace vp
