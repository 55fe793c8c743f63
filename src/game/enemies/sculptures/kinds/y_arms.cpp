/*
 * Holds an arm that comes off when its health runs out, and a behaviour tree action that makes a
 * sculpture roll about a fixed point. The arm is loosened into an ordinary object and its side
 * reported through armDroppedEvent. The action strengthens the mover in OnStart; each OnUpdate
 * then places a small sphere beside the stored centre as the mover's target, and turns to the next
 * direction when the body gets close.
 */
#include "game/enemies/sculptures/kinds/y_arms.h"

#include "engine/content/describe.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/kinds/wheeler_enemy.h"
#include "game/enemies/sculptures/parts/spinning_parts.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/visuals/curved_lines.h"

namespace vp {
namespace {

Vec3 DirectionOf(ScultureChargingAttackAction::DirState state) {
  using DirState = ScultureChargingAttackAction::DirState;
  switch (state) {
    case DirState::Front:
      return Vec3::Forward();
    case DirState::Back:
      return Vec3::Back();
    case DirState::Right:
      return Vec3::Right();
    case DirState::Left:
      return Vec3::Left();
  }
  // Reached only by a value outside the four named directions.
  return Vec3::Forward();
}

}  // namespace

VP_DESCRIBE(YSculptureDropArm, VulnerablePointSculpture) {
  VP_FIELDS(pivot, drawSpring, lineRender, armVPO, arm, armDroppedEvent);
}

VP_DESCRIBE(ScultureChargingAttackAction, BTNPCAction) {
  VP_FIELDS(sculptureBase, chargingTime, distanceCharge, hsAttack, stretchAttack, addedForce,
            addedRotation);
}

void YSculptureDropArm::DamageMade(float damage, Vec3 vel) {
  VulnerablePointSculpture::DamageMade(damage, vel);
  if (vulnerableSpotHealth > 0.0f) return;
  if (pivot) pivot->SetActive(false);
  if (armVPO) {
    armVPO->GetTransform()->SetParent(droppedObject);
    armVPO->isConsumable = true;
    armVPO->isGlitchable = true;
    if (armVPO->rb) armVPO->rb->AddForce(vel * kFlingForce);
    const Ref<SceneObject> piece = armVPO->GetSceneObject();
    // Checked first so that further damage to a broken arm does not add a second component.
    if (!piece->FindComponent<VobbinVPHit>()) piece->AddComponent<VobbinVPHit>();
  }
  if (drawSpring) drawSpring->SetEnabled(false);
  if (lineRender) lineRender->SetEnabled(false);
  armDroppedEvent.Raise(arm);
}

void ScultureChargingAttackAction::OnStart() {
  queuedTaskStatus = BehaviorTreeStatus::Running;
  BTNPCAction::OnStart();
  if (!npcBase) return;
  if (const Ref<MoveWithPhysics> mover = npcBase->moveWithPhysics) {
    // Built from the NPC's own getters, not the mover's present values, so the bonus is not added
    // on top of an earlier one through this field.
    mover->_maxForce = addedForce + npcBase->GetOMaxForce();
    mover->rotationStrength = addedRotation + npcBase->GetORotation();
    mover->_counterForce = 1.0f;
    mover->_reductionFactor = 1.0f;
  }
  if (npcBase->animator && sculptureBase) {
    sculptureBase->SetEyeAnimation(SculptureBase::EyeAnimState::Watching);
  }
  // Fixed for the whole charge: the sphere's positions are offsets from this point, not from the
  // moving body.
  center = npcBase->body ? npcBase->body->GetPosition() : npcBase->GetTransform()->GetPosition();
  if (hsAttack) hsAttack->StartRotation();
  // Holds elapsed seconds, not a clock time; OnUpdate adds each frame to it.
  startTime = 0.0f;
}

BehaviorTreeStatus ScultureChargingAttackAction::OnUpdate() {
  startTime += Time::Delta();
  // The two helpers below use npcBase unchecked and rely on this test. Without an NPC the action
  // just waits out chargingTime and succeeds.
  if (npcBase) CloseGoToNext();
  return startTime > chargingTime ? BehaviorTreeStatus::Success : BehaviorTreeStatus::Running;
}

void ScultureChargingAttackAction::CloseGoToNext() {
  // Goes first so that the distance below is measured to the sphere's position for this frame.
  RollAround();
  if (!npcBase->smallWanderSphere || !npcBase->body) return;
  if (Distance(npcBase->smallWanderSphere->GetTransform()->GetPosition(),
               npcBase->body->GetPosition()) < distanceCharge) {
    // Wraps from 3 back to 0. The new direction takes effect at the next update, and OnStart does
    // not reset it, so a later charge resumes from there.
    dirState = static_cast<DirState>((static_cast<int>(dirState) + 1) % 4);
  }
}

void ScultureChargingAttackAction::RollAround() {
  if (!npcBase->smallWanderSphere) return;
  const Ref<Transform> sphere = npcBase->smallWanderSphere->GetTransform();
  sphere->SetPosition(center + DirectionOf(dirState));
  if (npcBase->moveWithPhysics) npcBase->moveWithPhysics->_target = sphere;
}

}  // namespace vp
