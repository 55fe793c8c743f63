#pragma once

#include <memory>
#include <vector>

#include "engine/audio/rolloff_mode.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"

namespace vp {

class AudioClip;

/// A clip with its own share of a sound's settings. Records that list one share it.
struct VPAudioClip {
  VP_DESCRIBED(VPAudioClip);

  VPAudioClip() = default;
  explicit VPAudioClip(Ref<AudioClip> clip, float volume = 1.0f, float spatialBlend = 1.0f)
      : clip(clip), volume(volume), spatialBlend(spatialBlend) {}
  /// Takes all but `spatialized` from `other`, which may be null.
  explicit VPAudioClip(const std::shared_ptr<VPAudioClip>& other);

  Ref<AudioClip> clip;
  float volume = 1.0f;
  /// The share of a one-shot that plays on the spatial source.
  float spatialBlend = 1.0f;
  /// False plays this clip flat, whatever the event says.
  bool spatialized = true;
};

struct VPAudioClipRandomContainer {
  VP_DESCRIBED(VPAudioClipRandomContainer);

  /// Null when there are none.
  std::shared_ptr<VPAudioClip> GetRandomClip() const;

  std::vector<std::shared_ptr<VPAudioClip>> clips{std::make_shared<VPAudioClip>()};
};

namespace VPAudio {

class VPAudioEmitter;

/// The groups of the game's mixer; each value is the group's index in the mixer asset.
enum class VPMixer {
  Null = -1,
  Master,
  Dialogue,
  SFX,
  Music,
  Drones,
  Larvae,
  MechSFX,
  BossFightBackgroundFx,
  BossFightForegroundFx,
  MusicDad,
  SfxDad,
  _COUNT,
};
VP_ENUM(VPMixer, Master, Dialogue, SFX, Music, Drones, Larvae, MechSFX, BossFightBackgroundFx,
        BossFightForegroundFx, MusicDad, SfxDad, _COUNT, Null);

/// Reusable fall-off settings, as dialogue sources and lines hold them.
struct VPAudioSpatializationData {
  VP_DESCRIBED(VPAudioSpatializationData);

  bool isSpatialized = true;
  RolloffMode rollOffMode = RolloffMode::Logarithmic;
  float minDistance = 3.0f;
  float maxDistance = 15.0f;
  float dopplerLevel = 0.0f;
  float spread = 0.0f;
  Curve customFalloffCurve;
};

/// Everything that describes a sound: its clips, and how they are chosen, placed and mixed.
struct VPAudioData {
  VP_DESCRIBED(VPAudioData);

  enum class EventType {
    OneShot,          ///< `clipData`, once.
    Random,           ///< One of `clipDataArray`.
    Step,             ///< The next of `clipDataArray`.
    Loop,             ///< `clipData`, until stopped.
    MultiShot,        ///< All of `clipDataArray` at once.
    Dialogue,         ///< `clipData`, once, on the Dialogue group.
    MultishotRandom,  ///< One clip of every container at once.
    StepRandom,       ///< One clip of the next container.
    DSPScheduled,     ///< `clipData`, once, at a time on the audio clock.
    RandomLoop,       ///< One of `clipDataArray`, until stopped.
  };
  enum class Quality { Stereo, Low, High };

  bool ShouldLoop() const;
  /// Such sounds share an emitter per target, always play out, and return to the pool by a timer.
  bool ShouldPlayAudioSourceOneShot() const;
  bool UsesClipDataArray() const;
  /// The entry for a play of one clip, or null. It does not advance the step.
  std::shared_ptr<VPAudioClip> GetAudioClip() const;
  void RandomizePitch();
  /// Shares the clip entries with `other`, and leaves `switchToFlatOnMechPosession`, `roroAudio`
  /// and `attachedEmitter` as they are.
  void CopyFrom(const VPAudioData& other);
  void CopySettingsFromSpatializationData(const VPAudioSpatializationData& settings);

  /// Turns flat while the player possesses the mech.
  bool switchToFlatOnMechPosession = false;
  /// On an emitter's copy: the emitter stays out of its pool until it is stopped.
  bool isMusic = false;
  EventType eventType = EventType::OneShot;
  bool updateSpatializationSettings = false;
  bool updateRoomGainSettings = true;
  bool overrideDefaultMixer = false;
  VPMixer overrideMixer = VPMixer::Master;
  /// The onboard AI's voice, which is repeated at its talk point in the mech.
  bool roroAudio = false;

  std::shared_ptr<VPAudioClip> clipData;
  std::vector<std::shared_ptr<VPAudioClip>> clipDataArray{std::make_shared<VPAudioClip>()};
  std::vector<std::shared_ptr<VPAudioClipRandomContainer>> randomClipArray{
      std::make_shared<VPAudioClipRandomContainer>()};

  bool mute = false;
  int stepIndex = 0;
  /// Placed in the world, on an emitter of the spatialised pool; otherwise flat.
  bool spatialized = false;
  bool spatializePostEffects = false;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  /// Unaffected by the mixer's pitch and by slow motion.
  bool bypassMixerPitch = false;
  bool randomizePitch = false;
  /// The least and the greatest.
  Vec2 pitchRandomRange;
  bool randomLoopStart = false;
  int priority = 128;
  float volume = 1.0f;
  float pitch = 1.0f;
  float stereoPan = 0.0f;
  float spatialBlend = 1.0f;
  float reverbZoneMix = 1.0f;

  // For the emitter's `SpatialAudioSource`. The gain is in decibels.
  float gain = 0.0f;
  float listenerAlpha = 0.0f;
  float listenerSharpness = 0.0f;
  float emitterAlpha = 0.0f;
  float emitterSharpness = 0.0f;
  bool enableOcclusion = false;
  float intensity = 0.0f;
  bool enableNearField = false;
  float nearFieldgain = 0.0f;
  Quality quality = Quality::Low;

  RolloffMode rollOffMode = RolloffMode::Logarithmic;
  /// In metres. The greater is also the radius within which a loop plays on its own object.
  float minDistance = 1.0f;
  float maxDistance = 100.0f;
  float dopplerLevel = 0.0f;
  float spread = 0.0f;
  Curve customFalloffCurve;
  bool useSpatializationData = true;
  /// Refuses plays farther than `distanceToCull` metres from the listener.
  bool distanceCull = false;
  float distanceToCull = 0.0f;
  Ref<VPAudioEmitter> attachedEmitter;
};
VP_ENUM(VPAudioData::EventType, OneShot, Random, Step, Loop, MultiShot, Dialogue, MultishotRandom,
        StepRandom, DSPScheduled, RandomLoop);
VP_ENUM(VPAudioData::Quality, Stereo, Low, High);

}  // namespace VPAudio
}  // namespace vp
