// VURIZID, the guard outside the cell, and the wrench that the player bangs against it.

#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/prison/board_prison_zozivo_sequence.h"
#include "game/characters/minor/patrol_and_remains.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/doors/door_animators.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

namespace {

/// Hits before the guard comes, each visit.
constexpr int kHitsBeforeVisit = 4;
constexpr float kBeforeKnock = 0.25f;        // seconds
// Playback skips the first two seconds of the line.
constexpr float kQuietDownLineStart = 2.0f;  // seconds into the line
// Waited after opening, so that the shot comes once the door has had time to move, and again after
// closing, before the guard leaves.
constexpr float kDoorTravel = 0.745f;
constexpr float kAfterShot = 1.0f;
constexpr float kBoltSpeed = 2.0f;

void Play(const Ref<VPAudioEvent>& sound) {
  if (sound) sound->PlayOnSelf();
}

}  // namespace

// Counts the bangs and picks the guard's visit. Hits 1 to 4 only sound; the fifth starts the
// quiet-down visit. GuardDone then zeroes the count, so five fresh hits are needed before the
// guard comes back to shoot the wrench. Impacts of type Given neither count nor sound, but still
// reach the bolt test at the end.
void BoardPrisonZozivoSequence::WrenchCollision(ObjectTrigger& reporter, const Collision& collision,
                                                ObjectTrigger::ImpactType impactType) {
  if (!canQuietDown) return;
  if (impactType != ObjectTrigger::ImpactType::Given) {
    ++numWallHits;
    if (const auto hitSound = reporter.FindComponent<VPAudioEvent>()) hitSound->PlayOnSelf();
    if (numWallHits > kHitsBeforeVisit) {
      if (doneQuietDownSequence) {
        // The done flag stays set after the shooting visit too, so the active check prevents
        // overlapping visits and wrenchExists prevents another one once the wrench is gone.
        if (!_WYSIWYGWrenchRoutine.IsActive() && wrenchExists) {
          StartGuardRoutine(ShootWrenchSequence());
        }
      } else if (!guardRoutineEverStarted) {
        // The started flag covers the time in which the first visit is under way but not yet done;
        // without it, each further hit would start another.
        StartGuardRoutine(WysiwygQuietDown());
      }
    }
  }
  if (collision.body && collision.body->FindComponent<RicochetProjectileLaser>()) {
    Destroy(reporter.GetSceneObject());
  }
}

void BoardPrisonZozivoSequence::StartGuardRoutine(Routine routine) {
  guardRoutineEverStarted = true;
  _WYSIWYGWrenchRoutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

// Shared opening of both visits. The patrol is stopped before the walk is assigned, and GuardDone
// later restarts it and clears the look target set here. Without a guard this ends at once and the
// calling visit carries on.
Routine BoardPrisonZozivoSequence::C_GuardWalkToCell() {
  if (!_WYSIWYG) co_return;
  if (const auto patrol = _WYSIWYG->FindComponent<WYSIWYGBrain>()) patrol->StopPatrol();
  if (_WYSIWYG->locomotion && WYSIWYG_PlayerCellTransform) {
    co_yield _WYSIWYG->locomotion->AssignAndAwaitMovementTask(
        VPSpatialTarget(WYSIWYG_PlayerCellTransform), true);
  }
  if (_WYSIWYG->locomotion && _WYSIWYG->locomotion->GetLookAt()) {
    _WYSIWYG->locomotion->GetLookAt()->SetTarget(playerHead);
  }
}

void BoardPrisonZozivoSequence::GuardDone() {
  if (_WYSIWYG && _WYSIWYG->locomotion && _WYSIWYG->locomotion->GetLookAt()) {
    _WYSIWYG->locomotion->GetLookAt()->ClearTarget();
  }
  // The count and the flag are set before the guard is checked, so a visit also completes its
  // bookkeeping when there is no guard. Hits made during the visit are discarded here.
  numWallHits = 0;
  doneQuietDownSequence = true;
  if (!_WYSIWYG) return;
  if (const auto patrol = _WYSIWYG->FindComponent<WYSIWYGBrain>()) patrol->StartPatrol();
}

// The wait also covers an interrupted line, so the guard does not walk off while it is suspended.
// With no guard, source or line, the visit ends right after the knock.
Routine BoardPrisonZozivoSequence::WysiwygQuietDown() {
  co_yield Run(C_GuardWalkToCell());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeKnock, this);
  Play(SFX_KnockOnDoor);
  if (_WYSIWYG && _WYSIWYG->dialogueSource && DG_QuietDownInCell) {
    const DialogueInstancePtr line = _WYSIWYG->dialogueSource->PlayDialogueImmediately(
        DG_QuietDownInCell, nullptr, false, kQuietDownLineStart);
    while (line && line->IsPlayingOrInterrupted()) co_yield Wait::NextFrame();
  }
  GuardDone();
}

Routine BoardPrisonZozivoSequence::ShootWrenchSequence() {
  co_yield Run(C_GuardWalkToCell());
  if (_LargeSlidingDoorAnimator) _LargeSlidingDoorAnimator->Open();
  Play(SFX_OpenDoor);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDoorTravel, this);
  FireLaser();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterShot, this);
  // Removes the wrench even if the bolt missed or none was available, so the visit always ends
  // with it gone.
  if (_WrenchObjectTrigger) Destroy(_WrenchObjectTrigger->GetSceneObject());
  if (_LargeSlidingDoorAnimator) _LargeSlidingDoorAnimator->Close();
  Play(SFX_CloseDoor);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDoorTravel, this);
  GuardDone();
  // No yield separates this from GuardDone, so the routine still counts as active until the flag
  // is cleared and no hit can start another visit in between.
  wrenchExists = false;
}

// The shot is heard even when the pool has no bolt or the muzzle is not set. The direction passed
// on is the full offset from muzzle to wrench, not a unit vector.
void BoardPrisonZozivoSequence::FireLaser() {
  const Ref<DroneLaserPool> pool = VPGlobals::I ? VPGlobals::I->droneLaserPool : nullptr;
  const Ref<RicochetProjectileLaser> bolt = pool ? pool->GetNextAvailableProjectile() : nullptr;
  Play(SFX_ShootLaser);
  if (!bolt || !_WysiwygLaserRoot) return;
  const Vec3 from = _WysiwygLaserRoot->GetPosition();
  const Vec3 to = _WrenchObjectTrigger ? _WrenchObjectTrigger->GetTransform()->GetPosition() : from;
  bolt->Fire(to - from, kBoltSpeed, from, _WysiwygLaserRoot, nullptr);
}

}  // namespace vp
