#pragma once

#include <array>

#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ParticleSystem;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// A watering can: tipped, it waters the first plant or greenhouse seed its spout points at.
class WaterCanObjBehavior final : public VPObjectBehavior {
 public:
  /// The spout's forward must point this far down (its dot with world down) to pour.
  static constexpr float kPourThreshold = 0.4f;
  static constexpr int kMaxHits = 10;

  LayerMask objectMask = LayerMask::All();
  Ref<Transform> spout;
  Ref<ParticleSystem> sparkles;
  float rayDistance = 2.0f;

  bool IsPouring() const;
  Vec3 CastOrigin() const;

  void OnGrabRelease(IGrabber& releasingGrabber) override;

 private:
  VP_DESCRIBED(WaterCanObjBehavior);

  void EveryFrame() override;
  void StopSparkles();

  std::array<RayHit, kMaxHits> _hitInfos;
  bool isPouring = false;
};

/// The stream of a watering can: its particles and its looping sound follow how far it is tipped.
class ParticlePourController final : public Component {
 public:
  Ref<ParticleSystem> flowingParticleSystem;
  Ref<VPAudioEvent> waterAudioLoop;
  Ref<WaterCanObjBehavior> can;

  float GetFlowMultiplier() const { return _flowMultiplier; }

 private:
  VP_DESCRIBED(ParticlePourController);

  void WhenStarted() override;
  void EveryFrame() override;

  float _volScale = 1.0f;
  float _initialRateOverTimeMultiplier = 0.0f;
  float _initialStartSpeedMultiplier = 0.0f;
  float _flowMultiplier = 0.0f;
  Ref<VPAudio::VPAudioEmitter> loopEmitter;
  Ref<VPObject> canObject;
};

}  // namespace vp
