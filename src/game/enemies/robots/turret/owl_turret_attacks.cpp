// The owl turret's sight, beam, reflections, blasts and electric charge.

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/robots/robot_shocks.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/render/pulses/electro_pulse_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/plug_gun/shield_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

namespace {

using RobotShocks::kPunchShockTime;
using RobotShocks::kShockCooldownExtra;
using RobotShocks::kToolShockDamage;

using State = OwlTurretBrain::TurretState;

constexpr float kMinBeamCastRadius = 0.2f;  // metres
constexpr float kMaxBeamCastRadius = 0.4f;
constexpr float kStartBeamLength = 0.1f;  // metres
constexpr float kBeamFadeTime = 0.1f;     // seconds after a hit
constexpr float kSwatSpeed = 8.0f;        // m/s of the shop-vac's tip
// 0.65 is the cosine of about 49 degrees between the swing and the straight way back to the
// turret.
constexpr float kSwatHeadOn = 0.65f;      // dot with the way back
// Blocked by a closed shield.
constexpr float kShieldDamage = 50.0f;
constexpr float kShieldShoveSpeed = 8.0f;  // m/s
constexpr float kShieldShoveMass = 30.0f;
constexpr int kShieldMechDamage = 5;
// Blast strengths.
constexpr float kHitStrength = 0.5f;
constexpr float kMissStrength = 0.2f;
constexpr float kReflectedHitStrength = 0.8f;

// What a blast does to a player target nearer than radius. Explosion tests the inner ring first
// and applies one ring, so the two do not add up.
struct BlastRing {
  float radius;  // metres from the blast
  int damage;
  float pushSpeed;  // m/s
  float mass;
  bool forcedInside;
};
constexpr BlastRing kInnerBlast{1.0f, 30, 8.0f, 60.0f, true};
constexpr BlastRing kOuterBlast{2.5f, 20, 6.0f, 40.0f, false};

constexpr float kShellGrowRate = 5.0f;
constexpr float kShellFull = 0.998f;
constexpr float kShockEyeDuration = 1.5f;

}  // namespace

// Leaves the electric shell and _isElectrified alone unless chargeToo is set, so a charged turret
// can change state without losing its charge. It ends in AudioStop, so a sound meant to outlast
// the call has to be started after it.
void OwlTurretBrain::TurnFXOff(bool chargeToo) {
  if (scanPFX) {
    scanPFX->Stop();
    scanPFX->GetSceneObject()->SetActive(false);
  }
  if (attackChargePFX) {
    attackChargePFX->Stop();
    attackChargePFX->GetSceneObject()->SetActive(false);
  }
  if (shockChargePFX) shockChargePFX->GetSceneObject()->SetActive(false);
  aimLine->SetEnabled(false);
  refLine->SetEnabled(false);
  aimHit->SetActive(false);
  refHit->SetActive(false);
  if (chargeToo) DisableElectricShockFX();
  AudioStop();
}

void OwlTurretBrain::AudioStop() {
  // A charge emitter that is back in the pool may be playing for someone else, so it is not
  // stopped.
  if (attackChargeEmitter && !attackChargeEmitter->availableInPool) attackChargeEmitter->Stop();
  attackChargeEmitter = nullptr;
  if (aimLoopSFXHandle != -1) {
    GetEnemySoundPool().StopLoopSfx(EnemySoundType::AutoTurretAim, aimLoopSFXHandle);
  }
}

void OwlTurretBrain::DisableElectricShockFX() {
  shockBackGO->SetActive(false);
  if (shockChargePFX) shockChargePFX->GetSceneObject()->SetActive(false);
  _isElectrified = false;
}

void OwlTurretBrain::HideReflection() {
  refLine->SetEnabled(false);
  refHit->SetActive(false);
}

