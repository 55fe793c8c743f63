/*
 * Shapes the placed share of an audio source's sound for one listener. While enabled it is hooked
 * into the source, and the audio system then renders that share binaurally and multiplies it by
 * GetGainFor. The source is looked up, or added, when first needed and then kept.
 */
#include "engine/audio/spatial_audio_source.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kNearFieldRadius = 1.0f;
constexpr size_t kMaxWalls = 8;

// With alpha 0.5 the factor is 1 in front, 0.5 at the side and 0 behind; a sharpness of 2 squares
// that to 1, 0.25 and 0. Sharpness below 1 counts as 1.
float Directivity(float alpha, float sharpness, float cosine) {
  return Math::Pow(Math::Abs(Math::Lerp(1.0f, cosine, alpha)), Math::Max(sharpness, 1.0f));
}

/// A collider that holds either end, such as the sounding object's own, is seen from one side only
/// and does not count.
int CountWallsBetween(Vec3 a, Vec3 b) {
  std::array<RayHit, kMaxWalls> fromA;
  std::array<RayHit, kMaxWalls> fromB;
  const auto cast = [](Vec3 from, Vec3 to, std::span<RayHit> hits) {
    return hits.first(Physics::RaycastAll(Ray(from, to - from), hits, Distance(from, to),
                                          LayerMask::All(), Triggers::Ignore));
  };
  // Only a collider that is hit from both ends counts as a wall. Each ray keeps at most 8 hits.
  const std::span<RayHit> back = cast(b, a, fromB);
  return std::ranges::count_if(cast(a, b, fromA), [&](const RayHit& hit) {
    return std::ranges::count(back, hit.collider, &RayHit::collider) > 0;
  });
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
  // Does not go through GetAudioSource, which could add a source just to unhook from it.
  if (audioSource) audioSource->spatial = nullptr;
}

void SpatialAudioSource::Play() {
  SetEnabled(true);
  GetAudioSource()->Play();
}

// The next placement then skips the Doppler shift and records the new position.
void SpatialAudioSource::SyncSpatialization() { GetAudioSource()->hasLastPosition = false; }

float SpatialAudioSource::GetGainFor(Vec3 listenerPosition, Vec3 listenerForward) const {
  const Vec3 offset = GetTransform()->GetPosition() - listenerPosition;
  const float distance = offset.Length();
  float gain = Math::Pow(10.0f, gainDb / 20.0f);
  if (nearFieldEnabled) {
    // At 0.25 metres with a near field gain of 1, the factor is 1.75.
    gain *= 1.0f + nearFieldGain * Math::InverseLerp(kNearFieldRadius, 0.0f, distance);
  }
  // At the listener's own position there is no direction to divide out.
  if (distance < kVectorTolerance) return gain;

  const Vec3 direction = offset / distance;
  gain *= Directivity(listenerDirectivityAlpha, listenerDirectivitySharpness,
                      Dot(listenerForward, direction));
  gain *= Directivity(directivityAlpha, directivitySharpness,
                      Dot(GetTransform()->GetForward(), -direction));
  if (occlusionEnabled) {
    const int walls = CountWallsBetween(listenerPosition, listenerPosition + offset);
    // Two walls at intensity 1 leave a quarter.
    gain *= Math::Pow(0.5f, occlusionIntensity * static_cast<float>(walls));
  }
  return gain;
}

}  // namespace vp
