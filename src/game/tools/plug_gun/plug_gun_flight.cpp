/*
 * Carries the glove through its flight once FirePlug has set it off. The physics step picks one
 * job by state: time the shot, pull the glove home, or hold it for its captor. A hit noted by
 * PlugCollision cuts the flight short, a grab or another capture interrupts it, and the way home
 * ends in SetToResting, which restores the body and the parent. Delayed retracts run in
 * activeRoutine and shocks in shockRoutine, so whoever changes the state must stop the right one.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/audio/impacts/impact_components.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/plug_collision.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/shield_tool.h"

namespace vp {
namespace {

constexpr float kRetractDelayAfterHit = 0.1f;  // seconds
constexpr float kNoDelay = 0.0001f;
constexpr float kShieldTimerRate = 8.0f;
constexpr float kBuzzTime = 0.15f;
constexpr float kHomeDistance = 0.21f;
/// The pull brings a glove home from any distance in a fraction of this: one that is still out
/// after it is held back by what it cannot pass, such as a wall that the worm knocked it through,
/// and comes home at once rather than stay there, lost to the gun.
constexpr float kLongestPullHome = 1.0f;  // seconds
constexpr float kRightingRate = 50.0f;
constexpr float kCordEndOffset = 0.175f;  // behind the glove's origin
constexpr float kCordMeshLength = 2.0f;

constexpr float kPinnedMass = 0.1f;
// What a hand that catches the glove leaves of its motion.
constexpr float kCaughtSpeedShare = 0.2f;
constexpr float kCaughtSpinShare = 0.1f;
constexpr float kCapturedTurnBudget = 11.0f;  // less its mass: the change of spin in one step
constexpr float kReleaseAttackDistance = 2.0f;

constexpr float kShockRest = 0.8f;  // seconds after a shock before the next can start
constexpr float kFirstShockDamage = 5.0f;
constexpr float kFirstSparkDelay = 0.2f;
constexpr float kSparkGlitch = 1.5f;
constexpr float kGlitchFadeTime = 0.2f;

/// The axis of a turn, times its angle in degrees the short way round.
Vec3 ToTurnVector(Quat turn) {
  float degrees = 0.0f;
  Vec3 axis;
  turn.ToAngleAxis(degrees, axis);
  // DeltaAngle picks the short way: 270 degrees about an axis becomes -90.
  return axis * Math::DeltaAngle(0.0f, degrees);
}

void SetGlitchFrequency(float frequency) {
  VPGlobalConstants::electroShockMatGroup->SetFloat(VPGlobalConstants::glitchFreqPropId, frequency);
}

void ShockMech(float damage, EnemySoundType sound, Ref<Transform> where) {
  VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(sound, where);
  // The fraction is dropped: 1.9 counts as 1, and a spark below 1 as 0.
  if (Duzu9000::i) Duzu9000::i->DamageMech(Math::TruncateToInt(damage), false);
}

}  // namespace

void PlugGun::EveryPhysicsStep() {
  // Resting and the two outlet states need no work here.
  if (_plugState == PlugState::Fired) {
    TickRetractTimer();
  } else if (_plugState == PlugState::Retracting || _plugState == PlugState::ReleaseAttack) {
    PullHome();
  } else if (_plugState == PlugState::Captured) {
    HoldCaptured();
  }
}

void PlugGun::StopActiveRoutine() { std::exchange(activeRoutine, nullptr).StopIfActive(); }

void PlugGun::TickRetractTimer() {
  // A delayed retract is already waiting. Starting it again each step would put it off without
  // end.
  if (activeRoutine.IsActive()) return;
  if (plugScript->hasHitSomething) {
    StartRetractPlugWithDelay(kRetractDelayAfterHit);
    return;
  }
  // An open shield cuts the 0.55 s of flight to about 0.07 s.
  retractTimer -= Time::Delta() * (IsShieldOpen() ? kShieldTimerRate : 1.0f);
  if (retractTimer < 0.0f) StartRetractPlugWithDelay(0.0f);
}

void PlugGun::StartRetractPlugWithDelay(float delay, bool ignoreFX) {
  if (!ignoreFX) PlayRetractFeedback();
  if (delay <= kNoDelay) {
    SetToRetract();
    return;
  }
  StopActiveRoutine();
  activeRoutine = GlobalCoroutineContainer::AddThread(C_RetractAfter(delay), *this);
}

void PlugGun::PlayRetractFeedback() {
  const bool hasHit = plugScript->hasHitSomething;
  if (hasHit && isMechOwnedTool && !hitHapticsRoutine.IsActive()) {
    hitHapticsRoutine =
        GlobalCoroutineContainer::AddThread(C_Buzz(HapticsPriority::ToolAdd), *this);
  }
  // An open shield silences the sounds below, while the buzz above still comes.
  if (IsShieldOpen()) return;
  if (!hasHit) {
    missSFX->PlayEvent(GetTransform());
  } else if (plugScript->overridePunchSound) {
    // Taken out as it is played, so that a later retract does not repeat it.
    std::exchange(plugScript->overridePunchSound, nullptr)->PlayPunchSFX();
  } else if (!plugScript->lastHitObj) {
    hitObjectSFX->PlayEvent(GetTransform());  // objects have impact sounds of their own
  }
}

Routine PlugGun::C_Buzz(HapticsPriority priority) {
  for (float elapsed = 0.0f; elapsed <= kBuzzTime; elapsed += Time::Delta()) {
    VPInput::TriggerHaptic(1.0f, cachedHand, priority);
    co_yield Wait::NextFrame();
  }
}

Routine PlugGun::C_RetractAfter(float delay) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, *this);
  SetToRetract();
  activeRoutine = nullptr;
}

void PlugGun::SetToRetract() {
  // Story code may pull a glove out of its outlet this way, by an electro punch.
  LeaveOutlet();
  // A body left kinematic would not follow the velocities that PullHome sets.
  GetPlugRB()->SetKinematic(false);
  _plugState = PlugState::Retracting;
  pullHomeTimer = 0.0f;
  TriggerHaptics(1.0f);
}

void PlugGun::PullHome() {
  const Vec3 toRest = plugRestingPosition->GetPosition() - GetHeadPosition();
  pullHomeTimer += Time::GetPhysicsStep();
  // Both ends go through SetToResting, which puts the glove in its rest pose at once, so the last
  // 0.21 is not flown.
  if (toRest.Length() <= kHomeDistance || pullHomeTimer > kLongestPullHome) {
    SetToResting();
    TriggerHaptics(1.0f);
    return;
  }
  RigidBody& body = *GetPlugRB();
  // Speed falls with the distance left, 320 at ten units and 32 at one, so the glove slows as it
  // nears the gun.
  body.SetVelocity(toRest * retractForce);
  const Vec3 turn = ToTurnVector(plugRestingPosition->GetRotation() * body.GetRotation().Inverse());
  if (turn != Vec3::Zero()) body.SetAngularVelocity(turn * Time::GetPhysicsStep() * kRightingRate);
  if (plugScript->releaseCollisionFlag) {
    VPParticleManager::PlayParticle(this, ParticleTypes::BoxingGloveHit,
                                    GetTransform()->GetPosition());
  }
}

void PlugGun::SetPlugHeadLoose() {
  // A level may carry the mech (the cave's boat seats it): a glove left at the top of that level's
  // scene would go with the level, whereas the player's scene outlasts it.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Without a mech the glove goes to the gun's own scene.
  const Ref<SceneObject> home = mech ? mech->GetSceneObject() : GetSceneObject();
  Scenes::MoveToScene(*plugHead->GetSceneObject(), *home->GetScene());
}

void PlugGun::SetToResting() {
  // A delayed retract left running would send the resting glove back to Retracting.
  StopActiveRoutine();
  LeaveOutlet();
  _plugState = PlugState::Resting;
  // The cooldown counts from the return, not from the shot.
  cooldownStartTimestamp = Time::Now();
  if (const Ref<RigidBody> body = GetPlugRB()) {
    // Physics must not move the glove while it rides on the gun. The mass and the collisions are
    // put back because a capture may have changed them.
    body->SetKinematic(true);
    body->SetMass(defaultMass);
    body->SetDetectCollisions(true);
  }
  Transform& head = *plugHead->GetTransform();
  head.SetParent(GetTransform());
  EvenMoreExtensions::SetWorldFromWorld(head, *plugRestingPosition);
  plugScript->ResetPlug();
  // AfterFrame skips the cord of a resting glove, so it must be laid here, after the glove has its
  // final pose.
  UpdateCord();
  ZoExtensions::SetActiveGentle(*shockCordSparks->GetSceneObject(), false);
  if (shield) shield->isLaunching = false;
}

void PlugGun::UpdateCord() {
  const Transform& head = *plugHead->GetTransform();
  const Vec3 end = head.GetPosition() - head.GetForward() * kCordEndOffset;
  Transform& cord = *cordParent->GetTransform();
  cord.LookAt(end);
  // The local scale must allow for the parent's. A cord of 3 units needs a z scale of 1.5 under a
  // parent of scale 1, and 0.75 under one of scale 2.
  const float length = Distance(cord.GetPosition(), end) / cord.GetParent()->GetLossyScale().x;
  cord.SetLocalScale(cord.GetLocalScale().WithZ(length / kCordMeshLength));
}

bool PlugGun::TryCapturePlugHead(bool allowRotation, Ref<SceneObject> newParent, bool setKinematic,
                                 Vec3 positionHint) {
  // A resting glove cannot be caught, and a captured one must be released before another captor
  // can take it.
  if (_plugState != PlugState::Fired && _plugState != PlugState::Retracting) return false;
  RigidBody& body = *GetPlugRB();
  // Pinned, the glove is put at the hint with its collisions off. Otherwise it stays a live body,
  // with a fifth of its speed and a tenth of its spin.
  if (setKinematic) {
    body.SetMass(kPinnedMass);
    body.SetKinematic(true);
    body.SetPosition(positionHint);
    body.SetDetectCollisions(false);
  } else {
    body.SetMass(heldMass);
    body.SetVelocity(body.GetVelocity() * kCaughtSpeedShare);
    body.SetAngularVelocity(body.GetAngularVelocity() * kCaughtSpinShare);
  }
  // The stretch at the catch, against which OnDropPlugHead judges the pull.
  initialPlugToCordMag = Distance(GetHeadPosition(), cordParent->GetTransform()->GetPosition());
  _plugState = PlugState::Captured;
  plugHead->ungrabbable = true;
  rotateCapturedPlugHead = allowRotation;
  captureParent = newParent;
  if (newParent) plugHead->GetTransform()->SetParent(newParent->GetTransform());
  // A retract still waiting would tear the glove from its new captor.
  StopActiveRoutine();
  return true;
}

void PlugGun::HoldCaptured() {
  // A captor that is switched off loses the glove at the next physics step.
  if (captureParent && !captureParent->IsActiveInHierarchy()) {
    ReleaseCapturedPlugHead(false);
    Log::Info("releasing plughead due to activeself: {} {}", captureParent->GetName(),
              captureParent->IsActiveSelf());
  } else if (rotateCapturedPlugHead) {
    RigidBody& body = *GetPlugRB();
    const Vec3 turn = ToTurnVector(Quat::FromTo(plugHead->GetTransform()->GetForward(),
                                                GetHeadPosition() - GetTransform()->GetPosition()));
    if (turn == Vec3::Zero()) return;
    // The heavier the body, the slower it turns: a glove caught by hand, of mass 6, may change its
    // spin by 5 a step.
    body.SetAngularVelocity(
        MoveTowards(body.GetAngularVelocity(), turn, kCapturedTurnBudget - body.GetMass()));
  }
}

void PlugGun::ReleaseCapturedPlugHead(bool attackRelease) {
  // C_Shock and OnDropPlugHead call this without testing the state, and the glove may have been
  // freed by then.
  if (_plugState != PlugState::Captured) return;
  plugHead->ungrabbable = false;
  SetPlugHeadLoose();
  RigidBody& body = *GetPlugRB();
  body.SetKinematic(false);
  body.SetMass(defaultMass);
  body.SetDetectCollisions(true);
  if (activeRoutine.IsActive()) {
    StopActiveRoutine();
    SetIsBeingShocked(false);
    shockCordSparks->GetSceneObject()->SetActive(true);
  }
  if (attackRelease) {
    // From here until ResetPlug, PlugCollision records a strike in releaseCollisionFlag.
    plugScript->lookForReleaseCollision = true;
    _plugState = PlugState::ReleaseAttack;
    pullHomeTimer = 0.0f;
  } else {
    StartRetractPlugWithDelay(0.0f);
  }
}

// Refused at rest, which is why FirePlug calls this again for a glove that is held.
void PlugGun::OnGrabPlugHead() { TryCapturePlugHead(true, nullptr, false, Vec3::Zero()); }

void PlugGun::OnDropPlugHead() {
  const float stretch = Distance(GetHeadPosition(), cordParent->GetTransform()->GetPosition());
  // The glove must be further out than where it was caught, and past 2. Caught at 1.5 and let go
  // at 2.5, it attacks. Let go at 1.8, or caught at 3 and let go at 2.5, it just retracts.
  ReleaseCapturedPlugHead(stretch > initialPlugToCordMag && stretch > kReleaseAttackDistance);
}

bool PlugGun::CanBeShocked() const { return VPTool::CanBeShocked() && !isCharged; }

void PlugGun::SetIsBeingShocked(bool shocked) {
  _isBeingShocked = shocked;
  ZoExtensions::SetActiveGentle(*shockCordSparks->GetSceneObject(), shocked);
  chargeSphereT->SetLocalScale(shocked ? Vec3::One() : Vec3::Zero());
  chargeSphereT->GetSceneObject()->SetActive(shocked);
  const VPMech& mech = *VPGlobals::GetMech();
  ShowShock(shocked, mechArmSide == VPInput::Hand::left ? mech.LeftArmShockRenderers
                                                        : mech.RightArmShockRenderers);
}

bool PlugGun::TryShockTool(float shockTime, float damageMultiplier) {
  if (_plugState != PlugState::Captured || !CanBeShocked()) return false;
  // For a shock of 2 s this lies 2.8 s ahead.
  shockCoolDownUntil = VPTimeInfo::Now() + shockTime + kShockRest;
  shockRoutine.StopIfActive();
  StopActiveRoutine();
  shockRoutine = GlobalCoroutineContainer::AddThread(C_Shock(shockTime, damageMultiplier), *this);
  return true;
}

void PlugGun::PlayShockBurst() {
  const Vec3 head = GetHeadPosition();
  const Vec3 toEye = VPGlobals::GetMech()->eyeCenter->GetPosition() - head;
  VPParticleManager::PlayParticle(this, ParticleTypes::ShockBurst, head, Quat::LookRotation(toEye));
}

Routine PlugGun::C_Shock(float onTime, float damageMultiplier) {
  ShockMech(kFirstShockDamage * damageMultiplier, EnemySoundType::GenericShockStart,
            GetTransform());
  PlayShockBurst();
  VPParticleManager::PlayParticle(VPGlobals::I, ParticleTypes::ShockSphereLightning,
                                  GetTransform()->GetPosition());
  SetIsBeingShocked(true);
  SetGlitchFrequency(kSparkGlitch);

  float glitch = 0.0f;
  float nextSpark = VPTimeInfo::Now() + kFirstSparkDelay;
  for (float t = 0.0f; t < 1.0f;) {
    // Here t is the share of onTime that has passed, so the loop lasts about onTime seconds.
    t += Time::Delta() / onTime;
    if (const float now = VPTimeInfo::Now(); now > nextSpark) {
      nextSpark = now + Random::Range(0.15f, 0.45f);
      ShockMech(Random::Range(0.5f, 2.0f) * damageMultiplier, EnemySoundType::GenericShockHit,
                GetTransform());
      glitch = kSparkGlitch;
      PlayShockBurst();
    }
    // The fade moves by 5 a second, so a spark's 1.5 is gone after 0.3 s.
    glitch = Math::MoveTowards(glitch, 0.0f, Time::Delta() / kGlitchFadeTime);
    SetGlitchFrequency(glitch);
    co_yield Wait::NextFrame();
  }
  EndShock();
  ReleaseCapturedPlugHead(false);
}

void PlugGun::EndShock() {
  // The glitch is set on a material group that is not this gun's own, so a gun without a shock
  // routine leaves it alone. DoReset and UnequipTool may call this when no shock is running.
  if (shockRoutine) SetGlitchFrequency(0.0f);
  std::exchange(shockRoutine, nullptr).StopIfActive();
  SetIsBeingShocked(false);
}

}  // namespace vp
