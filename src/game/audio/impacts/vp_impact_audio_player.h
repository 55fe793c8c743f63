#pragma once

#include "game/audio/vp_audio_emitter.h"

namespace vp {

/// Plays the sounds of things that hit each other: one event for each material, near the player
/// only and within caps. A `priority` sound is never refused, but counts against the caps.
class VPImpactAudioPlayer final : public Component {
 public:
  enum class ImpactSoundType {
    Padded,
    Metal,
    Plastic,
    Wood,
    Lightweight,
    SemiSoft,
    PingPong,
    Shatter,
    Daverud,
    Vuzi,
    Zodida,
    Rezovudov,
    None,
    Gooey,
  };

  /// Empty while there is none.
  static Ref<VPImpactAudioPlayer> Find() { return instance; }

  /// At the first contact, as loud as the impulse is strong.
  void PlayImpactSound(const Collision& collision, ImpactSoundType type, bool priority = false);
  void PlayImpactSound(const Collision& collision, Ref<VPAudioEvent> event, bool priority = false);
  void PlayImpactSound(float volume, ImpactSoundType type, Ref<SceneObject> object,
                       bool priority = false);
  /// `volume` replaces the event's own for good.
  void PlayImpactSound(float volume, Ref<VPAudioEvent> event, Vec3 position, VPSpaces space,
                       bool priority = false);

 private:
  VP_DESCRIBED(VPImpactAudioPlayer);

  void WhenWoken() override;
  void EveryFrame() override;

  bool Admits(float volume, Vec3 position, VPSpaces space) const;

  static inline Ref<VPImpactAudioPlayer> instance;

  /// By `ImpactSoundType`.
  std::vector<Ref<VPAudioEvent>> impactEvents;
  /// Volume for each newton second.
  float volumeMult = 0.45f;

  int collisionSoundsPlayedThisFrame = 0;
  std::vector<VPAudio::HeldEmitter> activeCollisionSounds;
};
VP_ENUM(VPImpactAudioPlayer::ImpactSoundType, Padded, Metal, Plastic, Wood, Lightweight, SemiSoft,
        PingPong, Shatter, Daverud, Vuzi, Zodida, Rezovudov, None, Gooey);

}  // namespace vp
