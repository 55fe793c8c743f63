#pragma once

#include "game/story/moments/base_sequence_moment.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class TransformProvider;
class VPAudioEvent;

/// A sequence that starts one sound, and does not wait for it.
class SimpleAudioSequence final : public VPSequenceBigCoroutine {
 private:
  VP_DESCRIBED(SimpleAudioSequence);

  Routine SequenceBody() override;

  Ref<VPAudioEvent> dialogue;
  Ref<Transform> audioPoint;
};

class PlaySFXSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(PlaySFXSequenceMoment);

  Routine C_RunMoment() override;

  Ref<VPAudioEvent> audio;
  bool waitForAudio = false;
  float delay = 0.0f;
  /// Without one, the sound plays on the event's own object.
  Ref<TransformProvider> sfxTarget;
};

}  // namespace vp
