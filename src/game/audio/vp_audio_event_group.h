#pragma once

#include "game/audio/vp_audio_event.h"

namespace vp {

/// Plays and stops, as one, the sound events on and below its object that were active as it woke.
/// A play answers each event's emitter, empty when refused, in a list that the next one overwrites.
class VPAudioEventGroup final : public Component {
 public:
  using Emitters = std::vector<Ref<VPAudio::VPAudioEmitter>>;

  const Emitters& PlayEventsOnSelf();
  const Emitters& PlayEvents(Ref<Transform> target, float fadeInTime = 0.0f,
                             bool reserveEmitter = false, bool ignoreSpamFilter = false);
  const Emitters& PlayEvents(Vec3 position, VPSpaces space, float fadeInTime = 0.0f,
                             bool reserveEmitter = false, bool ignoreSpamFilter = false);
  void StopEvents();

  /// Also stops them on disable.
  bool playOnEnable = false;

 private:
  VP_DESCRIBED(VPAudioEventGroup);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

  const Emitters& PlayEach(FunctionRef<Ref<VPAudio::VPAudioEmitter>(VPAudioEvent&)> play);

  std::vector<Ref<VPAudioEvent>> childEvents;
  Emitters returnCache;
};

}  // namespace vp
