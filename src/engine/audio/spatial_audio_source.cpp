#include "engine/audio/spatial_audio_source.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kNearFieldRadius = 1.0f;

float Directivity(float alpha, float sharpness, float cosine) {
  return Math::Pow(Math::Abs(Math::Lerp(1.0f, cosine, alpha)), Math::Max(sharpness, 1.0f));
}

}  // namespace

VP_DESCRIBE(SpatialAudioSource, Component) {
  VP_FIELDS(audioSource, gainDb, listenerDirectivityAlpha, listenerDirectivitySharpness,
            directivityAlpha, directivitySharpness, occlusionEnabled, occlusionIntensity,
            nearFieldEnabled, nearFieldGain, updateSpatializationEveryFrame,
            updateRoomGainEveryFrame, bypassRoomEffects);
  VP_OPERATIONS(Play);
}

Ref<AudioSource> SpatialAudioSource::GetAudioSource() {
  if (!audioSource) audioSource = FindOrAddComponent<AudioSource>();
  return audioSource;
}

void SpatialAudioSource::WhenEnabled() { GetAudioSource()->spatial = this; }

void SpatialAudioSource::WhenDisabled() {
  if (audioSource) audioSource->spatial = nullptr;
}

void SpatialAudioSource::Play() {
  SetEnabled(true);
  GetAudioSource()->Play();
}

void SpatialAudioSource::SyncSpatialization() { GetAudioSource()->hasLastPosition = false; }

float SpatialAudioSource::GetGainFor(Vec3 listenerPosition, Vec3 listenerForward) const {
  const Vec3 offset = GetTransform()->GetPosition() - listenerPosition;
  const float distance = offset.Length();
  float gain = Math::Pow(10.0f, gainDb / 20.0f);
  if (nearFieldEnabled) {
    gain *= 1.0f + nearFieldGain * Math::InverseLerp(kNearFieldRadius, 0.0f, distance);
  }
  if (distance < kVectorTolerance) return gain;

  const Vec3 direction = offset / distance;
  gain *= Directivity(listenerDirectivityAlpha, listenerDirectivitySharpness,
                      Dot(listenerForward, direction));
  gain *= Directivity(directivityAlpha, directivitySharpness,
                      Dot(GetTransform()->GetForward(), -direction));
  // TODO(audio): dampen by `occlusionIntensity` behind a collider.
  return gain;
}

}  // namespace vp
