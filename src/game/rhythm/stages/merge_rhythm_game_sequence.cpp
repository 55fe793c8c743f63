/*
 * Runs the upload as one coroutine: intro, song, ending, each awaited before the next begins.
 * Initialize must come first, since it supplies the manager and the restriction controller that
 * the later steps use. The display pivots, the upload animation's speed and the player's
 * restrictions are changed along the way. Whichever path the body takes, it ends by showing the
 * headset.
 */
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effects_controller.h"
#include "game/rhythm/stages/merge_rhythm_game_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {

VP_DESCRIBE(MergeRhythmGameSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_gameplayTeleportTarget, _originalSpawnTarget, _animationParentAlternate,
            _continueHeadset, uploadAnimationSpawnPoint, daverudAnimator, TopUiPivot, BottomUiPivot,
            _mergeGameplayEnabled);
}

namespace {

// The upload animation's length at speed 1, which the song stretches.
constexpr float kUploadAnimationSeconds = 15.783334f;
// The whole wait of the path without gameplay, which has no song to tell it when to end.
constexpr float kAnimationOnlySeconds = 36.0f;
constexpr float kIntroWaitSeconds = 9.5f;
constexpr float kFoldSeconds = 1.5f;
constexpr float kFoldedDegrees = 90.0f;
// Imposed together in the intro. The two tool changes stand apart from the rest: C_Ending lifts
// them early when the game is played outside VR.
constexpr VPRestrictableAbility kStageRestrictions[] = {
    VPRestrictableAbility::SwapPerspective, VPRestrictableAbility::ScrunchBud,
    VPRestrictableAbility::ShopVacTool, VPRestrictableAbility::ChangeToolRight,
    VPRestrictableAbility::ChangeToolLeft};

// The two halves fold in opposite directions about the same axis, so top and bottom mirror each
// other; the identity rotation is the open pose of both.
Quat TopFolded() { return Quat::AngleAxis(-kFoldedDegrees, Vec3::Right()); }
Quat BottomFolded() { return Quat::AngleAxis(kFoldedDegrees, Vec3::Right()); }

}  // namespace

void MergeRhythmGameSequence::Initialize(Ref<MergeRhythmGameManager> manager) {
  _manager = manager;
  _restrictionController = GetSceneObject()->AddComponent<RestrictionController>();
  if (_animationParentAlternate) _animationParentAlternate->SetActive(false);
  // Set directly and not animated, so the display is already closed when C_FoldDisplay later
  // starts from these same rotations.
  TopUiPivot->SetLocalRotation(TopFolded());
  BottomUiPivot->SetLocalRotation(BottomFolded());
}

Ref<Animator> MergeRhythmGameSequence::animationToUse() const {
  return _animationParentAlternate ? _animationParentAlternate->FindComponent<Animator>() : nullptr;
}

void MergeRhythmGameSequence::WhenWoken() {
  VPSequenceBigCoroutine::WhenWoken();
  // Held still until the intro's wait is over. With gameplay off nothing would enable it again, so
  // it is left alone.
  if (_mergeGameplayEnabled && daverudAnimator) daverudAnimator->SetEnabled(false);
}

void MergeRhythmGameSequence::WhenDestroyed() {
  // The controller exists only once Initialize has run, and the object may be destroyed before
  // that.
  if (_restrictionController) {
    _restrictionController->RemoveRestriction(VPRestrictableAbility::SwapPerspective);
  }
  VPSequenceBigCoroutine::WhenDestroyed();
}

Routine MergeRhythmGameSequence::SequenceBody() {
  if (_animationParentAlternate) _animationParentAlternate->SetActive(true);
  if (!_mergeGameplayEnabled) {
    co_yield Delay(kAnimationOnlySeconds);
  } else if (!_manager) {
    Log::Error("{} has no rhythm game manager, so it plays no song", GetLabel());
  } else {
    co_yield C_Intro();
    const Ref<Animator> animation = animationToUse();
    // A rhythm game that was never initialised has no song to stretch the animation over; its
    // song step says so and ends.
    const VPRhythmGameController& controller = *_manager->GetVPRhythmGameController();
    if (animation &&
        controller.CurrentPlayStatus() != QMRhythmGameController::PlayStatus::Uninitialized) {
      // Makes the animation last as long as the song: for a song of 157.83334 s the speed is 0.1,
      // and 15.783334 s of animation then take 157.83334 s. The speed returns to 1 after the song.
      animation->SetSpeed(kUploadAnimationSeconds / controller.SongLength());
    }
    co_yield C_Song();
    if (animation) animation->SetSpeed(1.0f);
    co_yield C_Ending();
  }
  // The paths without a song show the headset here for the first time; after C_Ending it is
  // already active.
  _continueHeadset->SetActive(true);
}

