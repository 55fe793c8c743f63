#pragma once

#include "engine/scene/component.h"

namespace vp {

class PilotableHeadset;
class VPAudioEvent;

/// The headset's launch, engine, slow-down, reset and autopilot sounds. The engine loop's pitch
/// and volume follow the speed.
class PilotableHeadsetSFX final : public Component {
 public:
  void Init(PilotableHeadset& headset);
  void PlayIgnitionSound();
  void PlayFlightLoop();
  void StopFlightLoop();
  void PlaySlowDown();
  void PlayReset();
  /// Only when one is set.
  void PlayGenericAutoPilotSFX();
  /// Every sound of the headset, and a launch under way.
  void StopAll();
  /// Ignition, and once its clip has played the engine loops.
  void LaunchSequence();
  /// The engine loops stop and the headset slows down audibly.
  void StopSequence();
  Ref<VPAudioEvent> GetFlightLoop() const { return flightLoopSFX; }

 private:
  VP_DESCRIBED(PilotableHeadsetSFX);

  void EveryFrame() override;
  Routine C_Launch();
  void StopLaunch();

  Ref<VPAudioEvent> ignitionSFX;
  Ref<VPAudioEvent> flightLoopBaseSFX;
  Ref<VPAudioEvent> flightLoopSFX;
  Ref<VPAudioEvent> slowDownSFX;
  Ref<VPAudioEvent> resetSFX;
  Ref<VPAudioEvent> yoleLoop;
  Ref<VPAudioEvent> autoPilotDialogue;  // optional
  Ref<PilotableHeadset> _headset;
  /// Kept so that a key turned back during the ignition stops the loops from starting.
  RoutineHandle launchRoutine;
};

}  // namespace vp
