#pragma once

#include "game/audio/vp_audio_emitter.h"

namespace vp::QuarnTools {

/// Absent, or back in its pool.
inline bool NullOrInactive(Ref<VPAudio::VPAudioEmitter> emit) {
  return !emit || emit->availableInPool;
}

inline bool PlayingThisEvent(Ref<VPAudio::VPAudioEmitter> emit, Ref<VPAudioEvent> evt) {
  return !NullOrInactive(emit) && emit->lastPlayedEvent == evt;
}

}  // namespace vp::QuarnTools
