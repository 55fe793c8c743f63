#pragma once

#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"

namespace vp {

class AudioSourceLoudness;

/// Dovevod, who looks at the player or stares into space.
class DovevodVPNPC final : public VPNpc {
 public:
  void LookAtPlayer();
  void LookInToSpace();

 private:
  VP_DESCRIBED(DovevodVPNPC);

  Ref<Transform> transSpace;  // what he stares at when lost in thought
};

/// Davod, whose mouth follows the loudness of his speech.
class VPDustyNPC final : public VPNpc {
 public:
  void Talk();

 private:
  VP_DESCRIBED(VPDustyNPC);

  void EveryFrame() override;

  Ref<Transform> mouth;
  Ref<Transform> talkTarget;  // at full loudness
  Ref<Transform> talkbase;    // at rest
  Ref<AudioSourceLoudness> loudness;
};

/// Ruzadideve, whom the merge hotel's sequences place and show.
class VPRuzadideveNpc final : public VPNpc {
 public:
  void SetInPosition(Ref<Transform> target);
  void SetInPosition(Vec3 position, Quat rotation);
  void SetActive(bool active);
  Ref<NpcHand> GetMainHand() const { return _hand; }

 private:
  VP_DESCRIBED(VPRuzadideveNpc);

  Ref<NpcHand> _hand;
};

/// Vizaru, whose jaw opens by the loudness of his speech, and stays where it was when he stops.
class VizaruNPC : public VPNpc {
 public:
  void Talk();

 protected:
  void EveryFrame() override;

 private:
  VP_DESCRIBED(VizaruNPC);

  Ref<AudioSourceLoudness> loudness;
  Ref<Transform> startScale;  // closed
  Ref<Transform> maxScale;    // fully open
  Ref<Transform> mouth;
  float mouthScalar = 6.0f;
};

/// Zavod's feelings are kept, and show nowhere.
class ZavodEmotionManager final : public NpcEmotionManager {
 protected:
  void ApplyEmotionEffects(NpcEmotion /*emotion*/) override {}

 private:
  VP_DESCRIBED(ZavodEmotionManager);
};

}  // namespace vp