Routine MergeRhythmGameSequence::C_Intro() {
  if (_animationParentAlternate) _animationParentAlternate->SetActive(true);
  co_yield Wait::NextFrame();

  VPMech& mech = *VPGlobals::GetMech();
  uploadAnimationSpawnPoint->TeleportPlayer();
  // Noted before the mech is moved to the gameplay target; after that teleport the root position
  // would be the gameplay spot.
  _originalSpawnTarget->SetPosition(mech.GetRootPosition());
  mech.transitioner->TeleportMechAndBody(*_gameplayTeleportTarget,
                                         VPSpawnPoint::SpawnConfig::DataBodyInMech);
  mech.locomotion->ForceStop(false);
  mech.transitioner->ForceTransitionToMech();
  co_yield Wait::NextFrame();

  mech.locomotion->ForceStop(false);
  // The set is filled before the controller is registered, so all five restrictions are in place
  // from the moment it counts.
  _restrictionController->SetRestrictions(kStageRestrictions);
  VPAbilityPermission::Instance().AddRestricter(_restrictionController);
  co_yield Delay(kIntroWaitSeconds);

  // Taken only now, after the move into the mech and the wait, and still ahead of the song.
  _manager->GetVPRhythmGameController()->SetPlayerHeight();
  if (daverudAnimator) daverudAnimator->SetEnabled(true);
  co_yield C_FoldDisplay(true);
}

Routine MergeRhythmGameSequence::C_FoldDisplay(bool unfold) {
  const Quat topFrom = unfold ? TopFolded() : Quat::Identity();
  const Quat topTo = unfold ? Quat::Identity() : TopFolded();
  const Quat bottomFrom = unfold ? BottomFolded() : Quat::Identity();
  const Quat bottomTo = unfold ? Quat::Identity() : BottomFolded();
  for (float t = 0.0f; t < kFoldSeconds;) {
    // Time advances before it is used, so the first frame already moves the display.
    t += Time::Delta();
    const float k = Easing::easeOutBack(0.0f, 1.0f, t / kFoldSeconds);
    // The easing passes 1 before it settles, which is why the slerp is unclamped: at k = 1.1 the
    // opening top half, coming from -90 degrees, stands at +9. A clamped slerp would lose that
    // overshoot.
    TopUiPivot->SetLocalRotation(SlerpUnclamped(topFrom, topTo, k));
    BottomUiPivot->SetLocalRotation(SlerpUnclamped(bottomFrom, bottomTo, k));
    co_yield Wait::NextFrame();
  }
}

Routine MergeRhythmGameSequence::C_Song() {
  VPGlobals::GetMech()->locomotion->ForceStop(false);
  co_yield _manager->C_PlaySong(GetLabel());
}

Routine MergeRhythmGameSequence::C_Ending() {
  VPMech& mech = *VPGlobals::GetMech();
  if (daverudAnimator) daverudAnimator->SetEnabled(false);
  // Stays off while the display folds and for as long as the player takes to put on a headset; the
  // last line of this routine turns it on again.
  mech.eyeHitDetector->SetEnabled(false);
  co_yield C_FoldDisplay(false);
  // The player goes on through this headset, so it is offered while the stage waits for one. At a
  // desk only the claw takes it, so the arms may change their tools again once the song is over.
  _continueHeadset->SetActive(true);
  if (VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr) {
    _restrictionController->RemoveRestriction(VPRestrictableAbility::ChangeToolLeft);
    _restrictionController->RemoveRestriction(VPRestrictableAbility::ChangeToolRight);
  }
  // Waits without a time limit until at least one headset is on the stack.
  const VPHeadsetManager& headsets = *VPGlobals::I->headsetManager;
  while (headsets.GetStackCount() == 0) co_yield Wait::NextFrame();
  // The mech is fetched anew, because the wait above can last any time and the earlier reference
  // may no longer hold.
  if (const Ref<VPMech> after = VPGlobals::GetMech()) after->eyeHitDetector->SetEnabled(true);
}

}  // namespace vp
