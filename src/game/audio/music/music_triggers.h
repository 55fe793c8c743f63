#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;
class VPMusicEvent;

/// Plays a music event past the manager, and reports when that event has been destroyed.
class OnMusicFinishedEvent final : public Component {
 public:
  /// Does nothing while it is already waiting.
  void Play();

  Event<> OnMusicFinished;

 private:
  VP_DESCRIBED(OnMusicFinishedEvent);

  void WhenStarted() override;
  Routine C_PlayAndWait();

  Ref<VPMusicEvent> _musicEvent;
  bool _playOnStart = true;
  bool _isPlayed = false;
};

/// Swaps the music when anything enters its trigger, and back when anything leaves.
class LocalMusicTrigger final : public Component {
 private:
  VP_DESCRIBED(LocalMusicTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  Ref<VPMusicEvent> musicEvent;
  /// What was current at the last entry.
  Ref<VPAudioEvent> cachedMusicEvent;
};

/// Does nothing; old scenes still name it.
class VPMusicHelpers final : public Component {
  VP_DESCRIBED(VPMusicHelpers);
};

}  // namespace vp
