#pragma once

#include "engine/scene/component.h"

// Each takes the mean amplitude of a clip at its play position, ten times a second by default, and
// keeps the last value through silence.

namespace vp {

class VPAudioEvent;
class VPDialogueSource;
namespace VPAudio {
class VPAudioEmitter;
}

/// Of the line that a dialogue source is speaking.
class VPDialogueLoudness final : public Component {
 public:
  float GetLoudness() const { return loudness; }

  Ref<VPDialogueSource> source;

 private:
  VP_DESCRIBED(VPDialogueLoudness);

  static constexpr float step = 0.1f;
  static constexpr int kSampleCount = 1024;

  void WhenStarted() override;
  void EveryFrame() override;
  void SetLoudness(const VPAudio::VPAudioEmitter& emitter, bool isSpatialized);

  std::vector<float> clipSampleData;
  float loudness = 0.0f;
  float timer = 0.0f;
};

/// Of an emitter that it is given, and only when asked.
class ReadDialogueLoudness : public Component {
 public:
  /// Counts this frame, and measures when a step is full.
  void SetLoudness();

  Ref<VPAudioEvent> audio;
  Ref<VPAudio::VPAudioEmitter> source;
  float step = 0.1f;
  int sampleDataLength = 1024;
  float loudness = 0.0f;

 private:
  VP_DESCRIBED(ReadDialogueLoudness);

  void WhenStarted() override;

  std::vector<float> clipSampleData;
  float timer = 0.0f;
};

/// Of a sound event's latest play, by itself.
class ReadLoudness final : public ReadDialogueLoudness {
 private:
  VP_DESCRIBED(ReadLoudness);

  void EveryFrame() override;
};

}  // namespace vp
