#pragma once

// For the talkers' .cpp files. A talker maps the loudness of a voice onto something visible.

#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/npc/npc_identity.h"

namespace vp::Talkers {

inline float Read(Ref<AudioSourceLoudness> loudness, bool isFiltered) {
  return isFiltered ? loudness->GetFilteredLoudness() : loudness->lerpLoudness;
}

/// Has a loudness without a dialogue source listen to this character's.
void ListenByDefaultTo(NpcIdentity identity, AudioSourceLoudness& loudness);

}  // namespace vp::Talkers
