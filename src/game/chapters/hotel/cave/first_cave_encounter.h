#pragma once

#include "engine/math/color.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

namespace VPAudio {
class VPAudioEmitter;
}  // namespace VPAudio

class EnvironmentalPropertiesHelper;
class IntroAcolyteCave;
class VPAudioEvent;
class VPMusicEvent;

/// The first visit's opening: the boat carries the mech into the cave to music, a poem and the
/// acolytes' chant, while the light turns, and a conversation plays.
class FirstCaveEncounterSequence final : public VPSequenceBigCoroutine {
 public:
  /// Seconds over which the light takes the chant's colour.
  static constexpr float kChantLightSeconds = 2.0f;

  void ChantingStarts();
  void HaltMusicAndPoem();
  /// The ride's music again, after the lead acolyte's interruption.
  void ContinueMusic();

  Ref<VPConversationBeatData> startConvo;
  Ref<IntroAcolyteCave> introCaveMovement;
  Ref<VPMusicEvent> musicBeforeChanting;
  Ref<VPAudioEvent> audioChanting;
  Ref<VPAudioEvent> angPoem;
  Ref<EnvironmentalPropertiesHelper> propertiesHelper;
  Color to;
  Ref<VPAudio::VPAudioEmitter> angPoemCache;

 private:
  VP_DESCRIBED(FirstCaveEncounterSequence);

  Routine SequenceBody() override;
};

/// The last conversation of the first visit.
class EndOf160_FirstVisit final : public VPSequenceBigCoroutine {
 public:
  Ref<VPConversationBeatData> caveLastSequence;

 private:
  VP_DESCRIBED(EndOf160_FirstVisit);

  Routine SequenceBody() override;
};

/// Marks the first visit's encounter in the scene; it does nothing itself.
class FirstCaveEncounterController final : public Component {
 private:
  VP_DESCRIBED(FirstCaveEncounterController);
};

}  // namespace vp