// Casts the sight's ray and lays the aim line, its end spot and, when aiming, the bounce off a
// shield. A scan does not look for a shield, so it lays no bounce. Attack calls this too while its
// beam is still growing.
void OwlTurretBrain::TickAimLines(bool scan) {
  const Ref<Transform> sight = aimLine->GetTransform();
  const Vec3 origin = sight->GetPosition();
  const Vec3 direction = sight->GetForward();
  const RayHit hit = Physics::Raycast(Ray(origin, direction), fireRange, aimMask, Triggers::Ignore);
  const float d = currentTarget ? Distance(origin, currentTarget->GetPosition()) : Math::kInfinity;
  aimHit->SetActive(true);

  float length = fireRange;
  if (hit) {
    // With no target d is infinite and the hit decides. A target 6 metres off with a wall at 10
    // gives a line of 6, while the end spot still sits on the wall.
    length = Math::Min(d, hit.distance);
    aimHit->GetTransform()->SetPosition(hit.point);
    const Ref<ShieldTool> shield =
        scan ? nullptr : hit.collider->GetSceneObject()->FindInParents<ShieldTool>();
    if (shield) {
      const Ref<Transform> shieldRoot = shield->root->GetTransform();
      const Ref<Transform> refT = refLine->GetTransform();
      refT->SetPose(hit.point, shieldRoot->GetRotation());
      // The bounce leaves along the shield's own forward, whatever angle the sight came in at, as
      // the real reflection does for a shield that is not launching.
      const RayHit bounce = Physics::Raycast(Ray(hit.point, shieldRoot->GetForward()), fireRange,
                                             aimMask, Triggers::Ignore);
      if (bounce) {
        refLine->SetPosition(1, {0.0f, 0.0f, bounce.distance});
        refHit->GetTransform()->SetPosition(bounce.point);
        refHit->SetActive(true);
      } else {
        refLine->SetPosition(1, {0.0f, 0.0f, fireRange});
        refHit->SetActive(false);
      }
      refLine->SetEnabled(true);
      refLine->SetPosition(0, Vec3::Zero());
    }
  } else {
    aimHit->GetTransform()->SetPosition(origin + direction * fireRange);
    if (refLine->IsEnabled()) HideReflection();
  }
  aimLine->SetEnabled(true);
  aimLine->SetPosition(0, eye->LocalPupilPosition());
  aimLine->SetPosition(1, {0.0f, 0.0f, length});
}

