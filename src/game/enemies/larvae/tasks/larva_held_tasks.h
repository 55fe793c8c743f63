#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class MindHandTool;

/// Wriggles and squeals while someone holds the larva. Always Running.
class BtlTask_GrabbedState final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return BehaviorTreeStatus::Running; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_GrabbedState);

  Ref<VPAudio::VPAudioEmitter> loopEmitter;
};

class BtlCon_IsGrabbed final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsGrabbed);
};

/// Sits up in its pot and watches the player; inside the mech it bites a finger off a data-body
/// hand that stays too close. About one larva in six is squirrely: pulled by the mind hand, it
/// fails, which takes it out of its pot. The end always takes the larva out of its pot.
class BtlTask_PottedState final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_PottedState);

  static Routine C_Bite(std::weak_ptr<BehaviorTreeTask> weak);
  void OnMindHandPull(LarvaeBody& larva, MindHandTool& hand);
  /// Of the player's two hands, the one to watch and bite; none without a player.
  Ref<MindHandTool> GetClosestUnbittenHand() const;
  bool IsWithinBiteReach(const MindHandTool& hand) const;

  float biteDataHandDist = 0.2f;  ///< Metres from the mouth.

  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Running;
  RoutineHandle biteCoroutine;
  float biteProxCounter = 0.0f;
  bool isSquirrely = false;
};

class BtlCon_IsPotted final : public BTLarvaeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_IsPotted);
};

/// Puts one of the mech's fixed points into a variable.
class BtlTask_LoadTarget final : public BehaviorTreeAction {
 public:
  enum class TargetId { Invalid = 0, MechEye = 1, MechFeet = 2 };

  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_LoadTarget);

  TargetId targetId = TargetId::Invalid;
  SharedObject targetObj;
};
VP_ENUM(BtlTask_LoadTarget::TargetId, Invalid, MechEye, MechFeet);

}  // namespace vp
