#pragma once

#include "game/chapters/plaza/announcement_of_apocalypse_sequence.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

/// Switches the announcement's music, and ends at once.
class PlayApocalypseMusicSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(PlayApocalypseMusicSequenceMoment);

  Routine C_RunMoment() override;

  Ref<AnnouncementOfApocalypseSequence> _sequence;
  AnnouncementOfApocalypseSequence::Music _music = AnnouncementOfApocalypseSequence::Music::None;
};

}  // namespace vp
