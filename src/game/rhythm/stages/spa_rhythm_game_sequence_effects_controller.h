#pragma once

#include "game/rhythm/game/rhythm_stage_effects_controller.h"

namespace vp {

class EnvironmentProperties;
class Renderer;
class SpaRhythmGameManager;
class SpaSteamFXJet;

/// A marker for the steam jets of a tunnel note.
class TunnelNoteSteamJet final : public Component {
 private:
  VP_DESCRIBED(TunnelNoteSteamJet);
};

/// The steam room's effects: the arena's colours, jets beside the lane that fire with hits and on
/// every fourth beat, and after the song the fog closing in and the room blending back to its look.
class SpaRhythmGameSequenceEffectsController final : public RhythmStageEffectsController {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager) override;
  /// One beat of jet at the present tempo, on that side; then the hit events.
  void OnNoteHitEffect(EffectSide effectSide) override;
  /// `duration` seconds of jet on that side; then the hit events.
  void OnNoteHitEffect(EffectSide effectSide, float duration) override;

  /// The near jets puff for half a second.
  void OnFlash();
  /// The steam room takes the arena's look.
  void SetSteamRoomToRhythmGameSettings();
  Routine BlendSteamRoomBackToOriginalSettingsOverTime(float time);
  Routine TransitionFogToDistance(float fogTransitionTime, float fogDistance);
  void CreateStartingProperties();

 protected:
  void UpdateEffects() override;

 private:
  VP_DESCRIBED(SpaRhythmGameSequenceEffectsController);

  void WhenStarted() override;

  Ref<SpaRhythmGameManager> _spaGameManager;
  Ref<EnvironmentProperties> _rhythmGameRoomProperties;
  Ref<EnvironmentProperties> _steamRoomRoomProperties;
  Ref<EnvironmentProperties> _steamRoomRoomStartingProperties;
  Ref<SpaSteamFXJet> _leftJet;
  Ref<SpaSteamFXJet> _rightJet;
  Ref<SpaSteamFXJet> _closeLeftJet;
  Ref<SpaSteamFXJet> _closeRightJet;
  float _jetNoteDurationBeats = 1.0f;
  Ref<Renderer> _flasherLight;
  float _flasherLightTurnOffTime = 0.0f;
};

}  // namespace vp
