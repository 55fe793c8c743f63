#pragma once

#include "game/npc/emotions/npc_emotion_manager.h"

namespace vp {

class RoroEyeTalker;

/// Shows the emotion of the mech seen from outside on its eye.
class RoroEyeEmotionManager final : public NpcEmotionManager {
 public:
  Ref<RoroEyeTalker> eyeTalker;  ///< Optional.

 protected:
  void ApplyEmotionEffects(NpcEmotion e) override;

 private:
  VP_DESCRIBED(RoroEyeEmotionManager);
};

/// A marker on the mech's body; it does nothing.
class RoroEmotionManager final : public Component {
 private:
  VP_DESCRIBED(RoroEmotionManager);
};

}  // namespace vp
