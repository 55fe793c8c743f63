#pragma once

#include <array>

#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class ShopVacTool;
class VPTool;
namespace VPAudio {
class VPAudioEmitter;
}

/// Runs side to side in front of the mech a few times, growling, re-aimed each time from where
/// the mech is and faces then.
class BtlTask_CircleMech final : public BTLarvaeAction {
 public:
  enum class CirclingPhase { None, WaitingForValidPath, Shimmying };
  enum class ShimmyPointFailStrategy { EnterWaitingState, DoNothing, ForceSuccess };

  void OnAwake() override;
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_CircleMech);

  /// Whether a shimmy started, or the last one is done.
  bool TryShimmy(ShimmyPointFailStrategy strategy);
  bool TryFindShimmyPoint(bool allowFallback, Vec3& point);
  static Routine C_WaitForShimmyPoint(std::weak_ptr<BehaviorTreeTask> weak);

  float idleCircleRadius = 0.75f;                ///< Metres.
  MinMaxRangeInt shimmyCountRange{3, 6};         ///< The upper end is excluded.
  MinMaxRange shimmyDistanceRange{5.0f, 7.0f};   ///< Metres in front of the mech.
  MinMaxRange shimmyDegreesRange{10.0f, 30.0f};  ///< Off the mech's facing.
  float shimmyTimeoutDuration = 3.0f;            ///< Seconds.
  float taskTimeoutDuration = 20.0f;
  std::array<float, 3> radiusAttempts{1.0f, 0.5f, 0.25f};

  CirclingPhase phase = CirclingPhase::None;
  LarvaeBody::MoveTaskPtr activeShimmyTask;
  int maxShimmys = 0;
  float shimmyDirection = 0.0f;
  float shimmyDistance = 0.0f;
  int shimmyCounter = 0;
  float lastShimmyStartTimestamp = 0.0f;
  float taskStartTimestamp = 0.0f;
  Ref<Transform> mechFeet;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  bool isEnding = false;
  int loopSfxHandle = -1;
};
VP_ENUM(BtlTask_CircleMech::CirclingPhase, None, WaitingForValidPath, Shimmying);
VP_ENUM(BtlTask_CircleMech::ShimmyPointFailStrategy, EnterWaitingState, DoNothing, ForceSuccess);

/// Rears up in warning, then leaps at the mech's eye or one of its hands: latching onto the eye
/// bores into the mech, landing on a tool infests it, and anything else is a miss.
class BtlTask_JumpAtPlayer final : public BTLarvaeAction {
 public:
  enum class JumpStatus { NotJumping, ThreateningJump, Midair, HitMech, HitTool, Missed };

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_JumpAtPlayer);

  static Routine C_Jump(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_LatchOntoMech(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_ChewTool(std::weak_ptr<BehaviorTreeTask> weak);
  Vec3 DrawJumpTarget() const;
  void PulseTool() const;
  void OnContact(LarvaeBody& larva, Collider& other);
  void OnSuckedOrBlown(ShopVacTool& tool, float distance);

  bool giveWarning = true;
  float warningTime = 1.5f;         ///< Seconds.
  float targetPositionLag = 0.25f;  ///< Seconds by which the aim trails the target.
  float maxYVelocity = 15.0f;       ///< Metres a second.

  JumpStatus jumpStatus = JumpStatus::NotJumping;
  Ref<VPTool> hitTool;
  float potentialLandingTimestamp = -1.0f;
  Ref<VPAudio::VPAudioEmitter> chewingLoopEmitter;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};
VP_ENUM(BtlTask_JumpAtPlayer::JumpStatus, NotJumping, ThreateningJump, Midair, HitMech, HitTool,
        Missed);

}  // namespace vp
