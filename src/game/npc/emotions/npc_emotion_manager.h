#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/npc/npc_emotion.h"

namespace vp {

class Animator;
class VPDialogueSource;
class VPNpc;

/// What a character feels: a lasting base emotion, and for a while a fleeting one over it. Derived
/// classes show it.
class NpcEmotionManager : public Component, public IDialogueActionListener {
 public:
  virtual void InitializeFromNpc(Ref<VPNpc> npcOwner) { npc = npcOwner; }
  bool TryConsumeDialogueAction(const DialogueInstancePtr& playbackInstance,
                                const VPDialogueAction& dialogueEvent) override;

  /// Also ends a fleeting emotion.
  void SetBaseEmotion(NpcEmotion inEmotion);
  void ClearBaseEmotion() { SetBaseEmotion(NpcEmotion::Default); }
  /// In scaled seconds; 0 or less takes the manager's default.
  void SetFleetingEmotion(NpcEmotion emotion, float duration = 0.0f);
  void ClearFleetingEmotion();

  bool IsActiveEmotionFleeting() const { return fleetingEmotionTimer > 0.0f; }
  NpcEmotion GetActiveEmotion() const {
    return IsActiveEmotionFleeting() ? fleetingEmotion : baseEmotion;
  }
  NpcEmotion GetBaseEmotion() const { return baseEmotion; }
  NpcEmotion GetFleetingEmotion() const { return fleetingEmotion; }
  Ref<VPNpc> GetNpc() const { return npc; }

  /// When a request changes what is shown, with the duration as it was asked for (0 for a base
  /// emotion). The end of a fleeting emotion raises nothing.
  Event<NpcEmotionManager&, NpcEmotion, float> onNewEmotion;

 protected:
  void WhenStarted() override;
  void EveryFrame() override;
  /// At every request, and with the base emotion in every frame without a fleeting one.
  virtual void ApplyEmotionEffects(NpcEmotion e) = 0;

  float defaultFleetingEmotionDuration = 0.0f;
  Ref<VPDialogueSource> dialogueSource;  // optional

 private:
  VP_DESCRIBED(NpcEmotionManager);

  NpcEmotion baseEmotion = NpcEmotion::Default;
  NpcEmotion fleetingEmotion = NpcEmotion::Default;
  float fleetingEmotionTimer = 0.0f;
  Ref<VPNpc> npc;
};

/// Writes the emotion's number to an animator.
class AnimatorNpcEmotionManager : public NpcEmotionManager {
 public:
  static constexpr std::string_view EMOTION_PROPERTY = "Emotion";

 protected:
  void ApplyEmotionEffects(NpcEmotion e) override;

 private:
  VP_DESCRIBED(AnimatorNpcEmotionManager);

  Ref<Animator> _animator;
};

}  // namespace vp
