/*
 * Runs a steam tunnel from the beat of the scoring pass. Initialize stretches the tunnel to the
 * beat length and works out where each ring lies in it. UpdateScore then compares this pass's beat
 * with the last one to enter the tunnel, puff its rings and leave it. Entering also starts a timer
 * that clears the steam, so the steam can end before the tunnel does. The player's score passes
 * through untouched.
 */
#include "game/rhythm/game/tunnel_note_object.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/steam/spa_steam_fx_jet.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/rhythm/stages/spa_rhythm_game_manager.h"
#include "game/rhythm/stages/spa_rhythm_game_sequence_effects_controller.h"

namespace vp {

VP_DESCRIBE(TunnelNoteObject, VPNoteObject) {
  VP_FIELDS(_tunnelVisualParent, _steamActivationDurationSeconds, _steamSFX, _steamEnd);
  VP_OPERATIONS(Activate, Deactivate);
}
VP_DESCRIBE(TunnelNoteRing, Component) { VP_FIELDS(FractionInTunnel); }

namespace {

// Seconds that a ring's jets stay on at least, and until they are switched off.
constexpr float kJetPuffSeconds = 1.0f;
constexpr float kJetOffDelay = 2.0f;

}  // namespace

NoteDataType TunnelNoteObject::GetNoteDataType() const { return &ClassOf<TunnelNoteData>(); }

// Puts the tunnel in its inactive state before any pass has run.
void TunnelNoteObject::WhenStarted() { Deactivate(); }

void TunnelNoteObject::Initialize(QMNoteDataPtr note, Ref<QMRhythmGameSettings> settings,
                                  Ref<Transform> parent, Ref<QMRhythmGameManager> newManager) {
  VPNoteObject::Initialize(note, settings, parent, newManager);
  if (NoteDataTypeOf(*note) != &ClassOf<TunnelNoteData>()) {
    Log::Error("Wrong initialization data ({0}) for {1}", NoteDataTypeOf(*note)->GetName(),
               GetClassName());
  }
  _tunnelNoteData = std::dynamic_pointer_cast<TunnelNoteData>(note);
  _shouldActivate.reset();
  const float beatLength = settings->DistanceBetweenBeatsMeters();
  GetTransform()->SetLocalPosition({0.0f, 0.0f, note->BeatTime * beatLength});
  // Stretches the visuals along the lane only, so one unit of their length covers one beat. This
  // comes before the rings are moved out, so that they are spread along with the tunnel.
  _tunnelVisualParent->SetLocalScale({1.0f, 1.0f, beatLength});
  _tunnelRings = GetSceneObject()->FindAllInChildren<TunnelNoteRing>(Search::IncludeInactive);
  for (const Ref<TunnelNoteRing> ring : _tunnelRings) {
    ring->GetTransform()->SetParent(GetTransform());
    const Vec3 scale = ring->GetTransform()->GetLocalScale();
    // Copies x into z to undo the stretch, which would otherwise leave the rings drawn out along
    // the lane.
    ring->GetTransform()->SetLocalScale({scale.x, scale.y, scale.x});
    // With 2 m to a beat and a tunnel of 4 beats, a ring at z = 6 lies at 6 / 8 = 0.75.
    ring->FractionInTunnel = ring->GetTransform()->GetLocalPosition().z /
                             (beatLength * TunnelNoteData::TunnelLengthBeats);
    ring->Initialize();
  }
}

float TunnelNoteObject::UpdateScore(float beat, float score) {
  if (!_shouldActivate) _shouldActivate = true;
  if (PassedNotePointThisFrame(beat, 0.0f)) Activate();
  // The stored beat is not moved by the extra beat, so a ring puffs in every frame of the beat
  // before its point.
  for (const Ref<TunnelNoteRing> ring : _tunnelRings) {
    if (PassedNotePointThisFrame(beat + 1.0f, ring->FractionInTunnel)) ring->ActivateSteam();
  }
  if (PassedNotePointThisFrame(beat, 1.0f)) Deactivate();
  // Stored last, because the tests above need the beat of the previous pass to tell what was
  // crossed since.
  _lastFrameBeatsSinceNoteStart = beat - noteData->BeatTime;
  return score;
}

void TunnelNoteObject::Activate() {
  const Ref<SpaRhythmGameManager> spa = manager.As<SpaRhythmGameManager>();
  // Outside the spa nothing starts, the timer included.
  if (!spa) {
    Log::Error(
        "Attempted to use a tunnel note without a SpaRhythmGameManager... it should only exist in "
        "the Spa");
    return;
  }
  _steamSFX->PlayOnSelf();
  if (SteamManager::i) SteamManager::i->OnPlayerEnterSteam();
  if (const Ref<SpaRhythmGameSequenceEffectsController> effects = spa->SpaEffectsController()) {
    effects->CycleBiome();
    effects->SetHue(effects->Hue() + RhythmStageEffectsController::HueJumpFraction);
  }
  // This timer and the tunnel's end both call Deactivate, so one trip through can run it twice.
  GlobalCoroutineContainer::AddThread(DeactivateSteamOnTimer(_steamActivationDurationSeconds),
                                      this);
}

Routine TunnelNoteObject::DeactivateSteamOnTimer(float duration) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(duration, this);
  Deactivate();
}

// Also runs without an Activate before it, at the start, so it must not rely on steam being on.
// The steam manager, the mech and the effects controller are each optional here.
void TunnelNoteObject::Deactivate() {
  _steamSFX->Stop();
  _steamEnd->PlayOnSelf();
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
  // Fills the mech's health to its maximum, whatever it was.
  if (Duzu9000::i) Duzu9000::i->SetHealth(static_cast<float>(Duzu9000::i->maxHealth));
  if (const Ref<VPRhythmGameEffectsController> effects = GetEffectsController()) {
    effects->OnNoteHitEffect(VPRhythmGameEffectsController::EffectSide::Both);
  }
}

void TunnelNoteRing::Initialize() {
  _steamJets = GetSceneObject()->FindAllInChildren<SpaSteamFXJet>(Search::IncludeInactive);
  // Jets stay off until the ring's own puff switches them on.
  for (const Ref<SpaSteamFXJet> jet : _steamJets) jet->SetEnabled(false);
}

// Called frame after frame during the beat before the ring, and each call starts a switch-off
// timer of its own. The first one to run out ends the puff: if that beat lasts 0.5 s, the jets go
// off 2 s after the first call, 1.5 s after the last, which still leaves the last trigger its full
// second.
void TunnelNoteRing::ActivateSteam() {
  for (const Ref<SpaSteamFXJet> jet : _steamJets) {
    jet->Trigger(kJetPuffSeconds);
    jet->SetEnabled(true);
  }
  GlobalCoroutineContainer::AddThread(TurnOffDelayed(), this);
}

Routine TunnelNoteRing::TurnOffDelayed() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kJetOffDelay, this);
  for (const Ref<SpaSteamFXJet> jet : _steamJets) jet->SetEnabled(false);
}

}  // namespace vp
