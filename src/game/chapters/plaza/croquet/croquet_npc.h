#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/chapters/plaza/croquet/croquet_manager.h"
#include "game/chapters/plaza/plaza_npc.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"

namespace vp {

class CroquetBall;
class CroquetBallTalker;
class MoveWithPhysics;
class RigidBody;
class VPBarkManager;
class VPCustomDialogueActionHandle;
class Wicket;

/// Vazer or Vurara at croquet: walks to the side of the ball, aims at its next wicket, swings,
/// strikes, and comments the game.
class CroquetNPC final : public PlazaNPC {
 public:
  static const VPCustomDialogueActionHandle vazerMove;
  static const VPCustomDialogueActionHandle vazerShoot;

  CroquetManager::Player player = CroquetManager::Player::vazer;
  Ref<CroquetBall> myBall;
  /// Of the talking balls on the body.
  Color color;
  Ref<MoveWithPhysics> movement;
  Ref<RigidBody> rb;
  Ref<Transform> startingTarget;
  Ref<Animator> a;
  /// metres beside the ball while aiming
  float shotOffset = 1.0f;
  float distanceFromBall = 1.0f;
  /// metres, level, from the shot position that count as there
  float closeEnough = 0.2f;
  Ref<Wicket> wicket;
  /// From the ball to the aim point; not normalised.
  Vec3 shotDirection;
  bool isMyTurn = false;
  bool won = false;
  bool triggeredRabidWicket = false;
  Ref<VPBarkManager> barks;
  std::vector<Ref<CroquetBallTalker>> talkers;
  Ref<VPBarkContainer> onScoreBark;
  Ref<VPBarkContainer> onMissBark;
  Ref<VPBarkContainer> onPlayerScoreBark;
  Ref<VPBarkContainer> onPlayerMissBark;
  Ref<VPBarkContainer> onPlayerInterfereBark;
  Ref<VPBarkContainer> onBallHitMineBark;
  Ref<VPBarkContainer> onWinBark;
  Ref<VPBarkContainer> onLoseBark;
  Ref<VPBarkContainer> onGameOverBark;
  Ref<VPBarkContainer> wicketOnMoundBark;
  Ref<VPBarkContainer> wicketJumpingBark;
  Ref<VPBarkContainer> stakeMovingBark;
  Ref<VPBarkContainer> holeTooSmallBark;
  BarkInstancePtr onScoreInstance;
  BarkInstancePtr onMissInstance;
  BarkInstancePtr onPlayerScoreInstance;
  BarkInstancePtr onPlayerMissInstance;
  BarkInstancePtr onPlayerInterfereInstance;
  BarkInstancePtr onBallHitMineInstance;
  BarkInstancePtr onWinInstance;
  BarkInstancePtr onLoseInstance;
  BarkInstancePtr onGameOverInstance;
  BarkInstancePtr wicketOnMoundInstance;
  BarkInstancePtr wicketJumpingInstance;
  BarkInstancePtr stakeMovingInstance;
  BarkInstancePtr holeTooSmallInstance;
  // Kept for content; not used.
  Ref<SceneObject> myMallet;
  Ref<Component> loudness;
  bool targetingPlayerBall = false;

  /// A point to the side of the shot line.
  Vec3 shotStandOffset() const;
  Vec3 shotPos() const;

  /// Walks up to the ball and shoots.
  RoutineHandle PlayTurn();
  RoutineHandle GoToBall();
  RoutineHandle TakeShot();
  void EndTurn();
  void TossBall();
  /// Strikes the ball; the swing calls it at the moment of impact.
  void HitBall();
  /// Plays the bark of the reaction, if it has one.
  void GetReaction(CroquetManager::Reaction reaction);

  Routine StartTurn();
  Routine ShootRoutine();

 private:
  VP_DESCRIBED(CroquetNPC);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  Routine PlayFullTurn();
  void ComputeShotDirection();
  bool BallHeld() const;

  DgActionSubscriptionGroup dgSubscriptions;
};

}  // namespace vp
