#pragma once

#include "game/npc/emotions/npc_emotion_manager.h"

namespace vp {

class NPCAnimationController_;
class VudeSequence;

/// A contestant's emotions and show moments as animations, and its press of the buzzer. Its
/// emotions change only through calls of other code: it does not hear its own lines.
class VudeNpcEmotionManager final : public NpcEmotionManager {
 public:
  Ref<VudeSequence> vudeSequence;
  Ref<NPCAnimationController_> npcController;
  /// The buzzer press is an animation, which ends the date itself when it calls `ButtonPush`.
  bool hasPushAnim = false;

  void PushAnimationNow();
  void ButtonPush();
  void TableAnimation(bool isStart);

 protected:
  void WhenStarted() override;
  void ApplyEmotionEffects(NpcEmotion e) override;

 private:
  VP_DESCRIBED(VudeNpcEmotionManager);
};

}  // namespace vp
