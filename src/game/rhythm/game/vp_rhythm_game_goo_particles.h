#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class TestVacuum;

/// The pull of the vacuum mouth on every particle of a stream, worked out as one job over the
/// particles. The only state that it shares with the component is the amount eaten.
struct UpdateRezovudovParticlesJob {
  Vec3 snoutPosition;
  Vec3 snoutForward = Vec3::Forward();
  /// One element, which the job writes.
  float* rhythmGameEatenPerFrame = nullptr;
  float maxSpeed = 50.0f;
  float vacStrength = 2.0f;
  float vacStrengthMultiplier = 1.0f;
  float radiusDrag = 0.95f;
  float eventHorizon = 0.95f;
  float minSpeed = 20.0f;
};

/// Goo that the mech's shop-vac pulls in, counting what it swallows each frame.
class VPRhythmGameGooParticles final : public Component {
 public:
  /// The start size of every goo particle.
  static constexpr float RezovudovGooScale = 0.5f;

  Ref<ParticleSystem> GooParticleSystem() const { return _gooParticleSystem; }
  /// Starts the stream if it is off.
  void Emit(Vec3 position, Vec3 velocity);

  /// The amount eaten in a frame, when there was any.
  Event<float> GooEatenDuringFrameEvent;

 private:
  VP_DESCRIBED(VPRhythmGameGooParticles);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenParticlesUpdated() override;
  void WhenDestroyed() override;

  Ref<ParticleSystem> _gooParticleSystem;
  bool _testMode = false;
  Ref<TestVacuum> _testVacuum;
  float _vacStrengthMultiplier = 1.0f;
  float _radiusDrag = 0.95f;
  float _eventHorizon = 0.95f;  // metres
  float _minSpeed = 20.0f;
  float _maxParticleSpeed = 50.0f;
  UpdateRezovudovParticlesJob _updateJob;
  std::vector<float> _nativeRhythmGameEatenPerFrame;
  float _totalParticlesEaten = 0.0f;
};

/// Feeds goo particles, one every quarter second, forever.
class RhythmGameGooParticleGenerator final : public Component {
 private:
  VP_DESCRIBED(RhythmGameGooParticleGenerator);

  void WhenStarted() override;
  Routine C_Emit();

  Ref<VPRhythmGameGooParticles> _gooParticles;
};

/// Stands in for the mech's vacuum mouth while the goo particles are tested: its transform is the
/// mouth.
class TestVacuum final : public Component {
 public:
  float SuckForce() const { return _suckForce; }

 private:
  VP_DESCRIBED(TestVacuum);

  float _suckForce = 1.0f;
};

}  // namespace vp
