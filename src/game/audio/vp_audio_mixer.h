#pragma once

#include "engine/scene/asset.h"
#include "game/audio/vp_audio_data.h"

namespace vp::VPAudio {

/// The game's own mixer: a tree of groups that only scale the volume and pitch of their emitters.
class VPAudioMixer final : public Asset {
 public:
  struct MixerGroup {
    VP_DESCRIBED(MixerGroup);

    /// In the audio manager's mixer; null for a root.
    std::shared_ptr<MixerGroup> GetParent() const;
    /// Its own times that of every ancestor.
    float GetTotalVolume() const;
    float GetTotalPitch() const;

    float GetVolume() const { return volume; }
    float GetPitch() const { return pitch; }
    void SetVolume(float value) { volume = value; }
    void SetPitch(float value) { pitch = value; }
    void ClearInputs() { inputs.clear(); }

    VPMixer groupName = VPMixer::Master;
    int parentIndex = -1;
    float volume = 1.0f;
    float pitch = 1.0f;
    /// The emitters that feed it now.
    std::vector<Ref<VPAudioEmitter>> inputs;
  };

  /// Null when there is none.
  std::shared_ptr<MixerGroup> GetMixerGroup(VPMixer groupName) const;
  void ClearAllInputs();
  void WhenLoaded() override;

  /// Each at the index of its `VPMixer` value.
  std::vector<std::shared_ptr<MixerGroup>> allMixers;

 private:
  VP_DESCRIBED(VPAudioMixer);
};

}  // namespace vp::VPAudio
