// How a hover drone is hurt, grabbed, electrified, weighed down, killed and reset.

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/components/debris/global_debris_pool.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_locomotion.h"
#include "game/enemies/robots/robot_shocks.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {

namespace {

using RobotShocks::kChargedPunchDamage;
using RobotShocks::kGlovePunchDamage;
using RobotShocks::kPunchShockTime;
using RobotShocks::kShockCooldownExtra;
using RobotShocks::kThrowShockTime;
using RobotShocks::kToolShockDamage;

constexpr float kBackupHealth = 3.0f;
constexpr float kBackupThrottle = 0.5f;  // seconds among all drones
constexpr float kWeakSpotMultiplier = 1.5f;
constexpr float kRamDeathDelay = 0.75f;  // seconds
// The ram impulse scales with the mech's velocity: boosting at 10 m/s gives 50.
constexpr float kRamImpulsePerMechSpeed = 5.0f;
// Punch damage.
constexpr float kPlainPunchDamage = 1.0f;
// Smashing a held drone, by relative speed in m/s.
constexpr float kHardSmashSpeed = 4.0f;
constexpr float kSoftSmashSpeed = 2.0f;
constexpr float kHardSmashDamage = 2.0f;
constexpr float kSoftSmashDamage = 1.0f;
constexpr float kShieldBoltMultiplier = 3.0f;
// Thrown objects.
constexpr float kThrownRecentSeconds = 10.0f;
constexpr float kHeldDroneRecentSeconds = 5.0f;
constexpr float kMaxThrowFactor = 2.1f;
constexpr float kMinThrowSqrSpeed = 4.0f;

constexpr float kGrabShotInterval = 0.2f;  // seconds
constexpr float kElectrifyChance = 0.5f;
constexpr int kElectrifyAnnoyance = 3;
constexpr float kShellGrowRate = 5.0f;
// Each frame closes only a share of the gap that is left, so the scale creeps toward one ever more
// slowly; Electrify() counts this as fully grown.
constexpr float kShellFullScale = 0.998f;

constexpr float kDeathRagdoll = 1.5f;  // seconds
constexpr float kFlickerTime = 0.5f;
constexpr int kFlickerCount = 4;

// Looks only at the last hand in the list. Callers must handle null, which is what they get when
// no player hand holds the object.
Ref<ClawManipulator> LastHoldingClaw(const VPObject& object) {
  if (object.grabbingPlayerHands.empty()) return nullptr;
  return object.grabbingPlayerHands.back().As<ClawManipulator>();
}

float PauseFriendlyNow() { return VPTimeInfo::Now(); }

VPEnemySoundEventPool& Sounds() { return *VPGlobals::I->audioManager->enemySoundPool; }

}  // namespace

// Plain hit: no explosion, death at once if it kills, and the invulnerability window applies.
void HoverDroneBrain::TakeDamage(float damage, Ref<Transform> perpetrator) {
  TakeDamage(damage, /*explode=*/false, /*deathOffset=*/0.0f, perpetrator, /*force=*/false);
}

