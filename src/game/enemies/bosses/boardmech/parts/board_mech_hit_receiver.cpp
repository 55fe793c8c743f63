/*
 * Turns contact with the boss, or with a mech it sent skidding, into a shatter and a later return.
 * Colliders lead to receivers through one static map, which BoardMechHitterTrigger queries before
 * it calls ReceiveHit; WhenCollisionEntered is the other way in. Both end in Shatter, which starts
 * a chain of routines: the kind's own shatter, a wait while inactive, a check that the player is
 * far off, and the kind's tween back in. isShattered is set at the start of that chain and cleared
 * on reactivation, so it bars further hits in between.
 */
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"

namespace vp {

VP_DESCRIBE(IBoardMechHitReceiver, Component) { VP_FIELDS(respawnDuration); }
VP_DESCRIBE(BoardMechHitterTrigger, Component) { VP_FIELDS(body, part); }
VP_DESCRIBE(BoardMechTreadTemplate, Component) { VP_FIELDS(treadTrigger, spikeTrigger, mesh); }

namespace {

constexpr float kMinSecondsBetweenHits = 0.1f;
constexpr float kSkidSpeedPerHit = 5.0f;
/// The player, or the hook they threw, keeps a shattered receiver away while this close.
constexpr float kRespawnClearanceSqr = 50.0f * 50.0f;
constexpr float kRespawnRetrySeconds = 4.0f;

}  // namespace

void IBoardMechHitReceiver::WhenWoken() { TryInitialize(); }

// The result tells an override whether this was the first call, so that it can run its own setup
// just once.
bool IBoardMechHitReceiver::TryInitialize() {
  if (isInitialized) return false;
  isInitialized = true;
  colliders = GetSceneObject()->FindAllInChildren<Collider>(Search::IncludeInactive);
  // A collider maps to one receiver; if two receivers cover it, the one that initializes later
  // takes the entry.
  for (const Ref<Collider>& collider : colliders) collidersToReceivers[collider] = this;
  return true;
}

bool IBoardMechHitReceiver::TryGetFromCollider(Ref<Collider> col,
                                               Ref<IBoardMechHitReceiver>& found) {
  const auto entry = collidersToReceivers.find(col);
  if (entry == collidersToReceivers.end()) return false;
  found = entry->second;
  return true;
}

void IBoardMechHitReceiver::MarkPlayerSkidWindow() { lastPlayerSkidTimestamp = Time::Now(); }

bool IBoardMechHitReceiver::ReceiveHit(Ref<BoardMechBody> /*bMech*/, BoardMechPart /*hitPart*/,
                                       Vec3 hitDir) {
  if (isShattered || Time::Now() - lastHitReceiveTimestamp < kMinSecondsBetweenHits) return false;
  lastHitReceiveTimestamp = Time::Now();
  Shatter(hitDir);
  return true;
}

void IBoardMechHitReceiver::WhenCollisionEntered(const Collision& collision) {
  // The window is short: after a skid marked at 10.0 s, a collision at 10.1 s counts and one at
  // 10.3 s does not. The mech must also still be stumbling, so merely walking into the receiver
  // does nothing.
  if (isShattered || Time::Now() - lastPlayerSkidTimestamp >= k_playerSkidDestroyWindow) return;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->locomotion->IsStumbling) return;
  if (std::ranges::find(mech->mechColliders, collision.collider) == mech->mechColliders.end()) {
    return;
  }
  VPInput::TriggerHaptic(1.0f, VPInput::Hand::left, HapticsPriority::CollisionOverwrite);
  VPInput::TriggerHaptic(1.0f, VPInput::Hand::right, HapticsPriority::CollisionOverwrite);
  Shatter(std::nullopt);
}