// Fires the beam over one second of physics steps, then moves on to Cooldown. The beam's reach
// grows with t until something is hit; from then on the casts stop and the beam thins out, but the
// loop still runs its full second.
Routine OwlTurretBrain::Attack() {
  co_yield Wait::PhysicsStep();
  bulletRoot->GetTransform()->SetLocalScale(Vec3::Zero());
  bulletRoot->SetActive(true);
  GetEnemySoundPool().TryPlaySfx(EnemySoundType::AutoTurretFire, GetTransform());

  const Ref<Transform> sight = aimLine->GetTransform();
  const Ref<Transform> beam = bulletRoot->GetTransform();
  float length = 0.0f;
  float fade = 1.0f;
  bool hitSomething = false;
  for (float t = 0.0f; t < 1.0f;) {
    t = Math::Clamp01(t + Time::GetPhysicsStep());
    const float r = radiusCurve.Evaluate(t) * maxBulletRadius;
    if (hitSomething) {
      fade = Math::Clamp01(fade - Time::Delta() / kBeamFadeTime);
    } else {
      TickAimLines(/*scan=*/false);
      // Reach grows from 0.1 metres to fireRange: with a range of 20 it is about 10 metres after
      // half a second, so a far target has time to move.
      const float reach = Math::Lerp(kStartBeamLength, fireRange, t);
      length = reach;
      // The cast keeps a radius of 0.2 to 0.4 metres however thin or thick the curve draws the
      // beam.
      const RayHit hit = Physics::SphereCast(Ray(sight->GetPosition(), sight->GetForward()),
                                             Math::Clamp(r, kMinBeamCastRadius, kMaxBeamCastRadius),
                                             reach, aimMask, Triggers::Ignore);
      if (hit) {
        length = hit.distance;
        const Ref<VPMech> mech = VPPlayerGlobals::Mech;
        const Ref<ShopVacTool> vacuum = mech->ColliderToTool<ShopVacTool>(hit.collider);
        const Ref<ShieldTool> shield = hit.collider->GetSceneObject()->FindInParents<ShieldTool>();
        // A fast vacuum tip bats the beam away: a swing roughly along the way back returns it
        // straight to the turret, any other sends it where the swing went.
        if (vacuum && vacuum->GetTipVelo().Length() > kSwatSpeed) {
          const Vec3 back = (beam->GetPosition() - hit.point).Normalized();
          const Vec3 swing = vacuum->GetTipVelo().Normalized();
          const Vec3 way = Dot(back, swing) > kSwatHeadOn ? back : swing;
          // Reflect runs as a thread of its own and not as stateRoutine, so a change of state does
          // not stop it.
          GlobalCoroutineContainer::AddThread(Reflect(hit.point, Quat::LookRotation(way)), this);
        } else if (shield) {
          const Ref<Transform> shieldRoot = shield->root->GetTransform();
          Quat rotation = shieldRoot->GetRotation();
          // A launching shield returns the beam to the turret without the damage and shove below.
          // One that is not launching sends it along its own facing and takes damage, while the
          // mech is pushed back and hurt a little.
          if (shield->isLaunching) {
            rotation = Quat::LookRotation(beam->GetPosition() - hit.point, shieldRoot->GetUp());
            shield->ReflectFX(hit.point, true);
          } else {
            shield->ReflectFX(hit.point, false);
            shield->TakeHit(kShieldDamage, hit.point);
            const Vec3 shove =
                (GetPlayerTargetT()->GetPosition() - beam->GetPosition()).Normalized();
            mech->locomotion->ApplyHit(GetSceneObject(), shove * kShieldShoveSpeed,
                                       kShieldShoveMass, /*forceInside=*/false);
            Duzu9000::i->DamageMech(kShieldMechDamage, true);
          }
          GlobalCoroutineContainer::AddThread(Reflect(hit.point, rotation), this);
        } else {
          // The turret is exempt from its own pulse unless its head is held. That has to be read
          // before Explosion runs, because Explosion drops the head.
          Explosion(hit.point, /*hurtsPlayer=*/true, IsHeadHeld() ? nullptr : Ref<VPEnemy>(this),
                    kHitStrength);
        }
        // TickAimLines is not called again after a hit, so the sight would otherwise stay lit
        // where it was.
        aimLine->SetEnabled(false);
        HideReflection();
        aimHit->SetActive(false);
        hitSomething = true;
      }
    }
    beam->SetLocalScale({r * fade, r * fade, length * 0.5f});
    co_yield Wait::PhysicsStep();
  }
  if (!hitSomething) {
    Explosion(sight->GetPosition() + sight->GetForward() * fireRange, true, this, kMissStrength);
  }
  bulletRoot->SetActive(false);
  TurnFXOff(false);
  // SetState stops the state routine, which is this one, so this stays the last step.
  SetState(State::Cooldown);
}

// Plays a beam like Attack's from the bounce point, with two differences: its direction is fixed
// at the start, where Attack follows the sight, and its blast spares the player but exempts no
// enemy, this turret included.
Routine OwlTurretBrain::Reflect(Vec3 startPosition, Quat rotation) {
  const Ref<Transform> beam = reflectionRoot->GetTransform();
  beam->SetPose(startPosition, rotation);
  beam->SetLocalScale(Vec3::Zero());
  reflectionRoot->SetActive(true);
  co_yield Wait::PhysicsStep();

  const Vec3 direction = beam->GetForward();
  bool hitSomething = false;
  float length = 0.0f;
  float fade = 1.0f;
  for (float t = 0.0f; t < 1.0f;) {
    t = Math::Clamp01(t + Time::GetPhysicsStep());
    const float r = radiusCurve.Evaluate(t) * maxReflectionRadius;
    if (hitSomething) {
      fade = Math::Clamp01(fade - Time::Delta() / kBeamFadeTime);
    } else {
      const float reach = Math::Lerp(kStartBeamLength, fireRange, t);
      length = reach;
      const RayHit hit = Physics::SphereCast(Ray(startPosition, direction),
                                             Math::Clamp(r, kMinBeamCastRadius, kMaxBeamCastRadius),
                                             reach, reflectMask, Triggers::Ignore);
      if (hit) {
        length = hit.distance;
        Explosion(hit.point, /*hurtsPlayer=*/false, nullptr, kReflectedHitStrength);
        hitSomething = true;
      }
    }
    beam->SetLocalScale({r * fade, r * fade, length * 0.5f});
    co_yield Wait::PhysicsStep();
  }
  if (!hitSomething)
    Explosion(startPosition + direction * fireRange, false, nullptr, kMissStrength);
  reflectionRoot->SetActive(false);
  co_yield Wait::NextFrame();
}