// Every hit ends up here: it adjusts the state, subtracts the health, updates the visible damage,
// then either kills or flickers. `force` skips the invulnerability window but not the Dead check,
// so a drone waiting out a delayed death takes no more hits.
void HoverDroneBrain::TakeDamage(float damage, bool explode, float deathOffset,
                                 Ref<Transform> perpetrator, bool force) {
  if (currentState == HoverDroneState::Dead) return;
  const float now = PauseFriendlyNow();
  if (now - timeLastHit < invulnurableTime && !force) return;

  // Only a hit credited to the player's target makes a calm drone aggressive at once. Any other
  // source, null included, merely sends it searching.
  if (currentState == HoverDroneState::Idle ||
      currentState == HoverDroneState::SearchingForPlayer) {
    if (perpetrator && perpetrator == VPPlayerGlobals::I->GetPlayerTarget()) {
      Aggro();
    } else {
      SetState(HoverDroneState::SearchingForPlayer);
    }
  } else if (currentState == HoverDroneState::ChargingAttack) {
    // A hit interrupts the charge, so its effect and sound have to be ended here before the drone
    // moves on.
    chargeFX->Stop();
    chargeFX->GetSceneObject()->SetActive(false);
    StopChargeSound();
    SetState(HoverDroneState::MovingToAttackPosition);
  }

  timeLastHit = now;
  const float healthBefore = currentHealth;
  currentHealth -= damage;
  // Fires only on the hit that crosses the threshold: 3.5 to 2.5 calls for backup, while a
  // following 2.5 to 1.5 does not, because the health before it was already under 3.
  if (healthBefore >= kBackupHealth && currentHealth < kBackupHealth &&
      now - lastCallForBackupTime > kBackupThrottle) {
    lastCallForBackupTime = now;
    CallForBackup();
  }
  SetDamageVFX();
  Sounds().TryPlaySfx(EnemySoundType::HoverDroneDamage, GetTransform());

  // Death returns before a new flicker is started.
  if (currentHealth <= 0.0f) {
    Die(explode, deathOffset);
    return;
  }
  // A running flicker is stopped first, so quick hits restart the effect instead of stacking
  // several on the same renderers.
  flickerRoutine.StopIfActive();
  flickerRoutine = GlobalCoroutineContainer::AddThread(C_Flicker(), this);
}

Routine HoverDroneBrain::C_Flicker() {
  co_yield QuarnTools::FlickerRenderers(hitRenderers, droneDamageGroup, kFlickerTime, kFlickerCount,
                                        this);
  flickerRoutine = {};
}

void HoverDroneBrain::StopChargeSound() {
  if (!chargeSFXAudioEmitter) return;
  // The emitter comes from a shared pool and may have moved on to another sound. It is stopped
  // only if the last event it played is the charge; the reference is dropped either way.
  if (chargeSFXAudioEmitter->lastPlayedEvent ==
      Sounds().GetEventFromEnum(EnemySoundType::HoverDroneCharge)) {
    chargeSFXAudioEmitter->Stop();
  }
  chargeSFXAudioEmitter = nullptr;
}

// Climbs to the topmost group before alerting, so the call goes out from the root and not just
// from the drone's own group. A drone without a group calls nobody.
void HoverDroneBrain::CallForBackup() {
  if (!ownerGroup) return;
  Ref<BaseEnemyGroup> top = ownerGroup;
  while (top->parentGroup) top = top->parentGroup;
  top->AggroAll();
}

// Picks one stage from the health left, testing the worst first so that a big hit can skip stages:
// from 4.5 to 0.5 goes straight from Zero to Four. The comparisons with `before` let the stage
// only rise, so each part comes off once; ResetDamageVFX() is what brings it back to Zero.
void HoverDroneBrain::SetDamageVFX() {
  VPParticleManager::PlayParticle(this, ParticleTypes::DroneHit, GetTransform()->GetPosition());
  const DamageState before = currentDamageState;
  if (currentHealth <= 1.0f && before < DamageState::Four) {
    SetDamageMeshes(damageTwoMeshes);
    ThrowOffPart(l_cap);
    sparkPFX->Play();
    // At stage Three `b_vap` is already gone. Coming from an earlier stage it is hidden here, and
    // about half the time it is thrown off as debris too.
    if (before <= DamageState::Two) {
      b_vap->GetSceneObject()->SetActive(false);
      if (Random::Value() < 0.5f) ThrowOffPart(b_vap);
    }
    currentDamageState = DamageState::Four;
  } else if (currentHealth <= 2.0f && before < DamageState::Three) {
    SetDamageMeshes(damageTwoMeshes);
    ThrowOffPart(b_vap);
    sparkPFX->Play();
    currentDamageState = DamageState::Three;
  } else if (currentHealth <= 3.0f && before < DamageState::Two) {
    SetDamageMeshes(damageTwoMeshes);
    currentDamageState = DamageState::Two;
  } else if (currentHealth <= 4.0f && before == DamageState::Zero) {
    SetDamageMeshes(damageOneMeshes);
    currentDamageState = DamageState::One;
  }
}

