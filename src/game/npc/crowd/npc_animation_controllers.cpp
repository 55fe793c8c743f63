/*
 * Forwards a brain's triggers by name to an animator, if one is set. The derived controller writes
 * numbers instead: an idle number in OnInit, and a speed each time UpdateAnimationState is called.
 */
#include "game/npc/crowd/npc_animation_controllers.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {
namespace {

constexpr int AP_IdleState = Animator::Hash("idleState");
constexpr int AP_MovmentSpeed = Animator::Hash("movementSpeed");

}  // namespace

VP_DESCRIBE(GenericNPCAnimationController, Component) {
  VP_FIELDS(_animator);
  VP_OPERATIONS(UpdateAnimationState);
}

void GenericNPCAnimationController::Init(Ref<GenericNPCBrain> brain) {
  // Stored before OnInit runs, so that an override can already use GetBrain.
  _brain = brain;
  OnInit();
}

void GenericNPCAnimationController::SetAnimationTrigger(std::string_view triggerName) {
  if (_animator) _animator->SetTrigger(triggerName);
}

VP_DESCRIBE(DerekNPCAnimationController, GenericNPCAnimationController) { VP_FIELDS(_idleState); }

void DerekNPCAnimationController::OnInit() { GetAnimator()->SetInt(AP_IdleState, _idleState); }

void DerekNPCAnimationController::SetAnimationTrigger(std::string_view triggerName) {
  // Any other trigger name leaves the number as it is.
  if (triggerName == "Idle") _idleState = 0;
  if (triggerName == "Panic") _idleState = 1;
}

void DerekNPCAnimationController::UpdateAnimationState() {
  // Height is left out: a velocity of (3, 9, 4) gives a speed of 5.
  GetAnimator()->SetFloat(AP_MovmentSpeed, GetBrain()->GetNavigator()->GetVelocity().XZ().Length());
}

}  // namespace vp
