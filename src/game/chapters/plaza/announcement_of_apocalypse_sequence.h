#pragma once

#include "engine/base/enum.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class SequenceMomentQueue;
class VPAudioEvent;

/// The announcement as a beat of authored moments, with the limbo and apocalypse music that one of
/// its moments switches.
class AnnouncementOfApocalypseSequence final : public VPSequenceBigCoroutine {
 public:
  enum class Music { None = 0, Limbo = 1, Apocalypse = 2 };

  Ref<SequenceMomentQueue> _momentSequenceQueue;
  Ref<VPAudioEvent> _limboMusic;
  Ref<VPAudioEvent> _apocalypseMusic;

  /// Silences the plaza's music first. The limbo music leaves the apocalypse music playing.
  void SetMusic(Music music);

  bool ArePrerequisitesMet() override { return true; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(AnnouncementOfApocalypseSequence);
};
VP_ENUM(AnnouncementOfApocalypseSequence::Music, None, Limbo, Apocalypse);

}  // namespace vp
