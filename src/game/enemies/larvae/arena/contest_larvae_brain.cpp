/*
 * Steers one larva through the contest by swapping its behaviour tree and writing that tree's
 * variables. In the frenzy a glob that lands on an object may start a chase, which lasts until
 * ClearPursuedProjectile undoes it: when the glob or the object is taken, when a new glob is
 * obeyed or when the larva goes idle. The discipline round runs no tree from here but a coroutine,
 * whose timer climbs to 1, rolls for restraint and either starts over or dives. hasDisciplineDived
 * tells EndDisciplineRound whether the larva still has to be sent at the food.
 */
#include "game/enemies/larvae/arena/contest_larvae_brain.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/math/random.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/components/motion/transform_shaker.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_minigame.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(ContestLarvaeBrain, Component) {
  VP_FIELDS(baseBrain, body, arCon, warningIndicator, idleBehavior, frenzyBehavior,
            fx_sweatParticles, fx_stunnedParticles, headShaker, isPlayerLarvae,
            frenzyPuppetSpeedModifier, fastestSweatEmissionRate, headShakeFrequencySpectrum,
            headShakeAmplitudeSpectrum, onReceiveFrenzyPuppetCommand, onChooseFrenzyTarget,
            onFrenzyStunned, onMidResistance, onDisciplineDive, onDisciplineResist);
  VP_OPERATIONS(SetToIdleState, RunFrenzyChallenge, ExecuteStunBomb, ClearPursuedProjectile,
                EnableSweatingAndShaking, DisableSweatingAndShaking, ResetPositionAfterFall);
  VP_READOUT("contestantIndex", self.contestantIndex);
  VP_READOUT("surivorIndex", self.surivorIndex);
  VP_READOUT("minigameState", self.minigameState);
  VP_READOUT("hasDisciplineDived", self.hasDisciplineDived);
  VP_READOUT("isDefeated", self.IsDefeated());
}

namespace {

// Before the timer of an attempt reaches 1, the larva is encouraged at 0.4 and warns at 0.8.
constexpr float kMidResistanceMark = 0.4f;
constexpr float kWarnBiteMark = 0.8f;
constexpr float kMidResistanceMaxSpeed = 3.0f;
constexpr float kAttemptJitter = 0.5f;  // seconds either way
constexpr float kSingingAttemptSlowdown = 0.5f;
constexpr float kAttemptSlowdown = 0.75f;
// The shake input reaches 1 when the timer is at about 0.83, so sweat and shakes peak just after
// the bite warning at 0.8.
constexpr float kSweatShakePerTimer = 1.2f;
constexpr float kFallResetLift = 0.5f;  // metres above the frenzy floor's centre

}  // namespace

void ContestLarvaeBrain::WhenWoken() {
  if (warningIndicator) warningIndicator->GetSceneObject()->SetActive(false);
  // Opponents don't subscribe, so the player's globs can't steer them. WhenDestroyed removes the
  // handler under the same condition.
  if (isPlayerLarvae) {
    if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
      manager->GetCharmManager().OnProjectileAttach.Add(
          *this, &ContestLarvaeBrain::ReactToProjectileImpact);
    }
  }
  // The body keeps this action for later, so the lambda holds a Ref and tests it at each call.
  const Ref<ContestLarvaeBrain> self = this;
  body->fallKillOverrideAction = [self] {
    if (self) self->ResetPositionAfterFall();
  };
  body->useMoreFrequentFallKillChecks = true;
}

void ContestLarvaeBrain::WhenDestroyed() {
  if (!isPlayerLarvae) return;
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    manager->GetCharmManager().OnProjectileAttach.Remove(
        *this, &ContestLarvaeBrain::ReactToProjectileImpact);
  }
}

// A contestant without a base brain counts as defeated, which keeps it out of the survivors.
bool ContestLarvaeBrain::IsDefeated() const { return !baseBrain || baseBrain->IsDefeated(); }

// The trees

void ContestLarvaeBrain::SetToIdleState() {
  // Leaving the frenzy state first makes ReactToProjectileImpact ignore further globs. The chase
  // is then undone while its tree still runs, so the speed boost and the indicator don't carry
  // over into idling.
  minigameState = MinigameState::None;
  ClearPursuedProjectile();
  baseBrain->RunBehavior(idleBehavior);
}

void ContestLarvaeBrain::RunFrenzyChallenge() {
  minigameState = MinigameState::Frenzy;
  baseBrain->RunBehavior(frenzyBehavior);
}

void ContestLarvaeBrain::ExecuteStunBomb() {
  // This only raises the flag. It stays up until the tree reaches its stunned task, which lowers
  // it, and IsStunFlagSet reports that gap.
  baseBrain->behaviorRunner->SetVariableValue(k_btVarStunFlag, true);
  onFrenzyStunned.Raise();
}

bool ContestLarvaeBrain::IsStunFlagSet() const {
  // A tree that lacks the variable reads as not stunned.
  const auto flag = baseBrain->behaviorRunner->GetVariable(k_btVarStunFlag);
  return flag && flag->Get<bool>();
}

