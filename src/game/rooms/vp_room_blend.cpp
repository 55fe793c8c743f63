/*
 * Mixes a room's environment set with those of its areas and of the rooms seen through its
 * portals. The walk is recursive: each usable portal has the neighbour fill its own lists, which
 * are then copied into this room's with scaled weights. The three lists run in parallel, so they
 * grow and empty together. `MergeBlendedEnvironment` afterwards turns them into one set and one
 * outside factor.
 */
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/vp_environment_area.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"

namespace vp {

void VPRoom::GetBlendedEnvironment(const std::optional<VPPortalPathway>& fromPathway,
                                   float overallVisMult) {
  const Ref<VPRoomManager> manager = VPRoomManager::GetInstance();
  RefreshPortals();
  ResetBlendedEnvironment();

  float strongestNeighbour = 0.0f;
  if (!fromPathway || fromPathway->NPortals < VPPortalPathway::maxPortals) {
    for (Ref<VPPortal> portal : GetCurrentlyConnectedPortals()) {
      strongestNeighbour = Math::Max(strongestNeighbour, BlendInNeighbour(*portal, fromPathway));
    }
  }

  const float outsideFactor = outside || insideLitAsOutside ? 1.0f : 0.0f;
  // Just the strongest neighbour lowers the room's share, not the sum. Neighbours at 0.3 and 0.2
  // leave 0.7; a single area of influence 0.5 then gets 0.35, and the room's set the other 0.35.
  const float ownShare = 1.0f - strongestNeighbour;
  float strongestArea = 0.0f;
  for (Ref<VPEnvironmentArea> area : environmentAreas) {
    const float influence = area->GetInfluence(manager->GetCamPosForSpace(RoomSpace));
    strongestArea = Math::Max(strongestArea, influence);
    AddBlendEntry(area->EnvironmentProperties, outsideFactor, ownShare * influence);
  }

  const Ref<VPRoom> outsideRoom = manager->currentOutsideRoom;
  const bool borrowsSet = insideLitAsOutside && outsideRoom && outsideRoom->roomProperties;
  // The room's set goes in last, after one entry per area. `BlendInNeighbour` relies on that
  // order.
  AddBlendEntry(borrowsSet ? outsideRoom->roomProperties : roomProperties, outsideFactor,
                ownShare * (1.0f - strongestArea));
  CalculatedBlendedProperties = true;
  // `ResetBlendedEnvironment` leaves this value alone, so it keeps the highest of several visits.
  OverallVisibility = Math::Max(OverallVisibility, ownShare * overallVisMult);
}

/// Appends what shows through the portal, and answers how strongly it does.
float VPRoom::BlendInNeighbour(VPPortal& portal,
                               const std::optional<VPPortalPathway>& fromPathway) {
  const Ref<VPRoom> other = portal.TryGetOtherRoom(this);
  if (!other || other == this || other->disabled || portal.FullyClosed() ||
      portal.PortalType == VPPortal::PortalTypes::VisibilityOnly || !portal.WithinArea(this)) {
    return 0.0f;
  }
  // Entering a room that is already on the path would clear lists that are still being filled.
  if (fromPathway && (fromPathway->GetLastPortal() == &portal || fromPathway->VisitedRoom(other))) {
    return 0.0f;
  }

  const float blend = portal.GetOtherRoomBlendAmount(*this) * portal.GetOpenPercent();
  other->GetBlendedEnvironment(fromPathway
                                   ? VPPortalPathway(*fromPathway, portal, VPRoomLODs::RoomLevel0)
                                   : VPPortalPathway(*this, portal, VPRoomLODs::RoomLevel0),
                               blend);

  // What the neighbour took from its own neighbours comes first, and counts fully in the doorway.
  const float passedOnWeight =
      Math::Lerp(blend, 1.0f, portal.GetProximity(false) * portal.GetOpenPercent());
  const size_t count = other->BlendProperties.size();
  // With five entries and two areas, 5 - 2 - 1 = 2 entries were passed on, at indexes 0 and 1.
  const size_t passedOnCount = count - other->environmentAreas.size() - 1;
  for (size_t i = 0; i < count; ++i) {
    // Between inside and outside, this room's set stands in for the neighbour's, while the
    // neighbour's outside factor and weight still count.
    AddBlendEntry(other->outside == outside ? other->BlendProperties[i] : roomProperties,
                  other->BlendOutsideFactors[i],
                  other->BlendWeights[i] * (i < passedOnCount ? passedOnWeight : blend));
  }
  return blend;
}

void VPRoom::AddBlendEntry(Ref<EnvironmentProperties> properties, float outsideFactor,
                           float weight) {
  BlendProperties.push_back(properties);
  BlendOutsideFactors.push_back(outsideFactor);
  BlendWeights.push_back(weight);
}

// The factor is a weighted mean: 1 at weight 0.3 and 0 at weight 0.7 give 0.3. A missing set fails
// the merge even at weight zero, before `destination` is touched.
bool VPRoom::MergeBlendedEnvironment(EnvironmentProperties& destination,
                                     float& finalOutsideFactor) const {
  finalOutsideFactor = 0.0f;
  float totalWeight = 0.0f;
  for (size_t i = 0; i < BlendProperties.size(); ++i) {
    if (!BlendProperties[i]) return false;
    finalOutsideFactor += BlendOutsideFactors[i] * BlendWeights[i];
    totalWeight += BlendWeights[i];
  }
  if (totalWeight > 0.0f) finalOutsideFactor /= totalWeight;
  destination.MultiBlend(BlendProperties, BlendWeights);
  return true;
}

void VPRoom::ResetBlendedEnvironment() {
  BlendProperties.clear();
  BlendOutsideFactors.clear();
  BlendWeights.clear();
  CalculatedBlendedProperties = false;
}

}  // namespace vp