// Sets off the effects and the pulse, then hurts the player by distance if hurtsPlayer is set. The
// head is dropped before that check, so a reflected blast or a miss also frees it from its holder.
void OwlTurretBrain::Explosion(Vec3 position, bool hurtsPlayer, Ref<VPEnemy> exemptEnemy,
                               float strength) {
  GetEnemySoundPool().TryPlaySfx(EnemySoundType::HoverDroneExplosion, position, VPSpaces::World);
  VPParticleManager::PlayParticle(this, ParticleTypes::DroneExplosion, position);
  if (const Ref<ElectroPulseFXController> pulse = VPGlobals::I->electroPulseFXController) {
    pulse->NewPulse(position, /*isPlayerOwned=*/false, exemptEnemy, strength);
  }
  DropHead();
  if (!hurtsPlayer) return;

  const Vec3 v = GetPlayerTargetT()->GetPosition() - position;
  const float distance = v.Length();
  // The limits are exclusive: 0.9 metres takes 30 damage, 1.0 metre takes the outer ring's 20, and
  // 2.5 metres takes none.
  const BlastRing* ring = distance < kInnerBlast.radius   ? &kInnerBlast
                          : distance < kOuterBlast.radius ? &kOuterBlast
                                                          : nullptr;
  if (!ring) return;
  const Ref<Duzu9000> ai = Duzu9000::i;
  // Easy mode and reduced motion lift the inner ring's forced flag; its push speed and damage
  // stay.
  const bool forced = ring->forcedInside && !ai->IsEasyMode() && !ai->IsReducedMotion();
  VPPlayerGlobals::Mech->locomotion->ApplyHit(GetSceneObject(), v.Normalized() * ring->pushSpeed,
                                              ring->mass, forced);
  ai->DamageMech(ring->damage, true);
  if (const Ref<TurretManager> manager = TurretManager::I()) manager->NotifyTurretHitMech(*this);
}

// Grows the shell from zero and arms the turret once it is full. At 5 per second the gap falls
// below 0.002 after about 1.2 seconds; easing does not close it completely, hence the threshold
// and the snap to one.
void OwlTurretBrain::TickElectrify() {
  const Ref<Transform> shell = shockBackGO->GetTransform();
  shell->SetLocalScale(Lerp(shell->GetLocalScale(), Vec3::One(), Time::Delta() * kShellGrowRate));
  if (shell->GetLocalScale().x <= kShellFull) return;

  _isElectrified = true;
  if (shockChargePFX) shockChargePFX->GetSceneObject()->SetActive(false);
  shell->SetLocalScale(Vec3::One());
  VPParticleManager::PlayParticle(this, ParticleTypes::ShockSphereLightning,
                                  headObj->GetTransform()->GetPosition());
  if (angryAtPlayer && currentTarget) {
    SetState(State::Aiming, currentTarget);
  } else {
    SetState(State::Alert, currentTarget);
  }
  // A claw that holds the head at this moment is shocked straight away. StartShock comes after the
  // choice above because it sets Aggrieved, which replaces that state.
  if (IsHeadHeld()) {
    if (const Ref<Transform> tip = GetHoldingClawTip(*headObj)) {
      StartShock(kPunchShockTime, tip->GetPosition());
      VPPlayerGlobals::Mech->clawManipulatorTool->TryShockTool(kPunchShockTime, kToolShockDamage);
    }
  }
}

void OwlTurretBrain::StartShock(float duration, Vec3 /*point*/) {
  EmoteBounce(Emotes::Electric, GetPlayerTargetT(), kShockEyeDuration);
  eye->Blink();
  SetState(State::Aggrieved, GetPlayerTargetT());
  // A later shock leaves an earlier pending end alone; a reset ends the shock anyway.
  ZoExtensions::delayedFunction(this, [this] { DisableElectricShockFX(); }, duration);
  // Counted from the end of the shock, so a longer shock also puts off the next one.
  shockCoolDownUntil = VPTimeInfo::Now() + duration + kShockCooldownExtra;
}

}  // namespace vp