// Stops at the shorter of the two lists and skips empty filters, so a short mesh list leaves the
// remaining filters as they were.
void HoverDroneBrain::SetDamageMeshes(const std::vector<Ref<Mesh>>& meshes) {
  for (size_t i = 0; i < damageMeshFilters.size() && i < meshes.size(); ++i) {
    if (damageMeshFilters[i]) damageMeshFilters[i]->SetMesh(meshes[i]);
  }
}

// The part itself is only hidden, which lets ResetDamageVFX() show it again; what flies off is a
// piece from the debris pool. Without a pool the part just disappears.
void HoverDroneBrain::ThrowOffPart(Ref<Renderer> part) {
  part->GetSceneObject()->SetActive(false);
  const Ref<GlobalDebrisPool> debris = GlobalDebrisPool::Find();
  if (!debris) return;
  const Ref<Transform> t = part->GetTransform();
  debris->TrySpawnDebrisAt(GlobalDebrisPool::DebrisType::DroneShard, t->GetPosition(),
                           t->GetRotation(), /*useGravity=*/true, /*sleep=*/false,
                           Random::UnitVector() * Random::Range(0.1f, 0.5f));
}

// Does not bring back the hat, which DoReset() shows separately.
void HoverDroneBrain::ResetDamageVFX() {
  SetDamageMeshes(startMeshes);
  l_cap->GetSceneObject()->SetActive(true);
  b_vap->GetSceneObject()->SetActive(true);
  currentDamageState = DamageState::Zero;
}

void HoverDroneBrain::DetachHat() {
  // The hat's active flag doubles as the record of whether it is still worn: HandleContact() reads
  // it, so a hat comes off once until DoReset() shows it again.
  securityHatT->GetSceneObject()->SetActive(false);
  if (const Ref<GlobalDebrisPool> debris = GlobalDebrisPool::Find()) {
    debris->TrySpawnDebrisAt(GlobalDebrisPool::DebrisType::DroneHat, securityHatT->GetPosition(),
                             securityHatT->GetRotation(), true, false,
                             Random::UnitVector() * Random::Range(1.0f, 3.0f));
  }
  sparkPFX->Play();
  ToggleSiren(false);
}

void HoverDroneBrain::WhenCollisionEntered(const Collision& collision) { HandleContact(collision); }

