/*
 * Turns a requested mood or action into one animator trigger and records the request for the
 * statePlaying readout.
 */
#include "game/characters/bar/npc_animation_controller.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(NPCAnimationController_, Component) {
  VP_FIELDS(npcAnimator);
  VP_OPERATIONS(SetAnimation);
  VP_READOUT("statePlaying", self.statePlaying);
}

void NPCAnimationController_::SetAnimation(NPCAnimations npcAnim) {
  // Without an animator the request is dropped and statePlaying keeps its old value.
  if (!npcAnimator) return;
  statePlaying = npcAnim;
  switch (npcAnim) {
    case NPCAnimations::Idle:
      npcAnimator->SetTrigger(idle);
      break;
    case NPCAnimations::Happy:
      npcAnimator->SetTrigger(happy);
      break;
    case NPCAnimations::Annoyed:
      npcAnimator->SetTrigger(annoyed);
      break;
    case NPCAnimations::Angry:
      npcAnimator->SetTrigger(angry);
      break;
    case NPCAnimations::Button:
      npcAnimator->SetTrigger(button);
      break;
    case NPCAnimations::StartTurn:
      npcAnimator->SetTrigger(startTurn);
      break;
    case NPCAnimations::EndTurn:
      npcAnimator->SetTrigger(endTurn);
      break;
    // Recorded as the current state but fires no trigger, so the animator carries on with what it
    // was playing.
    case NPCAnimations::NONE:
      break;
  }
}

}  // namespace vp