// The puppet's globs in the frenzy

void ContestLarvaeBrain::ReactToProjectileImpact(PuppetProjectile& projectile) {
  if (minigameState != MinigameState::Frenzy) return;
  OnFrenzyPuppetImpact(projectile);
}

void ContestLarvaeBrain::OnFrenzyPuppetImpact(PuppetProjectile& projectile) {
  if (projectile.attachType != PuppetProjectile::AttachType::VPObject) return;
  // With a chance of 0.7, a roll of 0.7 or less obeys.
  const bool obeyed = Random::Value() <= frenzyGlobRespectChance;
  if (obeyed && projectile.attachedObj) {
    // The old chase has to go before the references are overwritten, since its handlers sit on the
    // old glob and object. It also resets the speed and hides the indicator, so it can't come
    // after the lines that set them.
    ClearPursuedProjectile();
    pursuedProjectile = &projectile;
    pursuedObject = projectile.attachedObj;
    projectile.onPreDespawn.Add(*this, &ContestLarvaeBrain::OnPursuedProjectileGone);
    pursuedObject->onInfesterAdded.Add(*this, &ContestLarvaeBrain::OnPursuedObjectInfested);
    body->SetSpeedModifier(frenzyPuppetSpeedModifier);
    if (warningIndicator) warningIndicator->GetSceneObject()->SetActive(true);
    // Written before the tree is restarted, so that the new run finds the target in place.
    baseBrain->behaviorRunner->SetVariableValue(k_btVarPuppetTarget, Ref<Object>(pursuedObject));
    // A larva stunned by a bomb, whose stunned task has not begun yet, keeps its tree.
    if (!body->IsInfesting() && !IsStunFlagSet()) baseBrain->ResetBehaviorExecution();
  }
  onReceiveFrenzyPuppetCommand.Raise(obeyed);
}

void ContestLarvaeBrain::ClearPursuedProjectile() {
  // With nothing chased this does nothing, so callers needn't ask first. One of the two references
  // is enough to go on, as either may be empty by itself.
  if (!pursuedProjectile && !pursuedObject) return;
  body->SetSpeedModifier(1.0f);
  if (warningIndicator) warningIndicator->GetSceneObject()->SetActive(false);
  if (baseBrain->behaviorRunner->GetVariable(k_btVarPuppetTarget)) {
    baseBrain->behaviorRunner->SetVariableValue(k_btVarPuppetTarget, Ref<Object>());
  }
  if (pursuedObject) {
    pursuedObject->onInfesterAdded.Remove(*this, &ContestLarvaeBrain::OnPursuedObjectInfested);
  }
  if (pursuedProjectile) {
    pursuedProjectile->onPreDespawn.Remove(*this, &ContestLarvaeBrain::OnPursuedProjectileGone);
  }
  pursuedProjectile = nullptr;
  pursuedObject = nullptr;
}

// The temptation of the discipline round

RoutineHandle ContestLarvaeBrain::EnterDisciplineLoop(Ref<VPObject> objectOfDesire,
                                                      float attemptInterval,
                                                      float nonsingingRestraintChance,
                                                      float singingRestraintChance) {
  disciplineLoopCoroutine = GlobalCoroutineContainer::AddThread(
      C_DisciplineLoop(objectOfDesire, attemptInterval, nonsingingRestraintChance,
                       singingRestraintChance),
      this);
  return disciplineLoopCoroutine;
}

void ContestLarvaeBrain::EndDisciplineRound(Ref<VPObject> food) {
  // The loop is stopped before the forced dive, or its timer could still run out and send the
  // larva a second time.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(disciplineLoopCoroutine)) {
    disciplineLoopCoroutine.Stop();
  }
  if (!hasDisciplineDived) AttackDisciplineFoodDummy(food);
}

bool ContestLarvaeBrain::IsPuppetSinging() const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->puppetTool && mech->puppetTool->IsSinging();
}

float ContestLarvaeBrain::GetRestraintChance(float nonsinging, float singing) const {
  // An opponent takes the mean of both chances, whatever the puppet does: 0.4 and 0.8 give 0.6.
  if (!isPlayerLarvae) return (nonsinging + singing) * 0.5f;
  return IsPuppetSinging() ? singing : nonsinging;
}