// Sorts one touch into the first case that fits: ram, punch, smash while held, laser bolt, thrown
// object. The order matters, since most cases return, and a held drone hit too softly for a smash
// falls through to the last two.
void HoverDroneBrain::HandleContact(const Collision& collision) {
  // Each of the drone's colliders that the other one touches in a step has its report: they are
  // one touch, which any of them may bring first.
  if (collision.collider == lastContactCollider && Time::NowPrecise() == lastContactTime) return;
  lastContactCollider = collision.collider;
  lastContactTime = Time::NowPrecise();
  // A touch on the weak spot multiplies punch, bolt and throw damage by 1.5; ram and smash damage
  // ignore it.
  const bool weakSpot = weaknessCollider && collision.IsTouching(*weaknessCollider);
  const float m = weakSpot ? kWeakSpotMultiplier : 1.0f;
  const bool hatHit = hatCollider && collision.IsTouching(*hatCollider) &&
                      securityHatT->GetSceneObject()->IsActiveSelf();
  // Left to each case to call, because some contacts, such as a plain punch on an electrified
  // drone, must leave the hat on.
  const auto knockHatOff = [&] {
    if (hatHit) DetachHat();
  };
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<Transform> eye = mech->eyeCenter;

  // Rammed by the boosting mech.
  if (std::ranges::count(mech->mechColliders, collision.collider) > 0 &&
      mech->locomotion->IsBoosting()) {
    // Damage equal to the full health kills from any health level, unless the invulnerability
    // window blocks it. The death delay keeps the object active for 0.75 seconds, so the impulse
    // below can visibly fling the body before it explodes.
    TakeDamage(totalHealth, /*explode=*/true, kRamDeathDelay, eye, /*force=*/false);
    objectBase->rb->AddForce(mech->locomotion->GetVelocity() * kRamImpulsePerMechSpeed,
                             ForceKind::Impulse);
    return;
  }

  // Punched.
  if (const Ref<PlugGun> gun = mech->ColliderToTool<PlugGun>(collision.collider)) {
    const bool hasGlove = gun->IsElectroPulseEnabled();
    const bool chargedPunch = hasGlove && gun->IsElectroPulseCharged();
    ++personalSpaceAnnoyanceLevel;
    // An electrified drone turns any uncharged punch back on the glove and takes no damage. A
    // charged punch gets through, and its `force` flag below also beats the invulnerability
    // window.
    if (!chargedPunch && _isElectrified) {
      if (gun->CanBeShocked()) {
        const Vec3 point = RobotShocks::GetPunchShockPoint(collision);
        StartShock(kPunchShockTime, point);
        RobotShocks::CatchShockedGlove(*gun, *GetSceneObject(), point);
      }
      return;
    }
    knockHatOff();
    const float k = chargedPunch ? kChargedPunchDamage
                    : hasGlove   ? kGlovePunchDamage
                                 : kPlainPunchDamage;
    // A bare punch on the weak spot does 1.5 * 1 = 1.5.
    TakeDamage(m * k, false, 0.0f, eye, /*force=*/chargedPunch);
    return;
  }

  // Smashed while held.
  if (objectBase->isGrabbed) {
    Sounds().TryPlaySfx(EnemySoundType::HoverDroneGroundHit, GetTransform());
    const float speed = collision.relativeVelocity.Length();
    // At 3 m/s the smash does 1 damage, at 5 m/s it does 2, and at 2 m/s or less this case is
    // passed over.
    if (speed > kSoftSmashSpeed) {
      knockHatOff();
      TakeDamage(speed > kHardSmashSpeed ? kHardSmashDamage : kSoftSmashDamage, true, 0.0f, eye,
                 false);
      objectBase->DropMe();
      return;
    }
  }

  // Both cases below search the other collider's body, so a contact without one ends here, as does
  // a headset bolt.
  if (!collision.body || collision.body->FindComponent<HeadsetLazerBullet>()) return;

  // A laser bolt.
  if (const Ref<RicochetProjectileLaser> bolt =
          collision.body->FindComponent<RicochetProjectileLaser>()) {
    knockHatOff();
    // A bolt that has ricocheted is credited to the player's eye instead of its shooter and does
    // triple damage: 3 * 1.5 = 4.5 on the weak spot. The source only decides whether a death
    // explodes; the perpetrator is passed as null, so a calm drone goes searching.
    const bool shieldReflected = bolt->DidRicochet();
    const Ref<Transform> source = shieldReflected ? eye : bolt->Shooter;
    TakeDamage(shieldReflected ? kShieldBoltMultiplier * m : m,
               /*explode=*/static_cast<bool>(source), 0.0f, nullptr, false);
    return;
  }

  // A thrown object.
  const Ref<VPObject> thrown = collision.body->FindComponent<VPObject>();
  if (!thrown) return;
  const bool playerHolds = thrown->IsGrabbedByPlayer();
  // An object counts only if the player had a hand in the contact: holding it, having lately held
  // or regurgitated it, or having lately held the drone itself, which covers a drone thrown at an
  // object.
  const bool counts = playerHolds || thrown->WasRecentlyGrabbed(kThrownRecentSeconds) ||
                      thrown->WasRecentlyRegurgitated(kThrownRecentSeconds) ||
                      objectBase->WasRecentlyGrabbed(kHeldDroneRecentSeconds);
  if (!counts) return;
  const float s = collision.relativeVelocity.LengthSquared();
  // Damage grows with mass times squared speed and is capped at 2.1. A mass of 2 at 5 m/s gives 25
  // * 2 / 100 = 0.5, so 1.05 damage; a mass of 10 at 10 m/s reaches the cap.
  const float factor = Math::Min(
      Math::Lerp(0.0f, kMaxThrowFactor, s * collision.body->GetMass() / 100.0f), kMaxThrowFactor);
  // Hitting an electrified drone with a held object shocks the claw and knocks the object loose,
  // but there is no return: the blow still does its damage below.
  if (playerHolds && _isElectrified) {
    if (const Ref<ClawManipulator> claw = LastHoldingClaw(*thrown)) {
      StartShock(kThrowShockTime, claw->GetTransform()->GetPosition());
      claw->TryShockTool(kThrowShockTime, kToolShockDamage);
      thrown->DropMe();
    }
  }
  ++personalSpaceAnnoyanceLevel;
  // `playerHolds` was read before the drop above, so a held object counts at any speed. A loose
  // one must exceed 2 m/s, the root of 4, yet a slower one has already raised the annoyance.
  if (!playerHolds && s <= kMinThrowSqrSpeed) return;
  knockHatOff();
  TakeDamage(m * factor, /*explode=*/true, 0.0f, nullptr, false);
}

