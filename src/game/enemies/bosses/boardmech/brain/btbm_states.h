#pragma once

#include "engine/behaviour/behavior_tree_variable.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"

namespace vp {

class BoardMechMalletTrap;
class BoardMechWeakSpot;
class IBoardMechHitReceiver;
namespace VPAudio {
class VPAudioEmitter;
}

/// Throws the player's mech off the boss when it stands on it.
void ThrowPlayerOff(const BoardMechBody& body, float mass, float velocity);

/// The boss caught on a trap: it falls onto its hands and lies stunned, with its weak spots open,
/// until its time runs out or the player breaks one; then it gets up and throws the player off.
class BtbmTask_StunnedState final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;
  void OnWeakSpotPopped(BoardMechWeakSpot& ws, int remainingHealth);
  void HandleMalletCollision(ObjectTrigger& reporter, const Collision& collision,
                             ObjectTrigger::ImpactType collisionType);
  float stunnedDuration() const {
    return isEasyMode ? stunnedDurationEasyMode : stunnedDurationNormalMode;
  }

 private:
  VP_DESCRIBED(BtbmTask_StunnedState);

  Routine C_FallWaitAndRecover();
  Routine C_Recover(float startDelay);
  void ShatterMalletTrap(Ref<IBoardMechHitReceiver> receiver);
  void StopWarningLoop();

  Vec3 fakeMalletCastExtents{14.0f, 7.0f, 7.0f};
  float stunnedDurationEasyMode = 1200.0f;
  float stunnedDurationNormalMode = 50.0f;
  float throwOffMass = 300.0f;
  float throwOffVelocity = 25.0f;
  SharedObject hitMalletTrap;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
  RoutineHandle fallAndRecoverRoutine;
  Ref<VPAudio::VPAudioEmitter> recoverWarningEmitter;
  bool hasPlayerBoardedBackboard = false;
  float hurryUpTs = -1.0f;
  Ref<BoardMechMalletTrap> malletTrapVal;
  bool isEasyMode = false;
};

/// The boss with every weak spot broken: it collapses and crawls round the arena, ever slower,
/// and stops once the player twists the plug at its head's entrance. It never ends by itself.
class BtbmTask_TankDestroyedState final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }
  void OnEntrancePlugTwisted();

 private:
  VP_DESCRIBED(BtbmTask_TankDestroyedState);

  Routine C_Enter();
  Routine C_SlowDown();
  /// The crawl slows to a stop over a second, then ends.
  void SlowDownCircling();

  float throwOffMass = 300.0f;
  float throwOffVelocity = 25.0f;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
  bool hasSlowedDown = false;
  /// The plug was twisted before the crawl began.
  bool isSlowDownDue = false;
  BoardMechBody::MoveTaskPtr circlingTask;
};

/// A shortcut into the destroyed state, for trying it out.
class BtbmTask_DebugTanksDestroyedState final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }

 private:
  VP_DESCRIBED(BtbmTask_DebugTanksDestroyedState);

  Routine C_Enter();

  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
};

}  // namespace vp
