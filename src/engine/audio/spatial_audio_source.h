#pragma once

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class AudioSource;

/// While enabled, has the audio source on its object rendered binaurally, and shapes the placed
/// share of its sound. It adds a source if the object has none.
class SpatialAudioSource final : public Component {
 public:
  Ref<AudioSource> GetAudioSource();
  /// Enables itself and plays the source's clip.
  void Play();
  /// Takes the object's present place as where the sound has always been: a jump is no motion.
  void SyncSpatialization();

  /// The factor that gain, directivity, near field and occlusion come to for this listener.
  float GetGainFor(Vec3 listenerPosition, Vec3 listenerForward) const;

  float gainDb = 0.0f;
  /// Directivity: an alpha of 0 is even all round, 0.5 a cardioid and 1 a figure of eight, which a
  /// sharpness above 1 narrows.
  float listenerDirectivityAlpha = 0.0f;
  float listenerDirectivitySharpness = 1.0f;
  float directivityAlpha = 0.0f;
  float directivitySharpness = 1.0f;
  /// Each solid collider on the way to the listener halves the sound `occlusionIntensity` times.
  bool occlusionEnabled = false;
  float occlusionIntensity = 1.0f;
  /// Within a metre of the listener the sound grows, by up to `nearFieldGain` times itself.
  bool nearFieldEnabled = false;
  float nearFieldGain = 1.0f;
  /// These three change nothing that is heard: settings are always live, and rooms do not echo.
  bool updateSpatializationEveryFrame = false;
  bool updateRoomGainEveryFrame = true;
  bool bypassRoomEffects = false;

 private:
  VP_DESCRIBED(SpatialAudioSource);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<AudioSource> audioSource;
};

}  // namespace vp
