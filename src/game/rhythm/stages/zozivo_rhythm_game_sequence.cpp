/*
 * Runs the credits stage from arrival to the main menu. WhenWoken prepares the timeline and the
 * ability limits; Initialize, called by the manager, hides the cockpit display and warms up the
 * timeline, and the end of that warm-up starts the sequence. SequenceBody then puts the player in
 * the mech, plays the song and runs the credits animation beside it, with the song's status and
 * time deciding when the animation begins. The cockpit display is shown again when the component
 * is disabled or destroyed.
 */
#include "game/rhythm/stages/zozivo_rhythm_game_sequence.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effects_controller.h"
#include "game/rhythm/stages/zozivo_rhythm_game_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

VP_DESCRIBE(ZozivoRhythmGameSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_gameplayTeleportTarget, _animationParentForCredits, _shouldDoZoomOutInCode,
            _extraTimeAfterSongEnd);
}

namespace {

using PlayStatus = QMRhythmGameController::PlayStatus;

// Song time at which the credits animation starts to move away, and how far and how long.
constexpr double kZoomOutSongSeconds = 29.0;
constexpr float kZoomOutSeconds = 2.0f;
constexpr Vec3 kZoomOutMove{0.0f, 0.0f, 20.0f};
constexpr VPRestrictableAbility kStageRestrictions[] = {
    VPRestrictableAbility::SwapPerspective, VPRestrictableAbility::ScrunchBud,
    VPRestrictableAbility::ShopVacTool, VPRestrictableAbility::ChangeToolRight,
    VPRestrictableAbility::ChangeToolLeft};

}  // namespace

void ZozivoRhythmGameSequence::WhenWoken() {
  _timelineComponent = _animationParentForCredits->FindComponent<TimelinePlayer>();
  _timelineComponent->SetTime(0.0);
  // The song comes from the manager's C_PlaySong; unmuted, this source could sound over it.
  if (const Ref<AudioSource> audio =
          _timelineComponent->GetSceneObject()->FindInChildren<AudioSource>(
              Search::IncludeInactive)) {
    audio->mute = true;
  }
  _restrictionController = GetSceneObject()->AddComponent<RestrictionController>();
  _restrictionController->SetRestrictions(kStageRestrictions);
  VPAbilityPermission::Instance().AddRestricter(_restrictionController);
}

void ZozivoRhythmGameSequence::Initialize(Ref<ZozivoRhythmGameManager> manager) {
  _manager = manager;
  GlobalCoroutineContainer::AddThread(C_WarmUpTimeline(), this);
  SetCockpitDisplayHidden(true);
}

void ZozivoRhythmGameSequence::SetCockpitDisplayHidden(bool hidden) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Nothing happens without a mech or its UI, which matters when this runs during teardown.
  if (mech && mech->mechUI) mech->mechUI->SetDisabled(hidden);
}

void ZozivoRhythmGameSequence::WhenDisabled() { SetCockpitDisplayHidden(false); }

void ZozivoRhythmGameSequence::WhenDestroyed() {
  if (_restrictionController) {
    _restrictionController->RemoveRestriction(VPRestrictableAbility::SwapPerspective);
  }
  SetCockpitDisplayHidden(false);
  VPSequenceBigCoroutine::WhenDestroyed();
}

// One frame of play and a rewind mean that the timeline has run once before the song needs it. The
// sequence is started only after the rewind, so C_DelayedTimeline plays from time zero.
Routine ZozivoRhythmGameSequence::C_WarmUpTimeline() {
  _timelineComponent->Play();
  co_yield Wait::NextFrame();
  _timelineComponent->Pause();
  _timelineComponent->SetTime(0.0);
  co_yield Wait::NextFrame();
  OvelEventTryStartSequenceForce();
}

Routine ZozivoRhythmGameSequence::SequenceBody() {
  VPMech& mech = *VPGlobals::GetMech();
  mech.transitioner->TeleportMechAndBody(*_gameplayTeleportTarget,
                                         VPSpawnPoint::SpawnConfig::DataBodyInMech);
  mech.locomotion->ForceStop(false);
  mech.transitioner->ForceTransitionToMech();
  co_yield Wait::NextFrame();
  // The teleport and the transition have had a frame to act, so the mech is stopped again before
  // the player's height is taken.
  mech.locomotion->ForceStop(false);
  _manager->GetVPRhythmGameController()->SetPlayerHeight();

  for (const MechHandManager::Hand hand :
       {MechHandManager::Hand::left, MechHandManager::Hand::right}) {
    if (const Ref<VPTool> tool = mech.handManager->GetToolForMechHand(hand)) tool->UnequipTool();
  }

  // Run starts it alongside and goes on at once. Waiting on it here would never end, because it
  // waits for a song that C_Song has yet to start.
  Run(C_DelayedTimeline());
  co_yield C_Song();
  co_yield Delay(_extraTimeAfterSongEnd);
  Vennport::Menus::VPPauseMenuController::I->OpenMainMenu(true);
}

Routine ZozivoRhythmGameSequence::C_Song() {
  VPGlobals::GetMech()->locomotion->ForceStop(false);
  co_yield _manager->C_PlaySong(GetLabel());
}

// Timed by the song, not by the clock, so that a pause holds the animation back as it holds the
// song.
Routine ZozivoRhythmGameSequence::C_DelayedTimeline() {
  const Ref<VPRhythmGameController> controller = _manager->GetVPRhythmGameController();
  // The Playing status is required as well as the time, so a song in another state holds both
  // waits even when its time has been reached.
  const auto songTimeReaches = [controller](double seconds) {
    return controller && controller->CurrentPlayStatus() == PlayStatus::Playing &&
           controller->TimeSinceSongStartSeconds() >= seconds;
  };
  while (!songTimeReaches(0.0)) co_yield Wait::NextFrame();
  _timelineComponent->Play();
  if (!_shouldDoZoomOutInCode) co_return;

  while (!songTimeReaches(kZoomOutSongSeconds)) co_yield Wait::NextFrame();
  const Ref<Transform> animation = _animationParentForCredits->GetTransform();
  const Vec3 from = animation->GetLocalPosition();
  const Vec3 to = from + kZoomOutMove;
  for (float t = 0.0f; t < kZoomOutSeconds; t += Time::Delta()) {
    // Half way, at 1 second, k is 0.5 and the animation has moved 10 of its 20 units; at 0.5
    // seconds the quartic ease has moved it only 0.625.
    const float k = Easing::easeInOutQuart(0.0f, 1.0f, Math::Clamp01(t / kZoomOutSeconds));
    animation->SetLocalPosition(Lerp(from, to, k));
    co_yield Wait::NextFrame();
  }
  // The loop ends without drawing the full 2 seconds, so the end position is set exactly here.
  animation->SetLocalPosition(to);
}

}  // namespace vp
