#pragma once

#include "game/audio/vp_audio_event.h"

namespace vp {

/// A sound event that plays through the music manager, on the Music group.
class VPMusicEvent : public VPAudioEvent {
 public:
  /// The main clip, by which the manager tells that two events are the same music.
  virtual Ref<AudioClip> GetClip() const;
  virtual void PlayMusic(float fadeTime, bool skipFade = false);
  /// For wired events.
  virtual void PlayFromEvent();
  /// Its parent when it woke.
  Ref<Transform> GetStartParent() const { return startParent; }

  /// While it is the current music, it is kept under the manager's root and outlasts its scene.
  bool persistThroughSceneLoad = false;
  // These three only describe the piece.
  bool dynamic = false;
  int bars = 0;
  int tempo = 0;

 protected:
  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(VPMusicEvent);

  void StopIfCurrent();

  Ref<Transform> startParent;
};

/// Several music events that play together as one piece.
class VPLayeredMusicEvent final : public VPMusicEvent {
 public:
  void PlayMusic(float fadeTime, bool skipFade = false) override;
  /// Starts every layer, following `target` or else on itself. A refused layer's entry is empty.
  std::vector<Ref<Emitter>> PlayLayeredMusic(Ref<Transform> target);
  /// Raises the first `index` layers to full volume for their next play. `waitForSync` is ignored.
  void SetActiveLayers(int index, bool fade, bool waitForSync);
  Routine WaitAndSetActiveLayers(int index, bool fade);

  std::vector<Ref<VPMusicEvent>> layers;
  std::vector<float> layerVolumes;
  int bpm = 120;
  int activeLayers = -1;

 private:
  VP_DESCRIBED(VPLayeredMusicEvent);

  Routine C_FadeLayersIn(int count);
};

}  // namespace vp
