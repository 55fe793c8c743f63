/*
 * Keeps a base emotion and a timed fleeting one, and hands the one to show to ApplyEmotionEffects.
 * Requests come from direct calls or, if a dialogue source is set, from its emotion actions. A
 * setter updates the fields first, then raises the event if the shown emotion changes, and applies
 * the effects last.
 */
#include "game/npc/emotions/npc_emotion_manager.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(NpcEmotionManager, Component) {
  VP_FIELDS(defaultFleetingEmotionDuration, dialogueSource);
  VP_OPERATIONS(SetBaseEmotion, ClearBaseEmotion, SetFleetingEmotion, ClearFleetingEmotion);
  VP_READOUT("activeEmotion", self.GetActiveEmotion());
}

void NpcEmotionManager::WhenStarted() {
  if (!dialogueSource) return;
  dialogueSource->AddActionListener(Ref<IDialogueActionListener>(this),
                                    VPDialogueAction::OutputType::Emotion);
}

void NpcEmotionManager::EveryFrame() {
  if (fleetingEmotionTimer < 0.0f) return;
  // A timer of 0.02 with frames of 0.016 seconds falls to 0.004 and runs out in the second frame.
  fleetingEmotionTimer -= Time::Delta();
  // The timer rests at 0, so this shows the base emotion anew in every frame.
  if (fleetingEmotionTimer <= 0.0f) ClearFleetingEmotion();
}

bool NpcEmotionManager::TryConsumeDialogueAction(const DialogueInstancePtr& /*playbackInstance*/,
                                                 const VPDialogueAction& dialogueEvent) {
  if (dialogueEvent.IsEmotionFleeting()) {
    SetFleetingEmotion(dialogueEvent.emotion, dialogueEvent.emotionDuration);
  } else {
    SetBaseEmotion(dialogueEvent.emotion);
  }
  return true;
}

void NpcEmotionManager::SetBaseEmotion(NpcEmotion inEmotion) {
  // Must be read before the fields change, or the comparison below would not see what was shown
  // until now.
  const NpcEmotion shown = GetActiveEmotion();
  fleetingEmotion = NpcEmotion::Default;
  fleetingEmotionTimer = 0.0f;
  baseEmotion = inEmotion;
  // If a fleeting Angry is showing and Angry becomes the base, no event is raised, but the effects
  // are still applied.
  if (inEmotion != shown) onNewEmotion.Raise(*this, inEmotion, 0.0f);
  ApplyEmotionEffects(baseEmotion);
}

void NpcEmotionManager::SetFleetingEmotion(NpcEmotion emotion, float duration) {
  const NpcEmotion shown = GetActiveEmotion();
  fleetingEmotion = emotion;
  // If the default is 0 as well, the emotion is applied once and the next frame goes back to the
  // base.
  fleetingEmotionTimer = duration > 0.0f ? duration : defaultFleetingEmotionDuration;
  if (emotion != shown) onNewEmotion.Raise(*this, emotion, duration);
  ApplyEmotionEffects(fleetingEmotion);
}

void NpcEmotionManager::ClearFleetingEmotion() {
  fleetingEmotion = NpcEmotion::Default;
  fleetingEmotionTimer = 0.0f;
  ApplyEmotionEffects(baseEmotion);
}

VP_DESCRIBE(AnimatorNpcEmotionManager, NpcEmotionManager) { VP_FIELDS(_animator); }

void AnimatorNpcEmotionManager::ApplyEmotionEffects(NpcEmotion e) {
  constexpr int EmotionPropertyId = Animator::Hash(EMOTION_PROPERTY);
  _animator->SetInt(EmotionPropertyId, ToInt(e));
}

}  // namespace vp
