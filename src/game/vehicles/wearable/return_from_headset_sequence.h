#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPConversationBeatData;
class VPDialogueData;

/// A short beat when the pilotable headset docks back in the mech: a long conversation, or a
/// single line once Rezovudov's secret spot has been seen.
class ReturnFromHeadsetSequence final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ReturnFromHeadsetSequence);

  Ref<VPConversationBeatData> longConversation;
  Ref<VPDialogueData> smallConverstaion;
  Ref<VPSequenceBigCoroutine> rezovudovSecretSpotSequence;
};

/// Asks for its sequence at the first dock after each enabling.
class ReturnFromHeadsetSequenceTrigger final : public Component {
 public:
  void QueueSequence();
  void PlaySequence();
  void UnqueueSequence();

 private:
  VP_DESCRIBED(ReturnFromHeadsetSequenceTrigger);

  void WhenEnabled() override { QueueSequence(); }
  void WhenDisabled() override { UnqueueSequence(); }

  Ref<VPSequenceBigCoroutine> sequence;
  bool sequenceQueued = false;
};

}  // namespace vp
