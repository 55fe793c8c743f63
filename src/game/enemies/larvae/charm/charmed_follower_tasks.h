#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class VPObject;

/// A companion trots after the puppet and gathers at the rally point, each at a spot of its own.
/// It leaps back when it loses the ground and reappears behind the mech when it falls off the
/// world or a lip cuts it off. Always Running.
class BtlTask_CharmedIdle final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  /// Puts back the fall handler that it found.
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_CharmedIdle);

  Vec3 GetFollowGoal() const;
  void FollowPuppet();
  void StopFollowLoop();
  void OnLoseGroundedness();
  void TeleportToCatchup();
  static Routine C_LeapBack(std::weak_ptr<BehaviorTreeTask> weak);

  MinMaxRange centerSeparationRange{0.2f, 0.8f};  ///< Metres off the rally point.

  Vec3 separationOffset;
  LarvaeBody::MoveTaskPtr followPuppetTask;
  VPAudio::HeldEmitter moveSfxLoopEmitter;
  int loopEmitterHandle = -1;
  std::function<void()> foundFallKillOverride;
};

/// What the glob in a variable sticks to: Success for the kind asked, or, checking for the scale,
/// for an object that is a scale of the data eater.
class BtlCon_CheckProjectileAttachment final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_CheckProjectileAttachment);

  SharedObject projectile;
  PuppetProjectile::AttachType attachType = PuppetProjectile::AttachType::NotAttached;
  bool checkForDataScale = false;
};

/// Writes the object that a glob sticks to (none for any other glob).
class BtlTask_GetVPObjectFromProjectile final : public BTLarvaeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_GetVPObjectFromProjectile);

  SharedObject inProjectile;
  SharedObject outVPObject;
};

/// Gulps a glob down: it bursts.
class BtlTask_EatTargetProjectile final : public BTLarvaeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_EatTargetProjectile);

  SharedObject projectile;
};

/// Goes to the object that a glob sticks to, leaping at it when the larva loses the ground on the
/// way, gets in and eats it up: Success once the object is gone.
class BtlTask_EatGlobbedObject final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatusResult; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_EatGlobbedObject);

  static Routine C_EatGlobbed(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_WaitWhileEating(std::weak_ptr<BehaviorTreeTask> weak);
  LarvaeBody::MoveTaskPtr ApproachTarget();

  SharedObject projectileVariable;
  float moveStuckFailTime = 5.0f;       ///< Seconds.
  float jumpDistance = 4.0f;            ///< Metres added to the object's size in the reach.
  float groundedCheckInterval = 0.25f;  ///< Seconds of game time.

  BehaviorTreeStatus queuedStatusResult = BehaviorTreeStatus::Inactive;
  Ref<PuppetProjectile> projectile;
  Ref<VPObject> targetVpObject;
  int loopSfxHandle = -1;
};

}  // namespace vp
