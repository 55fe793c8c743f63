/*
 * Passes the moment's `_music` value to the sequence it refers to, which must be set, without ever
 * yielding.
 */
#include "game/audio/music/areas/play_apocalypse_music_sequence_moment.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PlayApocalypseMusicSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_sequence, _music); }

Routine PlayApocalypseMusicSequenceMoment::C_RunMoment() {
  _sequence->SetMusic(_music);
  co_return;
}

}  // namespace vp
