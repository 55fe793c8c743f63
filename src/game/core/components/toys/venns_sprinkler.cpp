/*
 * Takes a sprinkler through waiting, twisting and rewinding. Each twist and each rewind is
 * followed by a wait. Two flags choose the phase, and t, which all phases share, runs from 0 to 1
 * in each.
 */
#include "game/core/components/toys/venns_sprinkler.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"

namespace vp {

VP_DESCRIBE(VennsSprinkler, Component) {
  VP_FIELDS(active, spurtTime, twistTime, twistDegrees, numberOfTwistsBeforeRewind, rewindTime,
            spurtSystem, rewindSystem, spurtSFX, rewindSFX);
}

void VennsSprinkler::WhenStarted() { initialRotation = GetTransform()->GetRotation(); }

void VennsSprinkler::EveryFrame() {
  if (rewinding) {
    UpdateRewind();
  } else if (twisting) {
    UpdateTwist();
  } else {
    UpdateWait();
  }
}

void VennsSprinkler::UpdateWait() {
  Advance(spurtTime);
  if (!FinishPhase()) return;
  // With 3 twists of 30 degrees the head stops at 30, 60 and 90, waits once more and then rewinds
  // from 90 to 0.
  if (numberOfRotations == numberOfTwistsBeforeRewind) {
    numberOfRotations = 0;
    SetRewinding(true);
    rewindSFX->PlayOnSelf();
  } else {
    twisting = true;
    rewindSFX->Stop();
  }
}

void VennsSprinkler::UpdateTwist() {
  Advance(twistTime);
  // Turned before FinishPhase, which sets t to 0 and would throw the head back by a whole twist.
  TurnTo(numberOfRotations + t);
  if (!FinishPhase()) return;
  twisting = false;
  ++numberOfRotations;
  spurtSystem->Play();
  spurtSFX->PlayOnSelf();
}

void VennsSprinkler::UpdateRewind() {
  Advance(rewindTime);
  TurnTo(numberOfTwistsBeforeRewind * (1.0f - t));
  if (!FinishPhase()) return;
  SetRewinding(false);
  rewindSFX->Stop();
}

void VennsSprinkler::Advance(float duration) {
  // A duration of 0 or less finishes the phase in one frame and avoids the division.
  t = duration > 0.0f ? Math::Clamp01(t + Time::Delta() / duration) : 1.0f;
}

bool VennsSprinkler::FinishPhase() {
  constexpr float kFinished = 0.999999f;
  if (t < kFinished) return false;
  t = 0.0f;
  return true;
}

void VennsSprinkler::TurnTo(float twists) {
  // Built from the starting rotation each time, so rounding errors don't add up over many cycles.
  GetTransform()->SetRotation(initialRotation * Quat::AngleAxis(twistDegrees * twists, Vec3::Up()));
}

void VennsSprinkler::SetRewinding(bool value) {
  rewinding = value;
  rewindSystem->emissionEnabled = value;
  spurtSystem->emissionEnabled = !value;
}

}  // namespace vp
