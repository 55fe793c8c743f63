/*
 * Lifts the mesh along a curve while the character walks and plays the sounds that go with it. The
 * walk tick advances the hop timer and marks the frame; AfterFrame reads that mark to finish an
 * open hop and fade the loop sound, then clears it, so it has to run after the walk tick. The body
 * mode is refreshed in AfterFrame as well, so the hop sound goes by the value of the frame before.
 */
#include "game/characters/minor/rezovudov_npc_locomotion.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/recorder/wren_recording.h"
#include "game/core/logging/wren_logger.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr float kFadeInRate = 5.0f;
constexpr float kFadeOutRate = 2.0f;
constexpr float kSilence = 0.001f;

}  // namespace

VP_DESCRIBE(RezovudovNpcLocomotion, NpcLocomotion) {
  VP_FIELDS(jumpMotionDuration, jumpRestDuration, normalizedJumpHeightOverTime, jumpMaxHeight,
            jumpSFX, movementLoopSFX);
}

void RezovudovNpcLocomotion::WhenWoken() {
  NpcLocomotion::WhenWoken();
  // The resting height is taken before the first hop; SetHopHeight adds to it, so lifts do not
  // pile up.
  meshPivotBaseY = meshPivot->GetLocalPosition().y;
  cycleDuration = jumpMotionDuration + jumpRestDuration;
}

void RezovudovNpcLocomotion::SetHopHeight(float share) {
  meshPivot->SetLocalPosition(meshPivot->GetLocalPosition().WithY(
      jumpMaxHeight * normalizedJumpHeightOverTime.Evaluate(share) + meshPivotBaseY));
}

void RezovudovNpcLocomotion::TickWalkWithVel(Vec3 velocity, bool faceWalkDir) {
  const float old = jumpTimer;
  didWalkThisFrame = true;
  jumpTimer = Math::Repeat(old + Time::Delta(), cycleDuration);
  // A hop begins from a standing start or when the timer wraps: 0.48 plus 0.04 passes the cycle of
  // 0.5 and becomes 0.02.
  const bool newCycle = old == 0.0f || jumpTimer < old;
  if (dataBodyMode && jumpSFX && newCycle) jumpSFX->PlayOnSelf();
  NpcLocomotion::TickWalkWithVel(velocity, faceWalkDir);
  // In the rest part the share passes 1 and the curve's end holds.
  SetHopHeight(jumpTimer / jumpMotionDuration);
}

void RezovudovNpcLocomotion::TickFinishActiveJump() {
  // Nothing is in the air at zero or in the rest part.
  if (jumpTimer <= 0.0f || jumpTimer >= jumpMotionDuration) return;
  jumpTimer += Time::Delta();
  SetHopHeight(std::min(1.0f, jumpTimer / jumpMotionDuration));
  // Landing returns the timer to zero, so the next step counts as a new hop.
  if (jumpTimer > jumpMotionDuration) jumpTimer = 0.0f;
}

void RezovudovNpcLocomotion::AfterFrame() {
  if (!didWalkThisFrame) TickFinishActiveJump();
  dataBodyMode = VPGlobals::GetBodyMode() == BodyMode::Data;
  UpdateLoopSound();
  didWalkThisFrame = false;
}

void RezovudovNpcLocomotion::UpdateLoopSound() {
  if (!movementLoopSFX) return;
  const Ref<VPAudioEvent::Emitter> emitter = movementLoopSFX->GetLastAttachedEmitter();
  if (didWalkThisFrame && dataBodyMode) {
    Ref<VPAudioEvent::Emitter> playing = emitter;
    // An emitter can remain without an active source, in which case the loop is started anew.
    if (!playing || !playing->GetActiveSource()) {
      movementLoopSFX->Stop();
      playing = movementLoopSFX->PlayOnSelf();
    }
    // Each frame closes part of the gap: at 0.02 seconds a tenth, so 0, 0.1, 0.19.
    targetVolume = Math::Lerp(targetVolume, 1.0f, kFadeInRate * Time::Delta());
    if (playing) playing->GetBackingData().volume = targetVolume;
    return;
  }
  if (!emitter) return;
  targetVolume = Math::Lerp(targetVolume, 0.0f, kFadeOutRate * Time::Delta());
  // Such a fade only approaches zero, so the loop is stopped below a threshold.
  if (targetVolume < kSilence) {
    if (emitter->IsPlaying() && emitter->GetActiveSource()) movementLoopSFX->Stop();
  } else {
    emitter->GetBackingData().volume = targetVolume;
  }
}

void RezovudovNpcLocomotion::WhenDisabled() {
  NpcLocomotion::WhenDisabled();
  if (movementLoopSFX) movementLoopSFX->Stop();
}

void RezovudovNpcLocomotion::DumpStateToWrenLogger() {
  WREN_LOG(LogMessage(wChannel, fmt::format("hop {:.2f} s, walked {}, loop volume {:.2f}",
                                            jumpTimer, didWalkThisFrame, targetVolume)));
}

}  // namespace vp
