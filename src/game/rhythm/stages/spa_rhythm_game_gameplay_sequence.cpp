/*
 * Plays the steam room's song and then returns the player to the level. The body blocks a
 * perspective swap, waits for C_Song, lifts the block and closes the fog before it changes the
 * room and moves the mech. Progress is kept as a checkpoint: asmr when the body begins, steamroom
 * when the sequence is marked finished. Initialize must run beforehand, as it supplies the manager
 * and the restriction controller.
 */
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effects_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_manager.h"
#include "game/rhythm/stages/spa_rhythm_game_sequence_effects_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {

VP_DESCRIBE(SpaRhythmGameGameplaySequence, VPSequenceBigCoroutine) {}

namespace {

using PlayStatus = QMRhythmGameController::PlayStatus;

constexpr float kLeadInSeconds = 1.5f;
// The song's part ends this long after the song, or after the tenth chapter begins.
constexpr float kAfterSongSeconds = 55.0f;
// Chapter indices count from 0, so 9 is the tenth chapter and the 6 below is the seventh.
constexpr int kLastPlayedChapter = 9;
constexpr int kCyclingChapter = 6;
constexpr float kFogCloseSeconds = 1.0f;
constexpr float kBlendBackSeconds = 3.0f;
constexpr float kSteamRoomWaitSeconds = 13.0f;

void SetSpaCheckpoint(SpaLevelController::Sequence sequence) {
  if (SpaLevelController::i) SpaLevelController::i->SetNewActiveSequence(sequence);
}

}  // namespace

void SpaRhythmGameGameplaySequence::Initialize(Ref<SpaRhythmGameManager> manager) {
  _manager = manager;
  _restrictionController = GetSceneObject()->AddComponent<RestrictionController>();
}

void SpaRhythmGameGameplaySequence::WhenDestroyed() {
  // A sequence destroyed during the song never reaches the removal in SequenceBody, and the
  // restriction would outlive it. After a normal end this removes the same controller a second
  // time.
  if (_restrictionController)
    VPAbilityPermission::Instance().RemoveRestricter(_restrictionController);
  VPSequenceBigCoroutine::WhenDestroyed();
}

Routine SpaRhythmGameGameplaySequence::SequenceBody() {
  SetSpaCheckpoint(SpaLevelController::Sequence::asmr);
  if (!_manager) {
    Log::Error("{} has no rhythm game manager, so it plays no song", GetLabel());
    co_return;
  }
  _restrictionController->SetRestriction(VPRestrictableAbility::SwapPerspective);
  VPAbilityPermission::Instance().AddRestricter(_restrictionController);
  co_yield Delay(kLeadInSeconds);

  co_yield C_Song();

  _restrictionController->RemoveRestriction(VPRestrictableAbility::SwapPerspective);
  VPAbilityPermission::Instance().RemoveRestricter(_restrictionController);
  const Ref<SpaRhythmGameSequenceEffectsController> effects = _manager->SpaEffectsController();
  // Called whether or not the cycling chapter was reached, since C_Song can end before it.
  effects->StopCycleColors();
  // Awaited, so the fog has closed to distance 0 before the room's settings change and the mech is
  // moved.
  co_yield GlobalCoroutineContainer::AddThread(
      effects->TransitionFogToDistance(kFogCloseSeconds, 0.0f), this);
  effects->SetSteamRoomToRhythmGameSettings();
  const Ref<SpaLevelController> spa = SpaLevelController::i;
  if (spa) {
    // Not awaited: the 3 s blend runs on during the 13 s wait below. It is handed the level
    // controller, where the fog thread above was handed this sequence.
    GlobalCoroutineContainer::AddThread(
        effects->BlendSteamRoomBackToOriginalSettingsOverTime(kBlendBackSeconds), spa);
    VPGlobals::GetMech()->transitioner->TeleportMechAndBody(
        *spa->PostASMRSpawnPoint()->GetTransform(), VPSpawnPoint::SpawnConfig::DataBodyInMech);
  }
  co_yield Delay(kSteamRoomWaitSeconds);
}

Routine SpaRhythmGameGameplaySequence::C_Song() {
  const Ref<VPRhythmGameController> controller = _manager->GetVPRhythmGameController();
  controller->SetPlayerHeight();
  // When the song does not start, the routine ends at once, without the wait after the song, and
  // SequenceBody carries on with its closing steps.
  if (!_manager->StartSong(GetLabel())) co_return;
  int lastChapter = -1;
  // Two ways out: the song finishes, or the tenth chapter begins while it is still playing. The
  // wait after the loop is the same for both.
  while (controller->CurrentPlayStatus() != PlayStatus::Finished &&
         controller->CurrentChapterIndex() < kLastPlayedChapter) {
    // lastChapter turns a condition that holds for the whole chapter into a single start: it is -1
    // until index 6 is first seen and 6 from then on.
    if (controller->CurrentChapterIndex() == kCyclingChapter && lastChapter != kCyclingChapter) {
      lastChapter = kCyclingChapter;
      _manager->SpaEffectsController()->StartCycleColors();
    }
    co_yield Wait::NextFrame();
  }
  co_yield Delay(kAfterSongSeconds);
  // The hand effects stay on the mech through the wait above, since the song may still be playing
  // then.
  _manager->HandEffects()->RemoveFromMech();
}

void SpaRhythmGameGameplaySequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  // Set here and not at the end of the body, so the checkpoint moves on whenever the sequence is
  // marked finished.
  SetSpaCheckpoint(SpaLevelController::Sequence::steamroom);
}

}  // namespace vp