// An electrified drone shocks the claw and keeps its state. Otherwise two punches and then this
// grab bring the annoyance to 3, enough for an even chance to start charging a shock if
// CanChargeShock() allows it; failing that, it is simply held.
void HoverDroneBrain::OnBecomeGrabbed() {
  if (currentState == HoverDroneState::Dead) return;
  ++personalSpaceAnnoyanceLevel;
  if (_isElectrified) {
    ShockClawIfHolding(kPunchShockTime);
  } else if (CanChargeShock() && personalSpaceAnnoyanceLevel >= kElectrifyAnnoyance &&
             Random::Value() > kElectrifyChance) {
    SetState(HoverDroneState::Electrify);
  } else {
    SetState(HoverDroneState::Grabbed);
  }
  Sounds().TryPlaySfx(EnemySoundType::HoverDroneGrabbed, GetTransform());
}

// With no claw holding the drone no shock starts, so the charge is kept for a later touch.
void HoverDroneBrain::ShockClawIfHolding(float duration) {
  const Ref<ClawManipulator> claw = LastHoldingClaw(*objectBase);
  if (!claw) return;
  StartShock(duration, claw->GetTransform()->GetPosition());
  claw->TryShockTool(duration, kToolShockDamage);
}

// Runs until the player lets go or `grabLength` is used up, firing about every 0.2 seconds
// meanwhile. The check after the loop tells the two endings apart: a released drone moves to
// attack, while one that outlasted the grip breaks free and aims.
Routine HoverDroneBrain::Grabbed() {
  while (grabbedTimer < grabLength && objectBase->isGrabbed) {
    grabbedTimer += Time::Delta();
    grabAttackTimer += Time::Delta();
    if (grabAttackTimer >= kGrabShotInterval) {
      grabAttackTimer = 0.0f;
      cannon->ResetSpread(1);
      cannon->Fire(this);
    }
    co_yield Wait::NextFrame();
  }
  if (!objectBase->isGrabbed) {
    SetState(HoverDroneState::MovingToAttackPosition);
    co_return;
  }
  VPParticleManager::PlayParticle(
      this, ParticleTypes::BoxingGloveHit,
      VPPlayerGlobals::Mech->clawManipulatorTool->GetTransform()->GetPosition());
  objectBase->DropMe();
  SetState(HoverDroneState::Aiming);
}

