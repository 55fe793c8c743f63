#pragma once

#include <map>

#include "engine/scene/object.h"

namespace vp {

class LarvaeBody;
class Transform;
class VPBarkContainer;
class VPBarkContainerInstanceGroup;
class VPNpc;

/// What the roommates say of a larva loaded into the capture device, and how they follow the
/// player between the cockpit and the lab: shared by the arena admittance and the destroyed
/// topiary.
namespace LarvaRemarks {

inline constexpr int k_badBelow = 5;
inline constexpr int k_goodAbove = 7;
inline constexpr float k_followRoomSettle = 0.2f;  ///< Pause-friendly seconds on one side.

struct Barks {
  Ref<VPBarkContainer> bad;
  Ref<VPBarkContainer> mediocre;
  Ref<VPBarkContainer> good;
};

/// Once per life of the larva: a bad one adds the hunt for a better one, a good one ticks it off,
/// whether or not the remark plays. `forgetFirstBadLine` commits the bad barks' first line as
/// played before the first bad remark, so that it is not heard again.
void RemarkOnLoadedLarva(LarvaeBody& larva, VPBarkContainerInstanceGroup& barkPlayer,
                         std::map<Ref<LarvaeBody>, int>& alreadyCommentedOn, const Barks& barks,
                         bool forgetFirstBadLine);

struct LabPlace {
  Ref<VPNpc> npc;
  Ref<Transform> target;
};

/// Every frame: once the player has stayed on one side of the cockpit's boundary for a moment, the
/// roommates go to the control panel, or to their lab places looking at the data body.
void FollowPlayerWithRoommates(bool& wasPlayerInCockpitLastFrame,
                               float& lastRoommateChangeFollowRoomTs,
                               const LabPlace (&labPlaces)[3]);
/// Vuzi, Daverud and Rezovudov walk to their lab places and look at the data body.
void SendRoommatesToLabPlaces(const LabPlace (&labPlaces)[3]);

}  // namespace LarvaRemarks
}  // namespace vp
