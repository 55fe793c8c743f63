#pragma once

#include "game/audio/impacts/vp_impact_audio_player.h"

namespace vp {

class ObjectTrigger;

/// Plays an impact sound for every collision that a relay reports.
class SimpleImpactSoundPlayer final : public Component {
 private:
  VP_DESCRIBED(SimpleImpactSoundPlayer);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<ObjectTrigger> reporter;
  /// Gives its sounds priority.
  bool doubleVolume = false;
  VPImpactAudioPlayer::ImpactSoundType impactType = VPImpactAudioPlayer::ImpactSoundType::Vuzi;
};

/// The sound that the plug gun plays in place of its own when it punches this object.
class OverridePunchSound final : public Component {
 public:
  void PlayPunchSFX();

  Ref<VPAudioEvent> punchSFX;
  /// Its object's colliders when it woke.
  std::vector<Ref<Collider>> cols;

 private:
  VP_DESCRIBED(OverridePunchSound);

  void WhenWoken() override;
};

/// Does nothing; old scenes still name it.
class ImpactSoundEmitter final : public Component {
  VP_DESCRIBED(ImpactSoundEmitter);
};

/// Does nothing; old scenes still name it.
class ImpactSoundPool final : public Component {
  VP_DESCRIBED(ImpactSoundPool);
};

}  // namespace vp
