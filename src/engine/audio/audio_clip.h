#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/scene/asset.h"

namespace vp {

/// Decoded sound. It never changes once shared, so the output's thread may read it.
struct SampleData {
  int GetFrameCount() const { return static_cast<int>(values.size()) / channels; }

  int channels = 1;
  int sampleRate = 48000;
  /// -1..1, the channels in turn.
  std::vector<float> values;
};

/// A sound: a ".wav" or ".ogg" file of the content folder, or a `SynthClip`. Counts and offsets are
/// in samples of one channel.
class AudioClip : public Asset {
 public:
  AudioClip() = default;
  explicit AudioClip(SampleData decoded);

  /// In seconds.
  float GetLength() const;
  virtual int GetSampleCount() const { return samples ? samples->GetFrameCount() : 0; }
  virtual int GetSampleRate() const;

  /// Fills `out` from `offset` on, the channels in turn; what lies outside the clip reads as 0.
  void ReadSamples(std::span<float> out, int offset) const;
  /// Never null.
  const std::shared_ptr<const SampleData>& GetSamples() const;

 protected:
  /// Called once, when the samples of a clip that was given none are first needed.
  virtual SampleData MakeSamples() const { return {}; }

 private:
  VP_DESCRIBED(AudioClip);

  mutable std::shared_ptr<const SampleData> samples;
};

}  // namespace vp
