#pragma once

#include <vector>

#include "game/npc/emotions/npc_emotion_manager.h"

namespace vp {

class GenericNPCBrain;
class VPDialogueData;

/// When one of the plaza's crowd is angered, Razoze may apologise for the player, which startles
/// it.
class EmotionManagerPlazaNPC final : public NpcEmotionManager {
 private:
  VP_DESCRIBED(EmotionManagerPlazaNPC);

  void ApplyEmotionEffects(NpcEmotion e) override;
  int ChooseLine();

  Ref<GenericNPCBrain> brain;
  std::vector<Ref<VPDialogueData>> sorryHit;
  bool _sayInOrder = false;
  bool _canRepeat = false;
  float chanceOfTalking = 0.6f;

  int curr = 0;
  int prev = 0;  // of the last random choice
};

}  // namespace vp
