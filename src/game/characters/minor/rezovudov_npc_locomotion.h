#pragma once

#include "engine/math/curve.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {

class VPAudioEvent;

/// Rezovudov hops as he walks: a hop in the air, a short rest on the ground, again. Stopping in the
/// air finishes the hop. He is heard only while the player walks about inside the mech.
class RezovudovNpcLocomotion final : public NpcLocomotion {
 public:
  void TickWalkWithVel(Vec3 velocity, bool faceWalkDir) override;
  /// Lands a hop that is in the air.
  void TickFinishActiveJump();
  void DumpStateToWrenLogger() override;

 protected:
  void WhenWoken() override;

 private:
  VP_DESCRIBED(RezovudovNpcLocomotion);

  void AfterFrame() override;
  void WhenDisabled() override;
  void SetHopHeight(float share);
  void UpdateLoopSound();

  float jumpMotionDuration = 0.4f;  // seconds in the air
  float jumpRestDuration = 0.1f;    // seconds on the ground
  Curve normalizedJumpHeightOverTime;
  float jumpMaxHeight = 0.5f;  // metres
  Ref<VPAudioEvent> jumpSFX;
  Ref<VPAudioEvent> movementLoopSFX;

  float targetVolume = 0.0f;
  float meshPivotBaseY = 0.0f;
  float jumpTimer = 0.0f;
  float cycleDuration = 0.5f;
  bool didWalkThisFrame = false;
  bool dataBodyMode = false;
};

}  // namespace vp
