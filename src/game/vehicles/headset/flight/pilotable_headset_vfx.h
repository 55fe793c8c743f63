#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class PilotableHeadset;

/// Boosting as a warp: wind and boost particles and a global vacuum warp of the view, with the
/// boost amount that slides the seat back and tints the cabin.
class PilotableHeadsetVFX final : public Component {
 public:
  void Init(PilotableHeadset& headset);
  /// The warp's global values off, and no boost.
  void Reset();
  /// 0 idle, 1 boosting at full.
  float GetBoostInterp() const { return boostInterp; }

 private:
  VP_DESCRIBED(PilotableHeadsetVFX);

  void WhenDisabled() override;
  void EveryFrame() override;
  void Boost(float dt);
  void Cruise(float dt);
  void SetWarp();

  Ref<ParticleSystem> speedParticles;  // the wind
  Ref<ParticleSystem> boostParticles;
  Ref<Transform> vacPoint;  // the warp's centre
  Vec3 boostParticleOffset;
  float warpPower = 1.0f;
  float warpRange = 1.0f;
  Ref<PilotableHeadset> parentHeadset;
  bool wasBoosting = false;
  float boostInterp = 0.0f;
  float boostVisPower = 0.0f;
  Vec3 defBoostPos;
  Vec3 defWindPos;
  float defBoostRate = 0.0f;  // the boost system's authored emission rate, a second
};

}  // namespace vp
