#pragma once

#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/enemies/sculptures/brains/bt_sculpture_actions.h"

namespace vp {

class DrawingSpring;
class ExtendingArms;
class HingeSpinAttack;
class LineRenderer;
class SculptureBase;

/// A Wheeler's Y arm, hung from its body on a drawn spring: when its health runs out, the piece is
/// flung off as a loose object and the arm reports its index.
class YSculptureDropArm final : public VulnerablePointSculpture {
 public:
  Event<int> armDroppedEvent;

  void DamageMade(float damage, Vec3 vel) override;

 private:
  VP_DESCRIBED(YSculptureDropArm);

  static constexpr float kFlingForce = 70.0f;  // times the hit's velocity

  Ref<SceneObject> pivot;
  Ref<DrawingSpring> drawSpring;
  Ref<LineRenderer> lineRender;
  Ref<VPObject> armVPO;
  int arm = 0;
};

/// Spins the arms fast and dashes the body round its starting point, side by side, for a while.
class ScultureChargingAttackAction final : public BTNPCAction {
 public:
  enum class DirState { Front, Back, Right, Left };

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void CloseGoToNext();
  void RollAround();

 private:
  VP_DESCRIBED(ScultureChargingAttackAction);

  Ref<SculptureBase> sculptureBase;
  float chargingTime = 10.0f;   // seconds
  float distanceCharge = 1.0f;  // metres from the goal at which the body turns
  Ref<HingeSpinAttack> hsAttack;
  Ref<ExtendingArms> stretchAttack;
  float addedForce = 20.0f;
  float addedRotation = 10.0f;
  Vec3 center;
  float startTime = 0.0f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  DirState dirState = DirState::Front;  // kept from one run to the next
};
VP_ENUM(ScultureChargingAttackAction::DirState, Front, Back, Right, Left);

}  // namespace vp