// Grows the shell around the drone and only then sets `_isElectrified`, so punches during the
// growth still hurt it.
Routine HoverDroneBrain::Electrify() {
  const auto facePlayer = [this] {
    shockChargePFX->GetTransform()->LookAt(VPPlayerGlobals::I->GetPlayerTarget()->GetPosition());
  };
  shockChargePFX->GetSceneObject()->SetActive(true);
  facePlayer();
  const Ref<Transform> shell = shockBackGO->GetTransform();
  shell->SetLocalScale(Vec3::Zero());
  shockBackGO->SetActive(true);
  while (shell->GetLocalScale().x < kShellFullScale) {
    // At a steady 60 frames per second each frame closes 5 / 60, a twelfth, of the gap, which
    // takes about 72 frames or 1.2 seconds.
    shell->SetLocalScale(Lerp(shell->GetLocalScale(), Vec3::One(), kShellGrowRate * Time::Delta()));
    facePlayer();
    co_yield Wait::NextFrame();
  }
  _isElectrified = true;
  shockChargePFX->GetSceneObject()->SetActive(false);
  shell->SetLocalScale(Vec3::One());
  VPParticleManager::PlayParticle(this, ParticleTypes::ShockSphereLightning, GetTransform());
  Aggro();
  // A player already holding the drone when the charge completes is shocked at once, as no new
  // grab will trigger it.
  if (objectBase->isGrabbed) ShockClawIfHolding(kPunchShockTime);
  SetState(HoverDroneState::MovingToAttackPosition);
}

// The drone stays electrified for `duration`, so more touches in that time can shock again. The
// cooldown is counted from the end of the shock, not from its start.
void HoverDroneBrain::StartShock(float duration, Vec3 /*point*/) {
  EmoteBounce(Emotes::Electric);
  // A later shock leaves an earlier pending end alone; a reset ends the shock anyway.
  ZoExtensions::delayedFunction(this, [this] { DisableElectricShockFX(); }, duration);
  shockCoolDownUntil = PauseFriendlyNow() + duration + kShockCooldownExtra;
}

// Also clears the flag that makes touches shock, so this ends the electrified behaviour and not
// just its visuals.
void HoverDroneBrain::DisableElectricShockFX() {
  shockBackGO->SetActive(false);
  shockChargePFX->GetSceneObject()->SetActive(false);
  _isElectrified = false;
}

void HoverDroneBrain::attachDogGlob(Ref<PuppetProjectile> glob) {
  VPEnemy::attachDogGlob(glob);
  // Each glob costs a quarter of the working force: one leaves 0.752, two 0.502, three 0.252,
  // which is low enough for gravity to take over, and four or more 0.002, never quite zero. The
  // count is read after the base call.
  locomotion->SetWorkingForceLerp(Math::Clamp01(
      Math::Clamp01(1.0f - 0.25f * static_cast<float>(attachedGlobs.size())) + 0.002f));
}

void HoverDroneBrain::removeDogGlob(Ref<PuppetProjectile> glob) {
  VPEnemy::removeDogGlob(glob);
  locomotion->SetWorkingForceLerp(Math::Clamp01(
      Math::Clamp01(1.0f - 0.25f * static_cast<float>(attachedGlobs.size())) + 0.002f));
}

// Only a calm drone reacts; in any other state the goo changes nothing here.
void HoverDroneBrain::DogGooed() {
  if (currentState != HoverDroneState::Idle &&
      currentState != HoverDroneState::SearchingForPlayer) {
    return;
  }
  EmoteBounce(Emotes::Surprise);
  Sounds().TryPlaySfx(EnemySoundType::HoverDroneAlert, GetTransform());
  SetState(HoverDroneState::SearchingForPlayer);
}

// Goes straight to Die(), past both the health and the invulnerability window.
void HoverDroneBrain::Kill() { Die(/*explode=*/false, /*deathOffset=*/0.0f); }

