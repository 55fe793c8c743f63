#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class HedgeChunk;
class LarvaeSpawnGroup;
class MeshRenderer;
class TransformFollow;
class TransformTargetRocket;
class VPAudioEvent;

/// A topiary figure of the waltz, built from hedge chunks. It dances by following its rig, can be
/// set on fire as a clue, spawns larvae while it attacks, and dies when every chunk still standing
/// is held. Dead, it falls as a separate body; a reset sinks it and raises it whole.
class WaltzBush final : public Component, public IResettable {
 public:
  enum class State {
    Inactive = 0,
    DancingKinematic = 1,
    AttackingPlayer = 2,
    Regrowing = 3,
    Dead = 4
  };

  static constexpr float larvaeSpawnRate = 15.0f;     ///< seconds
  static constexpr float larvaeSpawnVarience = 7.0f;  ///< seconds
  /// Metres that a reset sinks the bush, and seconds for each way.
  static constexpr float kSinkDepth = 5.0f;
  static constexpr float kSinkSeconds = 0.4f;
  /// Further attempts to regrow a chunk that refused, and seconds between them.
  static constexpr int kRegrowRetries = 6;
  static constexpr float kRegrowRetryDelay = 0.1f;

  /// Stretches the larvae's repeat interval; the waltz raises it on later visits.
  int larvaeSpawnTimeModifier = 1;
  Ref<LarvaeSpawnGroup> larvaeSpawner;

  State GetState() const { return bushState; }
  /// Enters the state.
  void SetState(State state);
  /// Every chunk still standing (intact and shown, or regrowing) is held.
  bool ShouldDie() const;
  bool ShouldDieOrDead() const;
  void EnableFire();
  void DisableFire();
  void SetConsumable(bool s);
  void SetRocketTarget(Ref<Transform> t);
  Ref<Transform> GetRocketTarget() const;
  /// Raises the bush whole at its start, from wherever it is; the handle ends when it stands.
  RoutineHandle PreWaltzSetup();

  bool IsRegrowing() const;
  bool IsOnFire() const { return isOnfire; }
  bool IsDefeated() const { return bushState == State::Dead; }
  float GetNextTimeToAttack() const { return nextTimeToAttack; }

  void DoReset() override { SetToInitialState(); }
  bool ResetIgnoresCheckpoints() const override { return true; }
  void SetToInitialState();

 private:
  VP_DESCRIBED(WaltzBush);

  void WhenWoken() override;
  void EveryFrame() override;

  void DanceTick();
  void AttackTick();
  void ScheduleNextAttack(float low, float high);
  void SetActiveIfDifferent(const Ref<SceneObject>& object, bool active);
  static Routine C_PreWaltzSetup(Ref<WaltzBush> bush);
  Routine C_ResetPosition(bool renderHandle);
  static Routine C_RetryRegrow(Ref<WaltzBush> bush, Ref<HedgeChunk> chunk);
  static bool TryRegrow(HedgeChunk& chunk);
  void StopDeathBody();

  Ref<TransformTargetRocket> rocket;
  Ref<TransformFollow> transformFollow;
  Ref<Transform> centerOfMasstarget;
  Ref<SceneObject> fireParticleRoot;
  Ref<Transform> deathFireRoot;
  /// The first chunk also stands for the whole bush.
  std::vector<Ref<HedgeChunk>> chunks;
  Ref<VPAudioEvent> fireSFX;
  Ref<VPAudioEvent> resetSFX;
  Ref<SceneObject> aliveRoot;
  Ref<SceneObject> deathRoot;
  Ref<Transform> startTrans;
  /// Optional: a tag shown over the bush while it attacks, so that a player who sees only the
  /// screen tells the bushes that turn on the mech from those that only dance.
  Ref<SceneObject> _attackingTag;

  State bushState = State::Inactive;
  bool isOnfire = false;
  /// Pause-friendly time of the next larvae spawn.
  float nextTimeToAttack = 0.0f;
  Ref<Transform> startParent;
  Ref<Transform> startDeathParent;
  Ref<Transform> fireStartParent;
  Vec3 fireStartLocalPos;
  Quat fireStartLocalRot;
  std::vector<Ref<MeshRenderer>> aliveRenderers;
  std::vector<Ref<MeshRenderer>> deadRenderers;
  RoutineHandle resetRoutine;
};
VP_ENUM(WaltzBush::State, Inactive, DancingKinematic, AttackingPlayer, Regrowing, Dead);

}  // namespace vp
