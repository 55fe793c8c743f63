// How the owl turret is hurt, reacts to what the player does to it, dies and is reset.

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/core/components/debris/global_debris_pool.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/robots/robot_shocks.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/claw/claw_parts.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {

namespace {

using State = OwlTurretBrain::TurretState;
using Damage = OwlTurretBrain::DamageState;
using DebrisType = GlobalDebrisPool::DebrisType;
using RobotShocks::kChargedPunchDamage;
using RobotShocks::kGlovePunchDamage;
using RobotShocks::kPunchShockTime;
using RobotShocks::kThrowShockTime;
using RobotShocks::kToolShockDamage;

// Health left, as shares of the full 12, below which each look begins.
constexpr float kLightDentShare = 0.99f;
// Health falls to or below 7.2 of 12 for the heavy dents, and to or below 4.2 for the sparks. The
// light share of 0.99 sits at 11.88, so even a weak throw of 0.5 marks a fresh turret.
constexpr float kHeavyDentShare = 0.6f;
constexpr float kSparkingShare = 0.35f;

constexpr float kFlickerTime = 0.25f;  // seconds
constexpr int kFlickerCount = 4;

constexpr float kReflectedBoltDamage = 6.0f;
constexpr float kBoltDamage = 4.0f;
constexpr float kPlainPunchDamage = 1.5f;
constexpr float kThrowDamageScale = 160.0f;  // m²/s² kg for the full damage
constexpr float kMinThrowDamage = 0.5f;
constexpr float kMaxThrowDamage = 3.5f;
constexpr float kHardThrowSpeed = 10.0f;  // m/s
constexpr float kRecentHandling = 1.5f;   // seconds
constexpr float kExplosionSphereDamage = 1.0f;
// The counter must exceed this, so the third grab, bump or punch is the first that can make the
// turret charge itself.
constexpr int kBonkShockAnnoyance = 2;

constexpr float kGooDelay = 0.35f;  // seconds

bool IsOneOf(State state, std::initializer_list<State> states) {
  return std::ranges::find(states, state) != states.end();
}

bool HasElectroPulseGlove() { return VPGameData::ABILITIES->HasElectroPulseGlove(); }

}  // namespace

void OwlTurretBrain::TakeDamage(float damage, Ref<Transform> perpetrator) {
  TakeDamage(damage, perpetrator, /*force=*/false);
}

// Anger and the reaction at the end apply to every call the turret survives, even one inside the
// invulnerable window; only the sound, the health loss, the flicker and the dents are held back by
// the timer.
void OwlTurretBrain::TakeDamage(float damage, Ref<Transform> perpetrator, bool force) {
  _actingStoic = false;
  VPEnemy::Aggro();
  angryAtPlayer = true;

  const float now = VPTimeInfo::Now();
  // A hit that is ignored does not move timeLastHit, so a rapid stream of hits still lands one
  // each time more than 0.25 s has passed. A forced hit skips the wait but restarts it for the
  // others.
  if (now - timeLastHit > invulnurableTime || force) {
    GetEnemySoundPool().TryPlaySfx(EnemySoundType::AutoTurretDamage, headObj->GetTransform());
    timeLastHit = now;
    currentHealth -= damage;
    if (currentHealth <= 0.0f) {
      Die();
      // Leaves before the reactions below, which must not ask a dead turret for another state.
      return;
    }
    flickerRoutine.StopIfActive();
    flickerRoutine = GlobalCoroutineContainer::AddThread(C_Flicker(), this);
    // Tested from the worst look up, since the first match wins. From 12, a hit of 6 leaves 6 and
    // gives HeavyDent at once, without passing through LightDent; a further 4 leaves 2 and gives
    // Sparking.
    if (currentHealth <= kSparkingShare * totalHealth) {
      SetDamageState(Damage::Sparking);
    } else if (currentHealth <= kHeavyDentShare * totalHealth) {
      SetDamageState(Damage::HeavyDent);
    } else if (currentHealth <= kLightDentShare * totalHealth) {
      SetDamageState(Damage::LightDent);
    }
  }

  if (perpetrator && perpetrator == GetPlayerTargetT()) AddToPerpList(perpetrator);
  // A hit while Charging sends the turret back to Aiming, while a sleeper only gets as far as
  // Alert. In states not named here, such as Attacking or Electrify, the hit changes no state.
  if (IsOneOf(currentState, {State::HalfAsleep, State::Alert, State::Aggrieved, State::Scanning,
                             State::Charging, State::Cooldown})) {
    SetState(State::Aiming, perpetrator);
  } else if (currentState == State::Sleeping) {
    SetState(State::Alert, perpetrator);
  }
}

// The handle is cleared only when the flicker runs to its end. Code that stops it early has to
// assign the handle itself, as TakeDamage and DoReset do.
Routine OwlTurretBrain::C_Flicker() {
  co_yield QuarnTools::FlickerRenderers(hitRenderers, turretMaterialGroup, kFlickerTime,
                                        kFlickerCount, this);
  flickerRoutine = {};
}

// Does nothing when the look is unchanged, so shards fly once per change and not on each hit.
// Stages can be skipped, so the dented looks set what they need in full and don't build on the
// look before.
void OwlTurretBrain::SetDamageState(DamageState state) {
  if (state == currentDamage) return;
  const auto stopSparks = [this] {
    damageSparksPFX->Stop();
    damageSparksPFX->GetSceneObject()->SetActive(false);
  };
  switch (state) {
    // The reset comes through here too, so this branch must bring back whatever the heavier looks
    // hid: the left ear, the insides and the silent sparks.
    case Damage::Undamaged:
    case Damage::LightDent: {
      const bool light = state == Damage::LightDent;
      faceMeshFilter->SetMesh(light ? face1 : face0);
      insideMeshFilter->SetMesh(light ? inside1 : inside0);
      headMeshFilter->SetMesh(light ? head1 : head0);
      armMeshFilter->SetMesh(light ? arm1 : arm0);
      leftEar->GetSceneObject()->SetActive(true);
      insidesParent->SetActive(true);
      stopSparks();
      break;
    }
    case Damage::HeavyDent:
      faceMeshFilter->SetMesh(face2);
      headMeshFilter->SetMesh(head2);
      armMeshFilter->SetMesh(arm1);
      leftEar->GetSceneObject()->SetActive(false);
      insidesParent->SetActive(false);
      stopSparks();
      SpawnShard(static_cast<int>(DebrisType::TurretShardEars), /*left=*/true);
      if (Random::Value() > 0.5f) SpawnShard(static_cast<int>(DebrisType::TurretShardBody), true);
      break;
    case Damage::Sparking:
      faceMeshFilter->SetMesh(face3);
      headMeshFilter->SetMesh(head3);
      armMeshFilter->SetMesh(arm1);
      leftEar->GetSceneObject()->SetActive(false);
      insidesParent->SetActive(false);
      damageSparksPFX->GetSceneObject()->SetActive(true);
      damageSparksPFX->Play();
      SpawnShard(static_cast<int>(DebrisType::TurretShardBody), true);
      break;
    // No mesh is swapped because Die switches the whole object off right after. The ear shard
    // comes from the right side, as the left ear may already be gone.
    case Damage::Exploded:
      stopSparks();
      SpawnShard(static_cast<int>(DebrisType::TurretShardFace), true);
      if (Random::Value() > 0.5f) SpawnShard(static_cast<int>(DebrisType::TurretShardEars), false);
      break;
  }
  currentDamage = state;
}

// `left` matters only for ear shards. Face shards start at the face and all other kinds at the
// head. Without a debris pool in the scene the call quietly does nothing.
void OwlTurretBrain::SpawnShard(int type, bool left) {
  const auto debrisType = static_cast<DebrisType>(type);
  Ref<Transform> from = headObj->GetTransform();
  if (debrisType == DebrisType::TurretShardEars) {
    from = (left ? leftEar : rightEar)->GetTransform();
  } else if (debrisType == DebrisType::TurretShardFace) {
    from = faceT;
  }
  const Ref<GlobalDebrisPool> debris = GlobalDebrisPool::Find();
  if (!debris) return;
  debris->TrySpawnDebrisAt(debrisType, from->GetPosition(), from->GetRotation(),
                           /*useGravity=*/true, /*sleep=*/false,
                           Random::UnitVector() * Random::Range(0.3f, 5.0f), /*animated=*/false);
}

void OwlTurretBrain::Die() {
  // Kill and a lethal hit both end here, and this guard keeps the manager and the defeat listeners
  // from being told twice.
  if (currentState == State::Dead) return;
  // A hide or show that is under way would refuse the death and leave it undefeated.
  stateRoutine.StopIfActive();
  stateRoutine = {};
  if (const Ref<TurretManager> manager = TurretManager::I()) manager->NotifyTurretKilled(*this);
  SetDamageState(Damage::Exploded);
  SetState(State::Dead);
  // Raised after the change to Dead, so listeners that ask IsDefeated get the new answer.
  OnDefeated().Raise(*this);

  GetEnemySoundPool().TryPlaySfx(EnemySoundType::AutoTurretDeath, GetTransform());
  const Vec3 headPosition = headObj->GetTransform()->GetPosition();
  VPParticleManager::PlayParticle(this, ParticleTypes::TurretDeath, headPosition);
  AudioStop();
  GetSceneObject()->SetActive(false);
  // The goo goes through the global manager, so its delayed spawn is asked for even though the
  // turret's own object has just been switched off.
  VPGlobals::I->gooManager->TrySpawnGoo(headPosition, Vec3::Zero(), Random::Range(15.0f, 20.0f),
                                        /*animated=*/true, kGooDelay, lastRoom);
}

// Looks only at the last entry in the list of grabbing hands. Null means that the object is not
// held, that this hand is not a claw, or that its claw part is absent; callers take it as no claw
// to shock.
Ref<Transform> OwlTurretBrain::GetHoldingClawTip(const VPObject& object) const {
  if (object.grabbingPlayerHands.empty()) return nullptr;
  const Ref<ClawManipulator> claw = object.grabbingPlayerHands.back().As<ClawManipulator>();
  return claw && claw->claw ? claw->claw->GetTransform() : nullptr;
}

// Sorts the hit by what struck, in order: headset bolt (ignored), ricochet bolt, glove, loose
// object, explosion sphere. Each match returns, except a slow object, which goes on to the
// explosion test.
void OwlTurretBrain::OnHeadCollision(const Collision& collision) {
  const Ref<Transform> player = GetPlayerTargetT();
  if (const Ref<RigidBody> body = collision.collider->GetBody()) {
    if (body->FindComponent<HeadsetLazerBullet>()) return;
    if (const Ref<RicochetProjectileLaser> bolt = body->FindComponent<RicochetProjectileLaser>()) {
      // A bolt that has bounced counts as the player's doing and takes half of the full 12; a
      // direct one takes a third and is blamed on its shooter.
      if (bolt->DidRicochet()) {
        TakeDamage(kReflectedBoltDamage, player);
      } else {
        TakeDamage(kBoltDamage, bolt->Shooter);
      }
      return;
    }
  }

  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (const Ref<PlugGun> gun = mech->ColliderToTool<PlugGun>(collision.collider)) {
    // The charged glove is tested first, so it gets through even an electrified head, and it is
    // forced so the invulnerable window can't swallow it. Otherwise an electrified turret shocks
    // the glove and takes no damage from the punch.
    if (HasElectroPulseGlove() && gun->IsElectroPulseCharged()) {
      TakeDamage(kChargedPunchDamage, player, /*force=*/true);
    } else if (IsElectrified() && gun->CanBeShocked()) {
      const Vec3 point = RobotShocks::GetPunchShockPoint(collision);
      StartShock(kPunchShockTime, point);
      RobotShocks::CatchShockedGlove(*gun, *GetSceneObject(), point);
    } else {
      ++personalSpaceAnnoyanceLevel;
      TakeDamage(HasElectroPulseGlove() ? kGlovePunchDamage : kPlainPunchDamage, player);
    }
    return;
  }

  if (collision.body) {
    if (const Ref<VPObject> object = collision.body->FindComponent<VPObject>()) {
      const float speedSquared = collision.relativeVelocity.LengthSquared();
      // The damage grows with mass times speed squared. A 1 kg object at 12 m/s gives 144 / 160 =
      // 0.9, so 0.5 + 0.9 * 3 = 3.2. It is used only if the speed test below passes.
      const float damage = Math::Lerp(kMinThrowDamage, kMaxThrowDamage,
                                      speedSquared * collision.body->GetMass() / kThrowDamageScale);
      // Touching the charged head with something held in the claw passes the shock to the tool and
      // makes it let go. The hit itself is still judged afterwards.
      if (IsElectrified() && object->IsGrabbedByPlayer()) {
        if (const Ref<Transform> tip = GetHoldingClawTip(*object)) {
          StartShock(kThrowShockTime, tip->GetPosition());
          mech->clawManipulatorTool->TryShockTool(kThrowShockTime, kToolShockDamage);
          object->DropMe();
        }
      }
      ++personalSpaceAnnoyanceLevel;
      // Compares squares, so the limit is 10 m/s and exactly 10 still counts as soft. Recent
      // holding is blamed on the left hand's root, recent spitting out on the right one's, and
      // anything else on the object itself.
      if (speedSquared > kHardThrowSpeed * kHardThrowSpeed) {
        Ref<Transform> perpetrator = object->GetTransform();
        if (object->IsGrabbedByPlayer() || object->WasRecentlyGrabbed(kRecentHandling)) {
          perpetrator = mech->handManager->leftMechHandRoot;
        } else if (object->WasRecentlyRegurgitated(kRecentHandling)) {
          perpetrator = mech->handManager->rightMechHandRoot;
        }
        TakeDamage(damage, perpetrator);
        return;
      }
      OnSoftBonk(object->GetTransform(), Vec3::Zero());
    }
  }

  if (collision.collider->FindComponent<ExplosionKillSphere>()) {
    TakeDamage(kExplosionSphereDamage, collision.collider->GetTransform());
  }
}

// Bumps that do no damage wake the turret one step at a time. With the counter at zero, the first
// bump takes a sleeper to HalfAsleep and the second to Aggrieved; the third makes it charge itself
// if it can, or else aim unless stoic.
void OwlTurretBrain::OnSoftBonk(Ref<Transform> bonker, Vec3 position) {
  if (CanChargeShock() && personalSpaceAnnoyanceLevel > kBonkShockAnnoyance &&
      IsOneOf(currentState, {State::Sleeping, State::HalfAsleep, State::Alert, State::Aggrieved,
                             State::Cooldown})) {
    EmoteBounce(Emotes::Electric, bonker, 0.5f, position);
    eye->Blink();
    SetState(State::Electrify, bonker);
    return;
  }
  switch (currentState) {
    case State::Sleeping:
      SetState(State::HalfAsleep, bonker);
      break;
    case State::HalfAsleep:
      EmoteBounce(Emotes::Surprise, bonker, 0.5f, position);
      SetState(State::Aggrieved, bonker);
      break;
    case State::Alert:
    case State::Aggrieved:
    case State::Scanning:
    case State::Cooldown:
      EmoteBounce(Emotes::Anger, bonker, 0.5f, position);
      eye->Blink();
      if (!_actingStoic) SetState(State::Aiming, bonker);
      break;
    default:
      break;
  }
}

void OwlTurretBrain::OnHeadGrabbed() {
  // Counted before the claw is looked up and before the threshold test, so this grab is part of
  // its own total.
  ++personalSpaceAnnoyanceLevel;
  const Ref<Transform> claw = GetHoldingClawTip(*headObj);
  if (!claw) return;
  // An already charged head answers a grab with a shock alone and keeps its state.
  if (IsElectrified()) {
    StartShock(kPunchShockTime, claw->GetPosition());
    VPPlayerGlobals::Mech->clawManipulatorTool->TryShockTool(kPunchShockTime, kToolShockDamage);
    return;
  }
  if (CanChargeShock() && personalSpaceAnnoyanceLevel > kBonkShockAnnoyance &&
      IsOneOf(currentState, {State::Inactive, State::Sleeping, State::HalfAsleep, State::Alert,
                             State::Aggrieved, State::Cooldown})) {
    EmoteBounce(Emotes::Electric, claw, 0.5f);
    eye->Blink();
    SetState(State::Electrify, claw);
    return;
  }
  switch (currentState) {
    case State::Sleeping:
      SetState(State::HalfAsleep, claw);
      break;
    case State::HalfAsleep:
      EmoteBounce(Emotes::Surprise, claw, 0.5f);
      SetState(State::Aggrieved, claw);
      break;
    // Unlike a bump, a grab here holds the turret at Aggrieved. Whether it goes on to aim is
    // settled in OnHeadDropped.
    case State::Alert:
    case State::Aggrieved:
    case State::Cooldown:
      EmoteBounce(Emotes::Anger, claw, 1.0f);
      SetState(State::Aggrieved, claw);
      break;
    case State::Scanning:
      EmoteBounce(Emotes::Surprise, claw, 0.2f);
      if (!_actingStoic) SetState(State::Aiming, claw);
      break;
    default:
      break;
  }
}

// Letting go decides the mood: a turret angry at the player aims, and a calm one goes to Alert, or
// to Scanning if the grab had left it Aggrieved. A sleeper only stirs.
void OwlTurretBrain::OnHeadDropped() {
  const Ref<Transform> player = GetPlayerTargetT();
  switch (currentState) {
    case State::Sleeping:
      SetState(State::HalfAsleep, player);
      break;
    case State::HalfAsleep:
    case State::Alert:
    case State::Cooldown:
      SetState(angryAtPlayer ? State::Aiming : State::Alert, player);
      break;
    case State::Aggrieved:
      SetState(angryAtPlayer ? State::Aiming : State::Scanning, player);
      break;
    default:
      break;
  }
}

// Shared by the tool events, which merely draw the turret's attention. It relies on the stored
// playerVisible flag, and a turret already on Alert is given the new object as its target.
void OwlTurretBrain::OnToolShowedObject(Ref<Transform> shown) {
  if (!IsOneOf(currentState, {State::HalfAsleep, State::Alert}) || !playerVisible) return;
  SetState(State::Alert, shown);
}

void OwlTurretBrain::OnVacuumRegurgitate(VPObject& object) {
  OnToolShowedObject(object.GetTransform());
}

void OwlTurretBrain::OnClawGrab(IGrabber& /*claw*/, Ref<VPObject> object) {
  // The turret's own head is left out, because grabbing and dropping it have their own handlers.
  if (object && object != headObj) OnToolShowedObject(object->GetTransform());
}

void OwlTurretBrain::OnClawRelease(IGrabber& /*claw*/, Ref<VPObject> object) {
  if (object && object != headObj) OnToolShowedObject(object->GetTransform());
}

void OwlTurretBrain::OnLeftGloveFired() {
  OnToolShowedObject(VPPlayerGlobals::Mech->boxingGloveToolLeft->plugHead->GetTransform());
}

void OwlTurretBrain::OnRightGloveFired() {
  OnToolShowedObject(VPPlayerGlobals::Mech->boxingGloveTool->plugHead->GetTransform());
}

void OwlTurretBrain::AddToPerpList(Ref<Transform> t) {
  if (!t) return;
  // Erasing first moves a known entry to the front without a duplicate: with A, B in the list,
  // adding B gives B, A.
  std::erase(targets, t);
  targets.insert(targets.begin(), t);
}

void OwlTurretBrain::CleanTargets() {
  const Vec3 position = GetTransform()->GetPosition();
  // Runs backwards so that an erase shifts only entries already checked. Entries that are null or
  // more than deepSleepRange from the turret are dropped.
  for (size_t i = targets.size(); i-- > 0;) {
    const Ref<Transform> t = targets[i];
    if (!t || Distance(t->GetPosition(), position) > deepSleepRange) {
      targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// A stoic turret ignores this call; TakeDamage and TurretAggroForce are the ways here that clear
// the stoicism.
void OwlTurretBrain::Aggro() {
  if (angryAtPlayer || _actingStoic) return;
  const Ref<Transform> player = GetPlayerTargetT();
  const bool visible = CheckCanSeePlayer();
  if (IsOneOf(currentState, {State::Sleeping, State::HalfAsleep, State::Alert})) {
    // An unseen player only wakes it, with no target. angryAtPlayer stays false, so a later call
    // can still provoke it.
    if (!visible) {
      SetState(State::Alert);
      return;
    }
    SetState(State::Aiming, player);
    angryAtPlayer = true;
    VPEnemy::Aggro();
  } else if (IsOneOf(currentState, {State::Aggrieved, State::Scanning, State::Cooldown})) {
    SetState(State::Aiming, player);
    angryAtPlayer = true;
    if (visible) VPEnemy::Aggro();
  } else if (visible) {
    VPEnemy::Aggro();
  }
}

// Sets the mood only. The state stays as it is, and later choices such as OnHeadDropped read the
// flag.
void OwlTurretBrain::TurretAggroForce() {
  _actingStoic = false;
  VPEnemy::Aggro();
  angryAtPlayer = true;
}

void OwlTurretBrain::DoReset() {
  if (!IsInitialized()) return;
  flickerRoutine.StopIfActive();
  flickerRoutine = {};
  // A hide or show that is under way would refuse the reset's state.
  stateRoutine.StopIfActive();
  stateRoutine = {};
  _actingStoic = stoic;
  // The flicker was handed these renderers together with the material group shared by all turrets,
  // and stopping it midway can leave them in that group.
  for (Ref<Renderer> renderer : hitRenderers) {
    if (renderer && turretMaterialGroup) turretMaterialGroup->RemoveRenderer(renderer);
  }

  AudioStop();
  currentHealth = totalHealth;
  SetDamageState(Damage::Undamaged);

  currentVecinity = PlayerVecinity::TooFar;
  targets.clear();
  attachedGlobs.clear();
  _isElectrified = false;
  angryAtPlayer = startAngry;
  personalSpaceAnnoyanceLevel = 0;

  // Die switched the object off, so it is switched on again before the state is entered.
  GetSceneObject()->SetActive(true);
  bulletRoot->SetActive(false);
  reflectionRoot->SetActive(false);
  GetTransform()->SetPose(startTransform.position, startTransform.rotation);
  // Comes last, so the state starts with health, mood, targets and pose already restored.
  SetState(startHidden ? State::Inactive : State::Sleeping);
}

}  // namespace vp