void HoverDroneBrain::Die(bool explode, float deathOffset) {
  // Dead is set before anything else, so that TakeDamage() and OnBecomeGrabbed() ignore whatever
  // the following steps or later contacts bring.
  SetState(HoverDroneState::Dead);
  if (objectBase->isGrabbed) objectBase->DropMe();
  objectBase->ungrabbable = true;
  SetRagdoll(kDeathRagdoll);
  StopChargeSound();
  // Without a delay everything happens within this call, and OnDefeated is raised once the object
  // is inactive. With one, the limp body stays in the scene and DieOnDelay() does the same work
  // later.
  if (deathOffset < Math::kEpsilon) {
    PlayDeathEffects(explode);
    SpawnDeathGoo(/*checkBody=*/true);
    GetSceneObject()->SetActive(false);
    OnDefeated().Raise(*this);
  } else {
    GlobalCoroutineContainer::AddThread(DieOnDelay(deathOffset, explode), this);
  }
  // Told at once in both cases, so after a ram the manager hears of the death about 0.75 seconds
  // before OnDefeated is raised.
  if (const Ref<DroneManager> manager = DroneManager::I()) manager->NotifyDroneKilled(*this);
}

Routine HoverDroneBrain::DieOnDelay(float delay, bool explode) {
  for (float t = 0.0f; t < delay; t += Time::Delta()) co_yield Wait::NextFrame();
  // The position is read now, so the effects appear where the body has travelled to during the
  // delay.
  PlayDeathEffects(explode);
  GetSceneObject()->SetActive(false);
  SpawnDeathGoo(/*checkBody=*/false);
  OnDefeated().Raise(*this);
}

void HoverDroneBrain::PlayDeathEffects(bool explode) {
  const Vec3 position = GetTransform()->GetPosition();
  if (explode) {
    // Played at a fixed world position, since the drone's own object is switched off right after.
    Sounds().TryPlaySfx(EnemySoundType::HoverDroneExplosion, position, VPSpaces::World);
    VPParticleManager::PlayParticle(this, ParticleTypes::DroneExplosion, position);
    // Stays on until DoReset() hides it.
    eks->GetSceneObject()->SetActive(true);
  } else {
    VPParticleManager::PlayParticle(this, ParticleTypes::DroneDeath, position);
  }
  Sounds().TryPlaySfx(EnemySoundType::HoverDroneDeath, position, VPSpaces::World);
}

void HoverDroneBrain::SpawnDeathGoo(bool checkBody) {
  // With `checkBody`, a drone lacking its object or rigid body leaves no goo, as the goo takes
  // over the body's velocity.
  if (checkBody && (!objectBase || !objectBase->rb)) return;
  VPGlobals::I->gooManager->TrySpawnGoo(GetTransform()->GetPosition(),
                                        objectBase->rb->GetVelocity(), Random::Range(10.0f, 15.0f),
                                        /*animated=*/true, 0.35f, lastRoom);
}

// Undoes damage, death, shock and goo, and puts the drone back Idle at its start pose. The object
// is activated last, when everything else is already restored.
void HoverDroneBrain::DoReset() {
  if (currentState == HoverDroneState::Uninitialized) return;
  flickerRoutine.StopIfActive();
  flickerRoutine = {};
  // A flicker stopped midway cannot finish its own cleanup, so the renderers are taken out of the
  // damage group by hand.
  for (Ref<Renderer> renderer : hitRenderers) {
    if (renderer && droneDamageGroup) droneDamageGroup->RemoveRenderer(renderer);
  }

  securityHatT->GetSceneObject()->SetActive(true);
  DisableElectricShockFX();
  attachedGlobs.clear();
  // Must come before the locomotion's DoReset(), which computes the normal drags from this value:
  // 4.0 linear and 1.5 angular at 1.
  locomotion->SetWorkingForceLerp(1.0f);
  personalSpaceAnnoyanceLevel = 0;

  ResetDamageVFX();

  eks->GetSceneObject()->SetActive(false);
  objectBase->ungrabbable = false;
  objectBase->DoReset();
  locomotion->DoReset();
  StopChargeSound();

  GetTransform()->SetPose(startTransform.position, startTransform.rotation);
  currentHealth = totalHealth;
  SetState(HoverDroneState::Idle);
  GetSceneObject()->SetActive(true);
}

}  // namespace vp
