/*
 * Plays the headset's sounds and ties the engine loop to its speed. A launch runs as a routine:
 * ignition first, then the flight loops and a spoken line from the onboard AI once the ignition
 * clip's length has passed. The routine's handle is shared by LaunchSequence, StopSequence and
 * StopAll, which each cancel a pending launch before doing anything else. Init must supply the
 * headset before the loop can follow its speed.
 */
#include "game/vehicles/headset/flight/pilotable_headset_sfx.h"

#include "engine/audio/audio_clip.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr float kPitchAtTopSpeed = 0.5f;
constexpr float kVolumeDivisor = 1.5f;

}  // namespace

VP_DESCRIBE(PilotableHeadsetSFX, Component) {
  VP_FIELDS(ignitionSFX, flightLoopBaseSFX, flightLoopSFX, slowDownSFX, resetSFX, yoleLoop,
            autoPilotDialogue);
  VP_OPERATIONS(PlayIgnitionSound, PlayFlightLoop, StopFlightLoop, PlaySlowDown, PlayReset,
                PlayGenericAutoPilotSFX, StopAll, LaunchSequence, StopSequence);
}

void PilotableHeadsetSFX::Init(PilotableHeadset& headset) { _headset = headset; }

void PilotableHeadsetSFX::EveryFrame() {
  if (!_headset || !flightLoopSFX) return;
  // Pitch and volume are set on the emitter that played last, so there is nothing to adjust until
  // the loop has been started.
  const Ref<VPAudioEvent::Emitter> loop = flightLoopSFX->GetLastAttachedEmitter();
  if (!loop || !flightLoopSFX->IsPlaying()) return;
  const float max = _headset->MaxForwardSpeed();
  // A region that stops the headset makes the top speed 0: the engine is then silent.
  const float share = max == 0.0f ? 0.0f : _headset->CurrentSpeed() / max;
  // At half the top speed the share is 0.5, giving pitch 0.25 and volume about 0.33; at top speed
  // they are 0.5 and about 0.67.
  loop->GetBackingData().pitch = kPitchAtTopSpeed * share;
  loop->GetBackingData().volume = share / kVolumeDivisor;
}

void PilotableHeadsetSFX::PlayIgnitionSound() {
  if (ignitionSFX) ignitionSFX->PlayOnSelf();
}

void PilotableHeadsetSFX::PlayFlightLoop() {
  if (flightLoopBaseSFX) flightLoopBaseSFX->PlayOnSelf();
  if (flightLoopSFX) flightLoopSFX->PlayOnSelf();
}

void PilotableHeadsetSFX::StopFlightLoop() {
  if (flightLoopBaseSFX) flightLoopBaseSFX->Stop();
  if (flightLoopSFX) flightLoopSFX->Stop();
}

void PilotableHeadsetSFX::PlaySlowDown() {
  if (slowDownSFX) slowDownSFX->PlayOnSelf();
}

void PilotableHeadsetSFX::PlayReset() {
  if (resetSFX) resetSFX->PlayOnSelf();
}

void PilotableHeadsetSFX::PlayGenericAutoPilotSFX() {
  if (autoPilotDialogue) autoPilotDialogue->PlayOnSelf();
}

void PilotableHeadsetSFX::StopLaunch() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(launchRoutine)) launchRoutine.Stop();
  // Clears the handle so that it no longer refers to a finished or stopped routine.
  launchRoutine = {};
}

void PilotableHeadsetSFX::StopAll() {
  StopLaunch();
  for (const Ref<VPAudioEvent>& sound :
       {flightLoopSFX, ignitionSFX, slowDownSFX, flightLoopBaseSFX, yoleLoop, autoPilotDialogue}) {
    if (sound) sound->Stop();
  }
}

void PilotableHeadsetSFX::LaunchSequence() {
  // Without this, a second launch during the ignition would leave two routines, each starting the
  // loops.
  StopLaunch();
  launchRoutine = GlobalCoroutineContainer::AddThread(C_Launch(), this);
}

Routine PilotableHeadsetSFX::C_Launch() {
  PlayIgnitionSound();
  const Ref<VPAudioEvent::Emitter> ignition =
      ignitionSFX ? ignitionSFX->GetLastAttachedEmitter() : nullptr;
  const Ref<AudioClip> clip = ignition ? ignition->GetClip() : nullptr;
  // Without an ignition sound, emitter or clip there is no wait, and the loops start at once.
  if (clip) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(clip->GetLength(), this);
  PlayFlightLoop();
  if (Duzu9000::i && Duzu9000::i->bc_LaunchLine) {
    Duzu9000::i->TryPlayBark(Duzu9000::i->bc_LaunchLine, 0.0f, 1.0f);
  }
}

void PilotableHeadsetSFX::StopSequence() {
  // Comes before the loops are stopped, since a launch still waiting on the ignition would start
  // them again later.
  StopLaunch();
  StopFlightLoop();
  PlaySlowDown();
}

}  // namespace vp
