/*
 * Starts sound events as steps of a sequence, at a given transform or on the event's own object.
 * Only PlaySFXSequenceMoment can wait for its sound to end.
 */
#include "game/dialogue/moments/sound_moments.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/story/moments/transform_provider.h"

namespace vp {

VP_DESCRIBE(SimpleAudioSequence, VPSequenceBigCoroutine) { VP_FIELDS(dialogue, audioPoint); }

Routine SimpleAudioSequence::SequenceBody() {
  dialogue->PlayEvent(audioPoint);
  // The sequence finishes one frame after the start, however long the sound is.
  co_yield Wait::NextFrame();
  MarkFinished();
}

VP_DESCRIBE(PlaySFXSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(audio, waitForAudio, delay, sfxTarget);
}

Routine PlaySFXSequenceMoment::C_RunMoment() {
  if (delay > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  // The emitter is kept so that the loop below can poll it; without waitForAudio the moment ends
  // in the frame in which the sound starts.
  const VPAudio::HeldEmitter emitter =
      sfxTarget ? audio->PlayEvent(sfxTarget->ProvideTransform()) : audio->PlayOnSelf();
  while (waitForAudio && emitter.IsPlaying()) co_yield Wait::NextFrame();
}

}  // namespace vp
