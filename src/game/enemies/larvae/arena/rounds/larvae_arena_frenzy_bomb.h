#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LarvaeArenaFrenzyMinigame;
class ParticleSystem;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// A bomb of the frenzy round: it rises with its fuse lit, stays for `availabilityLifespan`
/// seconds and sinks again; a larva that eats it sets it off and is stunned.
class LarvaeArenaFrenzyBomb final : public VPObjectBehavior {
 public:
  static constexpr float k_explodedLinger = 3.0f;  ///< Seconds before an exploded bomb goes.

  float availabilityLifespan = 5.0f;  ///< Seconds.
  float startBelowFloorDist = 5.0f;   ///< Metres.
  float emergeDuration = 0.8f;        ///< Seconds.

  void Initialize(Ref<LarvaeArenaFrenzyMinigame> controller) { frenzyController = controller; }
  void Activate(Vec3 spawnPos);
  /// Puts the fuse out and takes the bomb away for good.
  void Deactivate();
  void OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) override;

 private:
  VP_DESCRIBED(LarvaeArenaFrenzyBomb);

  Routine C_Lifecycle(Vec3 spawnPos);
  Routine C_Move(Vec3 from, Vec3 to, bool rising);

  Ref<Transform> meshesRoot;
  Ref<VPAudioEvent> sfx_fuseLoop;
  Ref<VPAudioEvent> sfx_explode;
  Ref<ParticleSystem> fuseParticles;
  RoutineHandle lifecycleCoroutine;
  Ref<LarvaeArenaFrenzyMinigame> frenzyController;
  Ref<VPAudio::VPAudioEmitter> fuseLoopEmitter;
};

}  // namespace vp
