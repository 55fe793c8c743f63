/*
 * Passes the emotion it is given on to the eye talker, and drops it when none is assigned.
 */
#include "game/characters/roro/roro_eye_emotion_manager.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/talkers/roro_eye_talker.h"

namespace vp {

VP_DESCRIBE(RoroEyeEmotionManager, NpcEmotionManager) { VP_FIELDS(eyeTalker); }

VP_DESCRIBE(RoroEmotionManager, Component) {}

void RoroEyeEmotionManager::ApplyEmotionEffects(NpcEmotion e) {
  if (eyeTalker) eyeTalker->ApplyEmotion(e);
}

}  // namespace vp
