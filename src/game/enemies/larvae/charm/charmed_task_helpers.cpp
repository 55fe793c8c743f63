/*
 * Small helpers for charmed larvae: moving one to the catch-up point, switching its collision with
 * a glob, and telling when it is stuck or has lost the ground.
 */
#include "game/enemies/larvae/charm/charmed_task_helpers.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/locomotion/stuck_detector.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp::CharmedTasks {

void TeleportToCatchup(LarvaeBody& larva) {
  const Vec3 catchup = CharmedLarvaeManager::GetDiscreetCatchupLocation();
  // Without a mech the larva faces the identity rotation at the last point found.
  const Quat facing = VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->GetRotation()->GetRotation()
                                            : Quat::Identity();
  larva.Teleport(VPTransform(catchup, facing), /*resetVelocity=*/true);
}

void IgnoreGlobCollision(const LarvaeBody& larva, Ref<PuppetProjectile> glob, bool ignored) {
  if (!glob || !glob->GetHitCollider() || !larva.bodyCollider) return;
  Physics::IgnoreCollision(*larva.bodyCollider, *glob->GetHitCollider(), ignored);
}

// A stuckFailTime of zero or less turns the check off; with 5, it is true once the larva has been
// stuck for more than 5 seconds.
bool WasStuck(const LarvaeBody& larva, const LarvaeBody::MoveTask& move) {
  return move.stuckFailTime > 0.0f && larva.stuckDetector &&
         larva.stuckDetector->timeSinceStuckStarted > move.stuckFailTime;
}

GroundLossWatch::GroundLossWatch(float interval, float extraTolerance)
    : interval(interval),
      extraTolerance(extraTolerance),
      nextCheck(Time::Now() + Random::Range(0.0f, interval)) {}

bool GroundLossWatch::HasLostGround(const LarvaeBody& larva) {
  // False here means only that no check was due, not that the larva stands on ground.
  if (Time::Now() <= nextCheck) return false;
  nextCheck = Time::Now() + interval;
  RayHit ground;
  const bool grounded = larva.CheckGrounded(ground, extraTolerance);
  // A larva that has not yet touched ground cannot lose it.
  const bool lost = wasEverGrounded && !grounded;
  wasEverGrounded = wasEverGrounded || grounded;
  return lost;
}

}  // namespace vp::CharmedTasks
