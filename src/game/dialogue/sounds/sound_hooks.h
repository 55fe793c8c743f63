#pragma once

#include "engine/scene/component.h"

// Small components that play sounds for wired events and animations.
namespace vp {

class DeprecatedAudioEvent;
class ParticleSystem;
class VPAudioEvent;

class VPRecorderSFX final : public Component {
 public:
  void PlayPowerOnSFX(Ref<Transform> target);
  void PlayProjectorStart(Ref<Transform> target);
  void StopProjectorLoop();

 private:
  VP_DESCRIBED(VPRecorderSFX);

  Ref<VPAudioEvent> turnOnSFX;
  Ref<VPAudioEvent> projectorOnSFX;
  Ref<VPAudioEvent> projectorLoopSFX;
};

class CabinSFXFunctions final : public Component {
 public:
  void FadeInInitialAmbient();
  void PlayHeadsetSFX();
  /// The fans fade out as the doors open.
  void PlayTankDoors();

 private:
  VP_DESCRIBED(CabinSFXFunctions);

  Ref<VPAudioEvent> sFXTopFan;
  Ref<VPAudioEvent> sFXMiniFan;
  Ref<VPAudioEvent> sFXHeadsetOff;  // optional
  Ref<VPAudioEvent> sFXTankDoorL;
  Ref<VPAudioEvent> sFXTankDoorR;
  float fadeInDuration = 3.0f;
  float crossFadeDuration = 1.0f;
};

/// Bursts into particles when it first lands on a platform's floor.
class FallingTileParticle final : public Component {
 public:
  void PlayParticle();

 private:
  VP_DESCRIBED(FallingTileParticle);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;

  /// On a child, which is active only during the burst.
  Ref<ParticleSystem> particle;
  Ref<DeprecatedAudioEvent> particleSound;
  bool hasPlayed = false;
};

}  // namespace vp