Routine ContestLarvaeBrain::C_DisciplineLoop(Ref<VPObject> objectOfDesire, float attemptInterval,
                                             float nonsingingRestraintChance,
                                             float singingRestraintChance) {
  hasDisciplineDived = false;
  // The speed is the timer's rise per second before the slowdown. An interval of 2 draws from 1.5
  // to 2.5 seconds, so a speed between 0.4 and about 0.67. The interval has to be above 0.5 for
  // the divisor to stay positive.
  const auto newAttemptSpeed = [attemptInterval] {
    return 1.0f / (attemptInterval + Random::Range(-kAttemptJitter, kAttemptJitter));
  };
  float speed = newAttemptSpeed();
  float timer = 0.0f;
  EnableSweatingAndShaking();
  while (true) {
    while (timer >= 1.0f) {
      const float chance = GetRestraintChance(nonsingingRestraintChance, singingRestraintChance);
      // A restraint chance of 0.6 gives in on rolls above 0.6.
      if (chance < Random::Value()) {
        DisableSweatingAndShaking();
        AttackDisciplineFoodDummy(objectOfDesire);
        co_return;
      }
      onDisciplineResist.Raise(*this);
      if (warningIndicator) warningIndicator->GetSceneObject()->SetActive(false);
      speed = newAttemptSpeed();
      // Zero ends the inner loop, and whatever the timer had gained beyond 1 is dropped.
      timer = 0.0f;
      EnableSweatingAndShaking();
    }
    // Asked anew each frame, so starting or ending a song changes the pace in the middle of an
    // attempt. A drawn interval of 3 seconds takes 4 seconds without the song (3 / 0.75) and 6
    // with it (3 / 0.5).
    const bool slowedBySong = isPlayerLarvae && IsPuppetSinging();
    const float step =
        Time::Delta() * speed * (slowedBySong ? kSingingAttemptSlowdown : kAttemptSlowdown);
    const float next = timer + step;
    // Comparing the timer before and after the step picks the one frame that crosses the mark,
    // such as 0.39 to 0.41. Attempts drawn at a third of a second or less are too quick for the
    // encouragement and skip it.
    if (speed < kMidResistanceMaxSpeed && timer < kMidResistanceMark && next > kMidResistanceMark) {
      onMidResistance.Raise(*this);
    }
    if (timer < kWarnBiteMark && next > kWarnBiteMark) {
      if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
        manager->TryPlaySfx(manager->sfx_WarnBite, body->GetHeadTrans());
      }
      if (warningIndicator) warningIndicator->GetSceneObject()->SetActive(true);
    }
    timer = next;
    SetSweatShakeT(kSweatShakePerTimer * timer);
    co_yield Wait::NextFrame();
  }
}

void ContestLarvaeBrain::AttackDisciplineFoodDummy(Ref<VPObject> food) {
  onDisciplineDive.Raise(*this);
  // Needed here as well as in the loop: EndDisciplineRound can stop the loop in the middle of an
  // attempt, with the sweat and shakes still on.
  DisableSweatingAndShaking();
  hasDisciplineDived = true;
  body->DiveAndInfest(food, /*shouldEat=*/true, /*giveInfestedGravity=*/false, -1.0f);
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    manager->TryPlaySfx(manager->sfx_LeapAttack, body->GetHeadTrans());
  }
}

// Sweat and shakes

RoutineHandle ContestLarvaeBrain::SweatAndShakeSequence(float duration) {
  EnableSweatingAndShaking();
  // The emitter and the shaker keep the last strength written to them, so it is zeroed before the
  // tween's first step.
  SetSweatShakeT(0.0f);
  const Ref<ContestLarvaeBrain> self = this;
  return ZoExtensions::zoTween(
      this,
      [self](float t) {
        if (self) self->SetSweatShakeT(t);
      },
      duration);
}

void ContestLarvaeBrain::EnableSweatingAndShaking() {
  if (fx_sweatParticles) fx_sweatParticles->Play();
  if (headShaker) {
    headShaker->SetInitialValues();
    headShaker->SetEnabled(true);
  }
}

void ContestLarvaeBrain::SetSweatShakeT(float t) {
  // Squaring keeps the early part faint: t = 0.5 gives u = 0.25, which with the default ranges
  // means 2 particles a second and a shake frequency of 2.5.
  const float u = Math::Clamp01(t * t);
  if (fx_sweatParticles) {
    fx_sweatParticles->emissionRate = Math::Lerp(0.0f, fastestSweatEmissionRate, u);
  }
  if (headShaker) {
    headShaker->position.frequency = headShakeFrequencySpectrum.Lerp(u);
    headShaker->position.amount = headShakeAmplitudeSpectrum.Lerp(u);
  }
}

void ContestLarvaeBrain::DisableSweatingAndShaking() {
  if (warningIndicator) warningIndicator->GetSceneObject()->SetActive(false);
  if (fx_sweatParticles) fx_sweatParticles->Stop();
  if (headShaker) headShaker->SetEnabled(false);
}

// Falling off

void ContestLarvaeBrain::ResetPositionAfterFall() {
  const LarvaeArenaFrenzyMinigame& frenzy = *arCon->frenzyMinigame;
  const Vec3 center = frenzy.spawnCenter->GetPosition() + Vec3::Up() * kFallResetLift;
  Vec3 offset = body->GetHeadPosition() - center;
  // Dropping the height first makes the distance a flat one. With a radius of 5, a fall at (6,
  // -10, 8) from the centre becomes (6, 0, 8), 10 long, and is pulled in to (3, 0, 4). An offset
  // inside the radius is kept, so a zero vector isn't normalised.
  offset.y = 0.0f;
  const float radius = frenzy.spawnRadius;
  if (offset.LengthSquared() > radius * radius) offset = offset.Normalized() * radius;
  body->Teleport(VPTransform(center + offset, Quat::Identity()), true);
}

}  // namespace vp
