#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class BehaviorTreeAsset;
class EnemyLarvaeBrain;
class LarvaeArenaController;
class LarvaeBody;
class ParticleSystem;
class PuppetProjectile;
class TransformShaker;
class VPObject;

/// Turns an ordinary larva into one of the arena's contestants: it switches the larva between its
/// idle and frenzy trees, lets the puppet's globs steer the player's larva in the frenzy, stuns a
/// larva that eats a bomb, runs the temptation of the discipline round and puts a larva that falls
/// off the arena back on its floor. Other larvae's charms and the puppet's globs pass it by.
class ContestLarvaeBrain final : public Component {
 public:
  enum class MinigameState { None = 0, Frenzy = 1, Discipline = 2, SingleCombat = 3 };

  static constexpr std::string_view k_btVarStunFlag = "StunFlag";
  static constexpr std::string_view k_btVarPuppetTarget = "PuppetTarget";

  Ref<EnemyLarvaeBrain> baseBrain;
  Ref<LarvaeBody> body;
  Ref<LarvaeArenaController> arCon;
  /// Shown while the larva is about to give in or chases a glob.
  Ref<Transform> warningIndicator;
  Ref<BehaviorTreeAsset> idleBehavior;
  Ref<BehaviorTreeAsset> frenzyBehavior;
  Ref<ParticleSystem> fx_sweatParticles;
  Ref<ParticleSystem> fx_stunnedParticles;
  Ref<TransformShaker> headShaker;
  /// Only on contestant 0.
  bool isPlayerLarvae = false;

  float frenzyPuppetSpeedModifier = 1.5f;
  float fastestSweatEmissionRate = 8.0f;  ///< Particles a second.
  MinMaxRange headShakeFrequencySpectrum{2.0f, 4.0f};
  MinMaxRange headShakeAmplitudeSpectrum{0.01f, 0.03f};  ///< Metres.

  // Written by the contest and its rounds.
  int contestantIndex = 0;
  int surivorIndex = 0;
  MinigameState minigameState = MinigameState::None;
  float frenzyGlobRespectChance = 0.0f;  ///< 0 to 1.
  Ref<PuppetProjectile> pursuedProjectile;

  bool hasDisciplineDived = false;
  RoutineHandle disciplineLoopCoroutine;

  Event<bool> onReceiveFrenzyPuppetCommand;  ///< With whether it obeyed.
  Event<Ref<VPObject>> onChooseFrenzyTarget;
  Event<> onFrenzyStunned;
  Event<ContestLarvaeBrain&> onMidResistance;
  Event<ContestLarvaeBrain&> onDisciplineDive;
  Event<ContestLarvaeBrain&> onDisciplineResist;

  void SetToIdleState();
  void RunFrenzyChallenge();
  void ExecuteStunBomb();
  void NotifyChooseFrenzyTarget(Ref<VPObject> obj) { onChooseFrenzyTarget.Raise(obj); }
  void ClearPursuedProjectile();

  /// Tempts the larva with the object until it gives in or the round ends it. Restraint chances
  /// are 0 to 1; the interval is seconds between attempts.
  RoutineHandle EnterDisciplineLoop(Ref<VPObject> objectOfDesire, float attemptInterval,
                                    float nonsingingRestraintChance, float singingRestraintChance);
  /// A larva that has held out dives at the food now.
  void EndDisciplineRound(Ref<VPObject> food);
  /// The handle of the tween that brings sweat and shakes to full over `duration` seconds.
  RoutineHandle SweatAndShakeSequence(float duration);
  void EnableSweatingAndShaking();
  void DisableSweatingAndShaking();
  void SetSweatShakeT(float t);
  /// The body's fall that would kill: back onto the frenzy floor, towards where it fell.
  void ResetPositionAfterFall();

  /// The brain's defeat, as the contest reads it.
  bool IsDefeated() const;

 private:
  VP_DESCRIBED(ContestLarvaeBrain);

  void WhenWoken() override;
  void WhenDestroyed() override;

  void ReactToProjectileImpact(PuppetProjectile& projectile);
  void OnFrenzyPuppetImpact(PuppetProjectile& projectile);
  void OnPursuedProjectileGone(PuppetProjectile& /*projectile*/) { ClearPursuedProjectile(); }
  void OnPursuedObjectInfested(LarvaeBody& /*infester*/) { ClearPursuedProjectile(); }
  bool IsStunFlagSet() const;
  Routine C_DisciplineLoop(Ref<VPObject> objectOfDesire, float attemptInterval,
                           float nonsingingRestraintChance, float singingRestraintChance);
  void AttackDisciplineFoodDummy(Ref<VPObject> food);
  float GetRestraintChance(float nonsinging, float singing) const;
  bool IsPuppetSinging() const;

  Ref<VPObject> pursuedObject;
};
VP_ENUM(ContestLarvaeBrain::MinigameState, None, Frenzy, Discipline, SingleCombat);

}  // namespace vp
