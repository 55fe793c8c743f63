/*
 * Decides whether a fidget spot is free and tracks who holds it. Availability looks at the
 * recorded occupant first, then at where each roommate is heading or standing. Taking a spot does
 * not check availability, so callers have to ask first, and they have to vacate it with the same
 * roommate that took it. The derived sockets supply their own start point or durations.
 */
#include "game/npc/roommates/fidgets/fidget_sockets.h"

#include "engine/math/bounds.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kSameGoalDistance = 0.25f;
/// The box that a roommate takes up, from its feet.
constexpr Vec3 kStandingRoom{1.0f, 2.0f, 1.0f};

bool IsBoundFor(const BaseNpcLocomotion& locomotion, Vec3 point) {
  return locomotion.HasTask() && DistanceSquared(locomotion.GetCurrentGoalPos(), point) <
                                     kSameGoalDistance * kSameGoalDistance;
}

bool StandsOn(const BaseNpcLocomotion& locomotion, Vec3 point) {
  // The position is at the feet, so the centre is raised by half the height: the box reaches from
  // 0 to 2 above them and 0.5 to each side.
  const Vec3 center = locomotion.GetTransform()->GetPosition() + Vec3::Up() * kStandingRoom.y / 2;
  return Bounds::FromCenterSize(center, kStandingRoom).Contains(point);
}

}  // namespace

VP_DESCRIBE(FidgetSocketIdleBase, Component) {
  VP_FIELDS(minMilestone, maxMilestone, onOccupied, onVacated);
}

bool FidgetSocketIdleBase::IsAvailable(Ref<RoommateBrain>& occupyingRoommate) const {
  // Also clears what the caller passed in: when the answer is true, this is left null.
  occupyingRoommate = occupant;
  if (occupant) return false;
  const Vec3 start = GetStartPoint();
  // Nobody is exempt, so a roommate who already stands on the start point makes the spot
  // unavailable to itself as well.
  for (Ref<RoommateBrain> brain : VPPlayerGlobals::Mech->roommateCoordinator->roommates) {
    const BaseNpcLocomotion& locomotion = *brain->npc->locomotion;
    if (IsBoundFor(locomotion, start) || StandsOn(locomotion, start)) {
      occupyingRoommate = brain;
      return false;
    }
  }
  return true;
}

bool FidgetSocketIdleBase::IsAvailable() const {
  Ref<RoommateBrain> ignored;
  return IsAvailable(ignored);
}

void FidgetSocketIdleBase::SetOccupant(Ref<RoommateBrain> newOccupant) {
  occupant = newOccupant;
  // The new occupant is dereferenced, so it must not be null; VacateOccupant is the way to clear a
  // spot.
  onOccupied.Raise(*newOccupant);
}

void FidgetSocketIdleBase::VacateOccupant(Ref<RoommateBrain> releaser) {
  // A late release by an earlier holder therefore cannot evict the present one.
  if (!occupant || occupant != releaser) return;
  // Cleared before the event, so listeners already see the spot without an occupant.
  occupant = nullptr;
  onVacated.Raise(*releaser);
}

VP_DESCRIBE(FidgetSocketLookOutIris, FidgetSocketIdleBase) {
  VP_FIELDS(k_LookOutViewportDuration, isFarFromControls);
}

VP_DESCRIBE(FidgetSocketObjectOfInterest, FidgetSocketIdleBase) {
  VP_FIELDS(objectOfInterest, k_glanceDuration, k_stareDuration);
}

float FidgetSocketObjectOfInterest::GetLookDuration() const {
  // The chance picks the range, then the length is drawn from it: 0.6 to 1.2 seconds for a glance,
  // 20 to 60 for a stare by default.
  return (Random::Value() < k_glanceChance ? k_glanceDuration : k_stareDuration).RandomInRange();
}

VP_DESCRIBE(FidgetSocketPacePath, FidgetSocketIdleBase) {
  VP_FIELDS(path, k_paceDuration, k_endPaddingDuration);
}

// The points are filled when the path wakes, so asking earlier, or with a path that has no
// children, makes `at` throw.
Vec3 FidgetSocketPacePath::GetStartPoint() const { return path->points.at(0)->GetPosition(); }

}  // namespace vp
