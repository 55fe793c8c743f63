/*
 * Plays emotions and show moments as animations on the NPC controller and turns a buzzer press
 * into the end of the date. With `hasPushAnim` set, a press starts the button animation first and
 * the date's end waits for a later call of `ButtonPush`; otherwise `PushAnimationNow` makes that
 * call at once.
 */
#include "game/characters/bar/vude_npc_emotion_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/characters/bar/npc_animation_controller.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

using NPCAnimations = NPCAnimationController_::NPCAnimations;

VP_DESCRIBE(VudeNpcEmotionManager, NpcEmotionManager) {
  VP_FIELDS(vudeSequence, npcController, hasPushAnim);
  VP_OPERATIONS(PushAnimationNow, ButtonPush, TableAnimation);
}

void VudeNpcEmotionManager::WhenStarted() {
  // A sequence assigned beforehand is kept, and the search through the parents is a fallback.
  if (!vudeSequence) vudeSequence = FindInParents<VudeSequence>();
}

void VudeNpcEmotionManager::PushAnimationNow() {
  if (hasPushAnim) {
    npcController->SetAnimation(NPCAnimations::Button);
  } else {
    ButtonPush();
  }
}

void VudeNpcEmotionManager::ButtonPush() {
  GlobalCoroutineContainer::AddThread(vudeSequence->DateEndDateCoroutine(), vudeSequence);
}

void VudeNpcEmotionManager::TableAnimation(bool isStart) {
  npcController->SetAnimation(isStart ? NPCAnimations::StartTurn : NPCAnimations::EndTurn);
}

// An emotion without a case leaves the running animation as it is. Surprise borrows the turn that
// `TableAnimation(true)` plays.
void VudeNpcEmotionManager::ApplyEmotionEffects(NpcEmotion e) {
  if (!npcController) return;
  switch (e) {
    case NpcEmotion::Cheery:
      npcController->SetAnimation(NPCAnimations::Happy);
      break;
    case NpcEmotion::Surprised:
      npcController->SetAnimation(NPCAnimations::StartTurn);
      break;
    case NpcEmotion::Angry:
      npcController->SetAnimation(NPCAnimations::Angry);
      break;
    default:
      break;
  }
}

}  // namespace vp
