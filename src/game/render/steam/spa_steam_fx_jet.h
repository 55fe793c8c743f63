#pragma once

#include "engine/math/scalar.h"
#include "engine/scene/component.h"

namespace vp {

class MechHitter;
class ParticleSystem;
class VPAudioEvent;

/// A jet of steam that grows while it is triggered and shrinks afterwards.
class SpaSteamFXJet final : public Component {
 public:
  /// Keeps it on for at least this many seconds from now.
  void Trigger(float duration);
  /// 0..1.
  float GetStrength() const { return _steamStrength; }

 private:
  VP_DESCRIBED(SpaSteamFXJet);

  void WhenWoken() override;
  void EveryFrame() override;

  void UpdateSound(float strengthChange) const;
  void UpdatePlume() const;

  Ref<ParticleSystem> _steamParticles;
  Ref<Transform> _steamScaleParent;
  Ref<Transform> _steamAnchor;
  Ref<VPAudioEvent> _steamLoop;
  Ref<VPAudioEvent> _steamEnd;
  bool _interactsWithPlayer = false;
  Ref<MechHitter> _hitter;  // may be absent
  bool _disableAudio = true;
  float _steamStrengthGrowthTime = 0.1f;
  float _steamStrengthShrinkTime = 0.5f;
  bool _testWithKeyboard = false;  // the space key triggers it

  float _steamEndTime = Math::kLowestFloat;
  float _steamStrength = 0.0f;
};

}  // namespace vp
