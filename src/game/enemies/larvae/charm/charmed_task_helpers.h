#pragma once

#include "game/enemies/larvae/body/larvae_body.h"

namespace vp {

class PuppetProjectile;

/// What the tasks of charmed larvae do alike.
namespace CharmedTasks {

/// Back beside the player: at the discreet catch-up point, facing the mech's way, at rest.
void TeleportToCatchup(LarvaeBody& larva);

/// The larva's body passes through the glob (or no longer), so that it can fly into its spot.
void IgnoreGlobCollision(const LarvaeBody& larva, Ref<PuppetProjectile> glob, bool ignored);

/// Whether a move that ended without reaching its goal gave up because the larva was stuck.
bool WasStuck(const LarvaeBody& larva, const LarvaeBody::MoveTask& move);

/// Notices a larva losing the ground on its way to something, by timed checks on game time: the
/// first after a random share of the interval, so that the larvae spread them out.
class GroundLossWatch {
 public:
  GroundLossWatch(float interval, float extraTolerance);

  /// True once a check finds no ground after an earlier one found it.
  bool HasLostGround(const LarvaeBody& larva);

 private:
  float interval;
  float extraTolerance;
  float nextCheck;
  bool wasEverGrounded = false;
};

}  // namespace CharmedTasks
}  // namespace vp
