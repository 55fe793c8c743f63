/*
 * Plays drumming animations on single acolytes and on a whole group. A drummer either sets its
 * animator trigger at once or waits a random time in a coroutine first. The group finds its
 * drummers when it is enabled and sends each command down the delayed path, so that they do not
 * move in unison.
 */
#include "game/characters/acolytes/acolyte_drums.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {
namespace {

// The strings have to match the trigger names in the drummer's animator.
constexpr NameHash kDrumLoop = "DrumLoop";
constexpr NameHash kDrumOnce = "DrumOnce";
constexpr NameHash kIdle = "Idle";

}  // namespace

VP_DESCRIBE(AcolyteDrumController, Component) {
  VP_FIELDS(animator, drumNPCAcolyte);
  VP_OPERATIONS(PlayDrumOnce, PlayDrumsLoop, AcolytesDrumIdle, TurningToLookAt);
}

void AcolyteDrumController::SetAnimation(AcolyteDrumState state) {
  switch (state) {
    case AcolyteDrumState::Idle:
      animator->SetTrigger(kIdle);
      break;
    case AcolyteDrumState::DrumLoop:
      animator->SetTrigger(kDrumLoop);
      break;
    case AcolyteDrumState::DrumOnce:
      animator->SetTrigger(kDrumOnce);
      break;
  }
}

// possibleSec matters only when delayed is true; otherwise the trigger is set within the call.
void AcolyteDrumController::Play(AcolyteDrumState state, bool delayed, float possibleSec) {
  if (delayed) {
    DelayedAnimation(state, possibleSec);
  } else {
    SetAnimation(state);
  }
}

void AcolyteDrumController::PlayDrumOnce(bool delayed, float possibleSec) {
  Play(AcolyteDrumState::DrumOnce, delayed, possibleSec);
}

void AcolyteDrumController::PlayDrumsLoop(bool delayed, float possibleSec) {
  Play(AcolyteDrumState::DrumLoop, delayed, possibleSec);
}

void AcolyteDrumController::AcolytesDrumIdle(bool delayed, float possibleSec) {
  Play(AcolyteDrumState::Idle, delayed, possibleSec);
}

RoutineHandle AcolyteDrumController::DelayedAnimation(AcolyteDrumState state, float delayTime) {
  return GlobalCoroutineContainer::AddThread(C_DelayedAnimation(state, delayTime), this);
}

Routine AcolyteDrumController::C_DelayedAnimation(AcolyteDrumState state, float delayTime) {
  // delayTime is the upper bound, not the wait itself: with 1.0 a drummer may start after 0.2 s or
  // after 0.9 s.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.0f, delayTime), this);
  SetAnimation(state);
}

void AcolyteDrumController::TurningToLookAt(Ref<Transform> lookAt, float /*timeToLook*/) {
  NpcAttentionController& attention = *drumNPCAcolyte->locomotion->GetLookAt();
  // Drops the old target before the new one is set, with no pause between the two.
  attention.ClearTarget();
  attention.SetTarget(lookAt);
}

VP_DESCRIBE(AcolyteGroupDrumController, Component) {
  VP_OPERATIONS(AllDrumsAcolyteIdle, AllDrumsAcolyteDrumLoop, AllDrumsAcolytePlayOnce);
}

void AcolyteGroupDrumController::WhenEnabled() {
  // The list is taken on enabling, so a drummer added below the group later is commanded only
  // after the group is enabled again.
  drumAcolytes = FindAllInChildren<AcolyteDrumController>();
}

void AcolyteGroupDrumController::WhenStarted() { AllDrumsAcolyteIdle(); }

void AcolyteGroupDrumController::AllDrums(AcolyteDrumController::AcolyteDrumState state) {
  for (const Ref<AcolyteDrumController> drummer : drumAcolytes) {
    // Each drummer draws its own delay below k_staggerBound, which spreads one command over up to
    // a second.
    drummer->DelayedAnimation(state, k_staggerBound);
  }
}

void AcolyteGroupDrumController::AllDrumsAcolyteIdle() {
  AllDrums(AcolyteDrumController::AcolyteDrumState::Idle);
}

void AcolyteGroupDrumController::AllDrumsAcolyteDrumLoop() {
  AllDrums(AcolyteDrumController::AcolyteDrumState::DrumLoop);
}

void AcolyteGroupDrumController::AllDrumsAcolytePlayOnce() {
  AllDrums(AcolyteDrumController::AcolyteDrumState::DrumOnce);
}

}  // namespace vp
