#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "game/audio/vp_audio_mixer.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class VPAudioEvent;
class SteamEventPool;
class VPEnemySoundEventPool;

namespace VPAudio {

class VPAudioPool;

/// The audio service of the global base scene: it starts sounds on pooled emitters, holds them
/// paused, keeps the mech interior's sounds around the listener and ducks music under dialogue.
class VPAudioManager final : public Component {
 public:
  /// Layers 8, 19 to 23 and 30.
  static constexpr uint32_t interiorLayers = 0x40F80100;

  /// The one that woke last, which the globals hold too; empty while there is none.
  static Ref<VPAudioManager> Find();

  /// These skip the event's own spam limit, culling and book-keeping. They answer nothing when the
  /// pool is full, which is logged, or when the emitter would not play.
  Ref<VPAudioEmitter> PlayEvent(VPAudioEvent& event, Ref<Transform> target, bool reserveEmitter);
  Ref<VPAudioEmitter> PlayEvent(VPAudioEvent& event, Ref<Transform> target,
                                std::optional<double> dspTime, bool reserveEmitter);
  /// `wasPoolFull` tells the two kinds of refusal apart.
  Ref<VPAudioEmitter> PlayEvent(VPAudioEvent& event, Vec3 position, bool reserveEmitter,
                                bool* wasPoolFull = nullptr);
  Ref<VPAudioEmitter> GetEmitter(const VPAudioEvent& event, Ref<Transform> target,
                                 bool reserveEmitter);

  static bool AudioTargetInMechInterior(Ref<Transform> target);
  /// Empty while there is no mech.
  static Ref<Transform> GetInteriorAudioRoot();
  /// Where in the world a sound at this position of a space is heard.
  static Vec3 GetHeardPosition(Vec3 position, VPSpaces space);
  /// The space that a sound following `target` plays in.
  static VPSpaces GetSpaceOf(Ref<Transform> target) {
    return AudioTargetInMechInterior(target) ? VPSpaces::MechInterior : VPSpaces::World;
  }
  /// Beyond the event's `maxDistance` from the listener; never within the mech.
  static bool EventOutOfRange(const VPAudioEvent& event, Vec3 position);

  /// In Hz, from 4000 (muffled) to 22000 (open).
  void SetLowpassFilter(float value);

  /// What plays now stays paused until every caller has resumed or released.
  void PauseAllActiveAudioEmitters(Ref<Object> caller);
  void ResumeAllActiveAudioEmitters(Ref<Object> caller);
  /// Lets go without resuming anything.
  void ReleasePauseLock(Ref<Object> caller, bool returnPausedEmitters);

  Ref<VPAudioPool> spatializedPool;
  Ref<VPAudioPool> flatPool;
  Ref<VPEnemySoundEventPool> enemySoundPool;
  /// Limits the loops of the spa's steam vents.
  Ref<SteamEventPool> steamPool;
  Ref<VPAudioMixer> mixer;

  std::shared_ptr<VPAudioMixer::MixerGroup> sfxMixer;
  std::shared_ptr<VPAudioMixer::MixerGroup> musicMixer;
  std::shared_ptr<VPAudioMixer::MixerGroup> dialogueMixer;

  /// Where the Music group, and the SFX group with it, rests while nobody speaks.
  float baseMusicVolume = 1.0f;
  float baseSfxVolume = 1.0f;
  /// How far both drop under dialogue.
  float duckValue = 0.15f;

 private:
  VP_DESCRIBED(VPAudioManager);

  void WhenWoken() override;
  void WhenStarted() override;
  void AfterFrame() override;

  void PlaceInteriorAudioRoot();
  void DuckUnderDialogue();

  static inline Ref<VPAudioManager> instance;

  std::vector<Ref<Object>> _pauseCallers;
};

}  // namespace VPAudio
}  // namespace vp
