#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BouncerBrain;
class BouncersManager;
class MechCollisionTrigger;
class RLDZodidaCompoundController;
class VPConversationBeatData;

/// One bouncer conversation. Each visit to the bouncers plays the next of them, none within four
/// minutes of the last.
class BouncerSequence final : public VPSequenceBigCoroutine {
 public:
  /// Pause-friendly seconds between two bouncer conversations.
  static constexpr float k_minTimeBetweenSequences = 240.0f;

  void SetManager(Ref<BouncersManager> manager) { this->manager = manager; }
  /// Listens to the start trigger, or stops.
  void SetActive(bool active);

  bool ArePrerequisitesMet() override;
  void CleanUpSequence() override;
  /// The seen flag lives under the conversation's name.
  std::string GetSaveId() const override;

  /// Shared by all of them; the start is long past at first.
  static inline float lastSequenceStartTime = -k_minTimeBetweenSequences;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(BouncerSequence);

  void OnMechApproach();
  void OnMechLeave() { mechLeftFlag = true; }

  Ref<MechCollisionTrigger> sequenceStartTrigger;
  Ref<MechCollisionTrigger> sequenceEndTrigger;
  Ref<VPConversationBeatData> conversation;
  Ref<VPConversationBeatData> abortConversation;
  bool mechLeftFlag = false;
  Ref<BouncersManager> manager;
};

/// Keeps the compound's door shut by its bouncers until the player has met Zodida, and picks the
/// bouncer conversation that the next visit plays.
class BouncersManager final : public Component {
 public:
  /// Once, by the compound while it sets up.
  void Initialize(Ref<RLDZodidaCompoundController> controller);
  void StartedBouncerSequence();
  void SetPassable(bool passable);
  bool MetZodida() const { return metZodida; }

 private:
  VP_DESCRIBED(BouncersManager);

  void OnHasMetZodida();
  void OnPassingBy();

  Ref<SceneObject> blockEntranceRoot;
  Ref<MechCollisionTrigger> isPassableTrigger;
  BarkInstancePtr passableBarks;
  std::vector<Ref<BouncerBrain>> bouncers;
  std::vector<Ref<BouncerSequence>> bouncerSequences;
  Ref<BouncerSequence> postZodidaSequence;
  Ref<RLDZodidaCompoundController> controller;
  bool metZodida = false;
};

}  // namespace vp