// The flag goes up before anything else, so a second call while the routines run has no effect.
void IBoardMechHitReceiver::Shatter(std::optional<Vec3> skidDirIfPlayerFloor) {
  if (isShattered) return;
  isShattered = true;
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    const Ref<Collider> ground = mech->locomotion->GetCurrentGround();
    // The mech is moved only if the ground under it is one of this receiver's own colliders.
    if (ground && std::ranges::find(colliders, ground) != colliders.end()) {
      if (skidDirIfPlayerFloor) {
        mech->locomotion->ApplyHitVelocityChange(
            GetSceneObject(), *skidDirIfPlayerFloor * kSkidSpeedPerHit, /*forceInside=*/true);
      } else {
        mech->transitioner->HardCutToData(/*grabArmsIfAppropriate=*/true);
      }
    }
  }
  shatterRoutine = GlobalCoroutineContainer::AddGlobalThread(C_Shatter(this));
}

Routine IBoardMechHitReceiver::C_Shatter(Ref<IBoardMechHitReceiver> receiver) {
  // The kind's routine is the receiver's, and may end by deactivating it; the respawn must still
  // follow, so this one waits from outside.
  const RoutineHandle execute =
      GlobalCoroutineContainer::AddThread(receiver->C_ExecuteShatter(), receiver);
  // Polling frame by frame lets the routine test the receiver after each wait, before it touches
  // it again. The loop also ends if the kind's routine was stopped early, so the return is still
  // scheduled.
  while (execute.IsActive()) {
    co_yield Wait::NextFrame();
    if (!receiver) co_return;
  }
  receiver->RespawnOnDelay(receiver->respawnDuration);
}

void IBoardMechHitReceiver::RespawnOnDelay(float duration) {
  // Stopping the earlier routine keeps at most one return pending per receiver.
  respawnRoutine.StopIfActive();
  respawnRoutine = GlobalCoroutineContainer::AddGlobalThread(C_RespawnOnDelay(this, duration));
}

Routine IBoardMechHitReceiver::C_RespawnOnDelay(Ref<IBoardMechHitReceiver> receiver,
                                                float duration) {
  receiver->GetSceneObject()->SetActive(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(duration);
  if (!receiver) co_return;
  // With a duration of 20 s and a player who stays near, the distance is tested at about 20 s, 24
  // s, 28 s and so on.
  while (receiver->IsPlayerTooClose()) {
    co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(kRespawnRetrySeconds);
    if (!receiver) co_return;
  }
  // Reactivation comes before the tween, which runs with the receiver as its owner. Hits are
  // accepted again from here, even during the tween; such a hit leads to RespawnOnDelay, which
  // stops this routine.
  receiver->GetSceneObject()->SetActive(true);
  receiver->isShattered = false;
  co_yield GlobalCoroutineContainer::AddThread(receiver->RespawnTweenIn(), receiver);
}

// Compares squared distances, so no root is taken: an offset of (30, 0, 40) gives 2500, which is
// not below the limit and lets the receiver return. Without a mech nothing holds it back.
bool IBoardMechHitReceiver::IsPlayerTooClose() const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return false;
  const Vec3 here = GetTransform()->GetPosition();
  if ((mech->GetRootPosition() - here).LengthSquared() < kRespawnClearanceSqr) return true;
  const Ref<HookTargetObjBehavior> hook = mech->clawManipulatorTool->scrunchBud->HookTarget;
  return hook &&
         (hook->GetTransform()->GetPosition() - here).LengthSquared() < kRespawnClearanceSqr;
}

void IBoardMechHitReceiver::WhenDestroyed() {
  respawnRoutine.StopIfActive();
  shatterRoutine.StopIfActive();
  for (const Ref<Collider>& collider : colliders) {
    const auto entry = collidersToReceivers.find(collider);
    // The entry may have passed to another receiver that registered the same collider, and must
    // then stay.
    if (entry != collidersToReceivers.end() && entry->second == this) {
      collidersToReceivers.erase(entry);
    }
  }
}

void BoardMechHitterTrigger::WhenTriggerEntered(Collider& other) {
  Ref<IBoardMechHitReceiver> receiver;
  // Colliders that belong to no receiver are ignored. If several colliders of one receiver enter
  // together, the first accepted hit shatters it and the rest are refused.
  if (IBoardMechHitReceiver::TryGetFromCollider(&other, receiver)) {
    receiver->ReceiveHit(body, part, GetTransform()->GetForward());
  }
}

}  // namespace vp
