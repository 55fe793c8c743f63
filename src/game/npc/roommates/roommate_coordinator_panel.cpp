/*
 * Sends roommates walking to the iris sockets by the controls, or to transforms that the caller
 * names. Sockets already held go straight into the assignments; the free ones are ranked for each
 * roommate that still needs one, and the claims are settled before anyone moves. The calls for a
 * single roommate and for all of them go through the same matching, so they also walk current
 * holders back to their sockets. Sending to given transforms skips the matching.
 */
#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/fidgets/fidget_sockets.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"

namespace vp {
namespace {

using Spot = Ref<FidgetSocketLookOutIris>;

struct Candidate {
  Spot spot;
  float sqrDistance;
};

/// A roommate in need of a spot. All rank the same free spots.
struct Seeker {
  Ref<RoommateBrain> brain;
  std::vector<Candidate> candidates;  // best first
};

struct Assignment {
  Ref<RoommateBrain> brain;
  Spot spot;
};

bool HasSpot(std::span<const Assignment> assignments, Ref<RoommateBrain> brain) {
  return std::ranges::count(assignments, brain, &Assignment::brain) > 0;
}

/// Those near the controls before the far ones, and each group by distance.
std::vector<Candidate> RankSpots(std::span<const Spot> spots, Vec3 from) {
  std::vector<Candidate> candidates;
  for (Spot spot : spots)
    candidates.push_back({spot, DistanceSquared(from, spot->GetStartPoint())});
  // False sorts before true, so a spot near the controls at squared distance 25 still precedes a
  // far one at 4.
  std::ranges::stable_sort(candidates, {}, [](const Candidate& candidate) {
    return std::pair(candidate.spot->isFarFromControls, candidate.sqrDistance);
  });
  return candidates;
}

/// The rival ranks that spot higher, or as high and from nearer.
bool HasBetterClaim(const Seeker& rival, const Candidate& wanted, int rank) {
  // Never misses, since all candidate lists hold the same spots; that is what makes reading the
  // distance of the found entry valid.
  const auto found = std::ranges::find(rival.candidates, wanted.spot, &Candidate::spot);
  const auto rivalRank = found - rival.candidates.begin();
  return rivalRank < rank || (rivalRank == rank && found->sqrDistance < wanted.sqrDistance);
}

/// Empty when it has to yield every spot that is left.
Spot ChooseSpot(const Seeker& seeker, std::span<const Seeker> seekers,
                std::span<const Assignment> assignments) {
  // Say X and Z both like spot 1 best, at squared distances 1 and 2, and Y likes spot 2 best, at
  // 4. X is served first and takes spot 1. Z would have spot 2 as its second choice, but Y, still
  // unserved, ranks it first, so Z goes on to its third.
  for (int rank = 0; rank < std::ssize(seeker.candidates); ++rank) {
    const Candidate& candidate = seeker.candidates[rank];
    if (std::ranges::count(assignments, candidate.spot, &Assignment::spot) > 0) continue;
    const bool yields = std::ranges::any_of(seekers, [&](const Seeker& rival) {
      return rival.brain != seeker.brain && !HasSpot(assignments, rival.brain) &&
             HasBetterClaim(rival, candidate, rank);
    });
    if (!yields) return candidate.spot;
  }
  return nullptr;
}

}  // namespace

void RoommateCoordinator::SendRoommatesToControlPanel(const std::vector<Roommate>& roommatesToSend,
                                                      bool useDoorTeleport) {
  std::vector<Spot> freeSpots;
  std::vector<Assignment> assignments;
  for (Spot spot : irisSockets) {
    Ref<RoommateBrain> occupant;
    if (spot->IsAvailable(occupant)) {
      freeSpots.push_back(spot);
    } else {
      assignments.push_back({occupant, spot});
    }
  }

  std::vector<Seeker> seekers;
  for (Roommate roommate : roommatesToSend) {
    const Ref<RoommateBrain> brain = GetRoommate(roommate);
    if (!IsRoommateMilestoneUnlocked(roommate) || HasSpot(assignments, brain)) continue;
    // With no free spot a candidate list would be empty, and the sort below reads its first entry.
    if (freeSpots.empty()) break;
    seekers.push_back({brain, RankSpots(freeSpots, brain->npc->GetTransform()->GetPosition())});
  }
  std::ranges::stable_sort(seekers, {},
                           [](const Seeker& seeker) { return seeker.candidates[0].sqrDistance; });
  for (const Seeker& seeker : seekers) {
    if (HasSpot(assignments, seeker.brain)) continue;  // it was listed twice
    if (const Spot spot = ChooseSpot(seeker, seekers, assignments)) {
      assignments.push_back({seeker.brain, spot});
    }
  }

  for (const auto& [brain, spot] : assignments) {
    const Ref<Transform> place = spot->GetTransform();
    // Has to precede the movement task, so that the walk starts from the door.
    if (useDoorTeleport) brain->TeleportBehindClosestDoorToLocation(place->GetPosition(), true);
    brain->npc->locomotion->AssignMovementTask(place, true);
  }
}

void RoommateCoordinator::SendRoommateToControlPanel(Roommate roommateToSend,
                                                     bool useDoorTeleport) {
  SendRoommatesToControlPanel({roommateToSend}, useDoorTeleport);
}

void RoommateCoordinator::SendAllRoommatesToControlPanel(bool useDoorTeleport) {
  SendRoommatesToControlPanel(
      {Roommate::Daverud, Roommate::Rezovudov, Roommate::Vuzi, Roommate::Zodida}, useDoorTeleport);
}

// The index is the roommate's number, so an inactive roommate leaves its transform unused instead
// of passing it to the next. A fifth transform would make GetRoommate throw.
void RoommateCoordinator::SendRoomatesToTransforms(const std::vector<Ref<Transform>>& transforms) {
  for (int id = 0; id < std::ssize(transforms); ++id) {
    const VPNpc& npc = *GetRoommate(id)->npc;
    if (npc.GetSceneObject()->IsActiveInHierarchy() && npc.locomotion) {
      npc.locomotion->AssignMovementTask(transforms[id], true);
    }
  }
}

}  // namespace vp
