/*
 * Drives the steam room's jets and moves its environment between two looks, the arena's and the
 * room's own. The room's look is copied at start, and that copy is what the closing blend returns
 * to. Note hits become timed bursts of the jets. The fog tween and the blend share the arena's
 * properties, so the fog distance reached by the first is where the second starts.
 */
#include "game/rhythm/stages/spa_rhythm_game_sequence_effects_controller.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/steam/spa_steam_fx_jet.h"
#include "game/rhythm/base/qm_tempo_helper.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(TunnelNoteSteamJet, Component) {}
// The starting copy and the spa manager are not listed, as WhenStarted and Initialize fill them.
VP_DESCRIBE(SpaRhythmGameSequenceEffectsController, RhythmStageEffectsController) {
  VP_FIELDS(_rhythmGameRoomProperties, _steamRoomRoomProperties, _leftJet, _rightJet, _closeLeftJet,
            _closeRightJet, _jetNoteDurationBeats, _flasherLight, _flasherLightTurnOffTime);
  VP_OPERATIONS(OnFlash, SetSteamRoomToRhythmGameSettings);
}

namespace {

constexpr float kFlashSeconds = 0.5f;

}  // namespace

void SpaRhythmGameSequenceEffectsController::WhenStarted() {
  if (!_rhythmGameRoomProperties) {
    Log::Error("_rhythmGameRoomProperties is null. Please set this at the scene level.");
  }
  if (!_steamRoomRoomProperties) {
    Log::Error("_steamRoomRoomProperties is null. Please set this at the scene level.");
  }
  CreateStartingProperties();
}

void SpaRhythmGameSequenceEffectsController::CreateStartingProperties() {
  // A deep copy, because the room's properties are themselves overwritten later. Calling this
  // while the room wears the arena's look would make that look the one to return to.
  if (_steamRoomRoomProperties) {
    _steamRoomRoomStartingProperties = DeepCopyEnvironmentProperties(*_steamRoomRoomProperties);
  }
}

void SpaRhythmGameSequenceEffectsController::Initialize(Ref<VPRhythmGameManager> manager) {
  RhythmStageEffectsController::Initialize(manager);
  SetActiveBiome();
  _spaGameManager = manager.As<SpaRhythmGameManager>();
}

void SpaRhythmGameSequenceEffectsController::UpdateEffects() {
  RhythmStageEffectsController::UpdateEffects();
  if (_rhythmGameRoomProperties) UpdateColors(_rhythmGameRoomProperties);
  if (_flasherLight && Time::Now() > _flasherLightTurnOffTime) _flasherLight->SetEnabled(false);
}

void SpaRhythmGameSequenceEffectsController::OnFlash() {
  _closeLeftJet->Trigger(kFlashSeconds);
  _closeRightJet->Trigger(kFlashSeconds);
}

void SpaRhythmGameSequenceEffectsController::OnNoteHitEffect(EffectSide effectSide,
                                                             float duration) {
  // Both passes this test and the next, so it fires the two jets together.
  if (effectSide == EffectSide::Both || effectSide == EffectSide::Left) _leftJet->Trigger(duration);
  if (effectSide == EffectSide::Both || effectSide == EffectSide::Right) {
    _rightJet->Trigger(duration);
  }
  RhythmStageEffectsController::OnNoteHitEffect(effectSide, duration);
}

void SpaRhythmGameSequenceEffectsController::OnNoteHitEffect(EffectSide effectSide) {
  const Ref<VPRhythmGameController> controller =
      _manager ? _manager->GetVPRhythmGameController() : nullptr;
  // Without a controller the tempo falls back to 60, a beat of one second. At 120 a beat is 0.5
  // seconds, so with _jetNoteDurationBeats at 1 the jet runs for 0.5 seconds.
  const float tempo = controller ? controller->CurrentChapterTempo() : 60.0f;
  OnNoteHitEffect(effectSide, QMTempoHelper::SecondsPerBeat(tempo) * _jetNoteDurationBeats);
  RhythmStageEffectsController::OnNoteHitEffect(effectSide);
}

void SpaRhythmGameSequenceEffectsController::SetSteamRoomToRhythmGameSettings() {
  _steamRoomRoomProperties->CopyFrom(*_rhythmGameRoomProperties);
}

Routine SpaRhythmGameSequenceEffectsController::BlendSteamRoomBackToOriginalSettingsOverTime(
    float time) {
  _steamRoomRoomProperties->CopyFrom(*_rhythmGameRoomProperties);
  // Each frame mixes the two sources afresh, not the last result, so the weight is simply the
  // share of time gone: 0.5 seconds into 2 gives 0.25.
  for (float t = 0.0f; t < time;) {
    t += Time::Delta();
    _steamRoomRoomProperties->Blend(*_rhythmGameRoomProperties, *_steamRoomRoomStartingProperties,
                                    t / time);
    co_yield Wait::NextFrame();
  }
}

Routine SpaRhythmGameSequenceEffectsController::TransitionFogToDistance(float fogTransitionTime,
                                                                        float fogDistance) {
  const Ref<EnvironmentProperties> fog = _rhythmGameRoomProperties;
  // Read once, before the tween, so that each step is measured from the same start: going from 40
  // to 10, half way is 25.
  const float from = fog->fullOpacityDistance;
  co_yield ZoExtensions::zoTween(
      this,
      [fog, from, fogDistance](float t) {
        if (fog) fog->fullOpacityDistance = Math::Lerp(from, fogDistance, t);
      },
      fogTransitionTime);
}

}  // namespace vp
