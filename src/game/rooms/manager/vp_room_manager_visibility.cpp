/*
 * Decides how finely each room is drawn, working outwards from the player's room, and switches
 * shared geometry, lights and characters to match. Levels are compared as numbers: a higher one is
 * coarser and Culled is the coarsest, so Max applies a limit and Min keeps the best view found.
 * UpdateRoomVisibility resets the working levels, follows portals and always-visible links through
 * pathwaysToCheck, then applies limits and bias. UpdateLights needs the foundRooms of that walk,
 * while UpdateNPCs and UpdateCombinedGeo go by the currentLOD of the rooms.
 */
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/geometry/qm_combined_geo.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using enum VPRoomLODs;

// The cosine within which the player counts as looking out of the mech's front.
constexpr float kLookOutWhenLevel = 0.65f;
constexpr float kLookOutWhenVertical = 0.5f;
/// Seconds for which a character in the mech still shows after it has left a visible room.
constexpr float kRoomChangeGrace = 5.0f;

/// The finest levels that a portal allows, looking through it into one of its rooms.
struct PortalLimits {
  // farRoom limits the room behind the portal; beyond limits whatever is reached from there on.
  VPRoomLODs farRoom;
  VPRoomLODs beyond;
};

// The values depend on the direction: into roomB the a-side settings hold, otherwise the b-side
// ones. Without a recursion level RoomLevel0 is used, which limits nothing.
PortalLimits GetLimitsInto(const VPPortal& portal, Ref<VPRoom> farRoom) {
  if (farRoom == portal.roomB) {
    return {Math::Max(portal.aLimitsMaxLod, portal.DistanceForcingLODOntoB),
            portal.aHasRecursionLOD ? portal.aRecursionLOD : RoomLevel0};
  }
  return {Math::Max(portal.bLimitsMaxLod, portal.DistanceForcingLODOntoA),
          portal.bHasRecursionLOD ? portal.bRecursionLOD : RoomLevel0};
}

/// A room at full detail is still worth entering when it leads on.
bool HasMoreToShow(const VPRoom& room) {
  return room.workingLOD != RoomLevel0 || !room.ValidConnectedVisPortals.empty() ||
         !room.alwaysVisibleRooms.empty();
}

bool IsFacingMechFront() {
  const Vec3 forward = VPCameraAccess::Get().GetForward(true);
  // Looking up or down lowers the bar: when level it is 0.65, and at a vertical part of 0.4 it is
  // 0.59.
  return forward.z > Math::Lerp(kLookOutWhenLevel, kLookOutWhenVertical, Math::Abs(forward.y));
}

bool IsLookingOut(bool isInMech) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // A transition counts as looking out wherever the player is.
  if (mech && mech->transitioner && mech->transitioner->IsPlayingTransition()) return true;
  return isInMech && MechControlCenter::IsPlayerInControlArea && IsFacingMechFront();
}

}  // namespace

void VPRoomManager::UpdateRoomVisibility(bool force) {
  if ((DisableCulling && !force) || !_activeCamera) return;
  std::erase(_allRooms, nullptr);
  for (Ref<VPRoom> room : _allRooms) {
    // With culling disabled, enabled rooms start at full detail; otherwise rooms start Culled and
    // only what the walk reaches gets better.
    room->workingLOD = DisableCulling && !room->disabled ? RoomLevel0 : Culled;
    room->OverallVisibility = 0.0f;
  }
  foundRooms.clear();
  pathwaysToCheck.clear();

  if (DisableCulling || OnlyDrawCurrentRoom) {
    if (OnlyDrawCurrentRoom && localPlayerRoom) {
      localPlayerRoom->workingLOD = RoomLevel0;
      MarkFound(*localPlayerRoom);
    }
    // Backwards and with a second check, since ApplyLOD may shorten the list.
    for (size_t i = _allRooms.size(); i-- > 0;) {
      if (i < _allRooms.size()) _allRooms[i]->ApplyLOD();
    }
  } else if (localPlayerRoom) {
    UpdateVisibilityForCurrentRoom(*localPlayerRoom);
    const bool isOutside = localPlayerRoom->outside;
    const Ref<VPRoom> other = isOutside ? currentInsideRoom : currentOutsideRoom;
    const bool isForced = isOutside ? ForceInsideRoomVisible : ForceOutsideRoomVisible;
    // The other side gets a walk of its own only when forced and not already at full detail.
    if (isForced && other && other->workingLOD != RoomLevel0)
      UpdateVisibilityForCurrentRoom(*other);
    // Must come before ApplyRoomLODs, which reads the limits and bias chosen here.
    ApplyLookOutRule();
    ApplyRoomLODs();
  }
  SetGeoVisibility();
}

void VPRoomManager::MarkFound(VPRoom& room) { ExtensionMethods::SafeAdd(foundRooms, room); }

void VPRoomManager::UpdateVisibilityForCurrentRoom(VPRoom& startRoom) {
  startRoom.workingLOD = RoomLevel0;
  MarkFound(startRoom);
  startRoom.RefreshPortals(true);

  for (const RoomToRoomVisibility& entry : startRoom.alwaysVisibleRooms) {
    const Ref<VPRoom> next = entry.GetOtherRoom(*this);
    if (!next || next->disabled) continue;
    next->workingLOD = entry.OtherRoomMaxLOD;  // assigned: here the entry has the last word
    MarkFound(*next);
    if (entry.RecurseIntoOtherRoom) pathwaysToCheck.emplace_back(startRoom, *next);
  }

  for (size_t i = 0; i < startRoom.ValidConnectedVisPortals.size(); ++i) {
    const Ref<VPPortal> portal = startRoom.ValidConnectedVisPortals[i];
    const Ref<VPRoom> room = startRoom.ValidConnectedVisPortalRooms[i];
    if (!room || (startRoom.outside && !room->outside)) continue;
    portal->SetSeenState(VPPortal::SeenStates::Seen);
    const PortalLimits limits = GetLimitsInto(*portal, room);
    // Several ways may reach one room; the finest level wins.
    room->workingLOD = Math::Min(room->workingLOD, limits.farRoom);
    MarkFound(*room);
    // Onward views are never finer than the room they pass through: RoomLevel1 for the room and
    // RoomLevel3 beyond go on at RoomLevel3, but RoomLevel2 and RoomLevel0 go on at RoomLevel2.
    const VPRoomLODs beyond = Math::Max(limits.farRoom, limits.beyond);
    if (beyond != Culled) pathwaysToCheck.emplace_back(startRoom, *portal, beyond);
  }

  // Each check may append more.
  for (size_t i = 0; i < pathwaysToCheck.size(); ++i) PathwayCheck(pathwaysToCheck[i]);
}

/// Gives levels to the rooms next to the pathway's last, also when it is too long to enter them.
void VPRoomManager::PathwayCheck(VPPortalPathway pathway) {
  // The pathway comes in by value, because the appends below may move the list entry it was read
  // from. The three lists collect the finds of this check alone, so they are emptied for each
  // pathway.
  portalsAddedThisCheck.clear();
  portalLODsAddedThisCheck.clear();
  roomToRoomAddedThisCheck.clear();
  VPRoom& lastRoom = *pathway.GetLastRoom();
  // The coarser of the pathway's limit and the last room's own level; nothing seen further on may
  // be finer.
  const VPRoomLODs base = Math::Max(pathway.pathwayMaxLod, lastRoom.workingLOD);
  lastRoom.RefreshPortals();

  for (const RoomToRoomVisibility& entry : lastRoom.alwaysVisibleRooms) {
    const Ref<VPRoom> room = entry.GetOtherRoom(*this);
    // Skipping visited rooms keeps links that lead back from looping forever.
    if (!room || room->workingLOD == RoomLevel0 || room->disabled || pathway.VisitedRoom(room)) {
      continue;
    }
    // Here, unlike from the start room, the entry cannot make a room coarser: RoomLevel1 with a
    // base of RoomLevel2 turns Culled into RoomLevel2 but leaves a room at RoomLevel1 as it is.
    room->workingLOD = Math::Min(room->workingLOD, Math::Max(entry.OtherRoomMaxLOD, base));
    MarkFound(*room);
    if (entry.RecurseIntoOtherRoom) roomToRoomAddedThisCheck.push_back(room);
  }

  for (size_t i = 0; i < lastRoom.ValidConnectedVisPortals.size(); ++i) {
    const Ref<VPPortal> portal = lastRoom.ValidConnectedVisPortals[i];
    const Ref<VPRoom> room = lastRoom.ValidConnectedVisPortalRooms[i];
    if (!room || (localPlayerRoom->outside && !room->outside)) continue;
    if (portal == pathway.GetLastPortal() || pathway.VisitedRoom(room)) continue;
    if (!portal->CanSeeFromPathway(pathway) || !HasMoreToShow(*room)) continue;

    const PortalLimits limits = GetLimitsInto(*portal, room);
    // The coarsest of three limits counts: RoomLevel1, RoomLevel0 and a base of RoomLevel2 give
    // RoomLevel2.
    const VPRoomLODs lod = Math::Max(limits.farRoom, pathway.GetOtherPortalMaxLOD(portal), base);
    room->workingLOD = Math::Min(room->workingLOD, lod);
    const VPRoomLODs beyond = Math::Max(lod, limits.beyond);
    if (beyond == Culled) continue;
    MarkFound(*room);
    // Both lists grow in step: the same index belongs to one portal.
    portalsAddedThisCheck.push_back(portal);
    portalLODsAddedThisCheck.push_back(beyond);
  }

  if (pathway.NPortals >= VPPortalPathway::maxPortals) return;
  for (Ref<VPRoom> room : roomToRoomAddedThisCheck) pathwaysToCheck.emplace_back(pathway, *room);
  for (size_t i = 0; i < portalsAddedThisCheck.size(); ++i) {
    pathwaysToCheck.emplace_back(pathway, *portalsAddedThisCheck[i], portalLODsAddedThisCheck[i]);
  }
}

void VPRoomManager::ApplyLookOutRule() {
  const Ref<VPPlayerGlobals> player = VPPlayerGlobals::I;
  if (!player || !ControlCenterLODingEnabled) {
    OutsideRoomMaxLOD = InsideRoomMaxLOD = RoomLevel0;
    return;
  }
  const auto choose = [&](InteriorLODModes mode, VPRoomLODs finestInside, int outsideBias) {
    InteriorLODMode = mode;
    InsideRoomMaxLOD = finestInside;
    OutsideRoomLODBias = outsideBias;
  };
  const bool isInMech =
      player->GetBodyMode() == BodyMode::Data && player->GetPlayerSpace() == VPSpaces::MechInterior;
  // The order matters: being in the headset lifts the interior limit and the exterior bias even
  // during a transition.
  if (player->IsInHeadset()) {
    choose(InteriorLODModes::None, RoomLevel0, 0);
  } else if (IsLookingOut(isInMech)) {
    choose(InteriorLODModes::ForcingLowInterior, RoomLevel4, 0);
  } else if (isInMech) {
    // Looking around inside keeps the interior unlimited and makes the exterior one level coarser,
    // such as RoomLevel1 to RoomLevel2.
    choose(InteriorLODModes::ForcingLowExterior, RoomLevel0, 1);
  } else {
    // In the remaining cases the interior is culled altogether, through the Max in ApplyRoomLODs.
    choose(InteriorLODModes::None, Culled, 0);
  }
}

void VPRoomManager::ApplyRoomLODs() {
  // True only in the first call after the mode was switched.
  const bool modeChanged =
      std::exchange(pAggressiveLODMode, EnableAggressiveLODMode) != EnableAggressiveLODMode;
  for (size_t i = _allRooms.size(); i-- > 0;) {
    if (i >= _allRooms.size()) continue;  // a listener has switched rooms off
    VPRoom& room = *_allRooms[i];
    VPRoomLODs lod = room.workingLOD;
    // Culled rooms skip the bias, so it cannot bring them back. The clamp stops it from culling a
    // visible one: RoomLevel4 with a bias of 1 stays RoomLevel4.
    if (lod != Culled) {
      const int bias = room.outside ? OutsideRoomLODBias : InsideRoomLODBias;
      lod = VPRoomLODs(Math::Clamp(ToInt(lod) + bias, ToInt(RoomLevel0), ToInt(RoomLevel4)));
    }
    room.workingLOD = Math::Max(lod, room.outside ? OutsideRoomMaxLOD : InsideRoomMaxLOD);
    room.ApplyLOD(modeChanged);
  }
}

// By index: what is switched on may hold rooms, which mark more.
void VPRoomManager::SetGeoVisibility() {
  for (size_t i = 0; i < sharedGeoInstNeedingUpdate.size(); ++i) {
    const int id = sharedGeoInstNeedingUpdate[i];
    const auto rooms = sharedGeoToRooms.find(id);
    if (rooms == sharedGeoToRooms.end()) continue;
    const bool isVisible = std::ranges::any_of(
        rooms->second, [&](Ref<VPRoom> room) { return room && room->IsSharedGeoVisible(id); });
    // The lookup uses at, so every id in sharedGeoToRooms must have an entry in gameObjsFromId
    // too, even if that entry is null.
    if (const Ref<SceneObject> root = gameObjsFromId.at(id)) {
      ZoExtensions::SetActiveGentle(*root, isVisible);
    }
  }
  for (size_t i = 0; i < combinedGeoInstNeedingUpdate.size(); ++i) {
    UpdateCombinedGeo(combinedGeoInstNeedingUpdate[i]);
  }
  sharedGeoInstNeedingUpdate.clear();
  combinedGeoInstNeedingUpdate.clear();
}

void VPRoomManager::UpdateCombinedGeo(int id) {
  const auto rooms = combinedGeoToRooms.find(id);
  if (rooms == combinedGeoToRooms.end()) return;
  const Ref<QMCombinedGeo> geo = combinedGeoFromId.at(id);
  if (!geo) {
    Log::Error("Combined Geo {} is null but was not removed from RoomManager!",
               combinedGeoFromIdNames.at(id));
    return;
  }
  if (!geo->GetSceneObject()->IsActiveInHierarchy()) return;

  // The finest currentLOD among its rooms counts, and lower levels are allowed only if all of them
  // are outside: RoomLevel1 outside and RoomLevel3 inside give RoomLevel1 with lower levels off.
  VPRoomLODs lod = Culled;
  bool allowLower = true;
  for (Ref<VPRoom> room : rooms->second) {
    if (!room) continue;
    lod = Math::Min(lod, room->currentLOD);
    allowLower &= room->outside;
  }
  if (geo->GetGeneratedLODs()) {
    ZoExtensions::SetActiveGentle(*geo->GetGeneratedLODs()->GetSceneObject(), lod != Culled);
  }
  if (lod == Culled) return;
  if (geo->GetAllowLowerLODs() != allowLower) geo->SetAllowLowerLODs(allowLower);
  geo->SetControllingRoomLOD(lod);
}

void VPRoomManager::UpdateLights() {
  if (DisableLighting) return;
  // Collected anew from foundRooms; a controlled light that belongs to none of those rooms is
  // switched off below.
  activeRoomControlledLights.clear();
  SetLightsActive(foundRooms);
  for (size_t i = 0; i < roomControlledLights.size(); ++i) {
    const Ref<Light> light = roomControlledLights[i].first;
    if (!light) continue;
    ZoExtensions::SetActiveGentle(*light->GetSceneObject(),
                                  std::ranges::count(activeRoomControlledLights, light) > 0);
  }
}

void VPRoomManager::SetLightsActive(std::span<const Ref<VPRoom>> rooms) {
  for (Ref<VPRoom> room : rooms) {
    if (room) SetLightsActive(*room);
  }
}

void VPRoomManager::SetLightsActive(const VPRoom& room) {
  for (Ref<Light> light : room.roomLights) {
    ExtensionMethods::SafeAdd(activeRoomControlledLights, light);
  }
}

void VPRoomManager::UpdateNPCs() {
  for (size_t i = 0; i < _allNpcs.size(); ++i) {
    if (const Ref<VPNpc> npc = _allNpcs[i]) npc->SetCulled(ShouldCull(*npc));
  }
}

/// Also tells the character which room it is in.
bool VPRoomManager::ShouldCull(VPNpc& npc) {
  const bool isInMech = npc.Space == VPSpaces::MechInterior;
  // Tested before RoomBasedCulling, so it holds for characters without that flag as well, and
  // returns before their current room is updated.
  if (isInMech && (VPGlobals::GetBodyMode() == BodyMode::Mech ||
                   IsBoundingSphereFrustumCulled(npc.GetBoundingSphereWorld()))) {
    return true;
  }
  if (!npc.RoomBasedCulling) return false;

  Ref<VPRoom> room = npc.OverrideRoom;
  if (!room) {
    room = GetRoomForPosition(npc.GetTransform()->GetPosition(), npc.Space, false, false,
                              isInMech ? RoomFilters::InsideOnly : RoomFilters::OutsideOnly);
  }
  // A character in no known room is shown rather than hidden.
  if (!room) return false;
  npc.SetCurrentRoom(room);

  // Outside, characters disappear from RoomLevel3 on, although the room itself is not yet Culled.
  if (!isInMech) return room->currentLOD > RoomLevel2;
  if (room->currentLOD != Culled) return false;
  // A character that walked into a culled room 3 seconds ago still shows if the room it came from
  // is visible; after 5 seconds, or if that room is culled too, it is hidden.
  const bool hasJustLeft =
      npc.PreviousRoom && VPTimeInfo::Now() - npc.LastTimeOfRoomChange < kRoomChangeGrace;
  return !hasJustLeft || npc.PreviousRoom->currentLOD == Culled;
}

bool VPRoomManager::IsBoundingSphereFrustumCulled(Vec4 sphere) {
  const std::array<Plane, 6>& planes = GetInstance()->GetFrustumPlanes();
  // sphere.w is the radius: a centre 0.5 behind a plane still reaches with a radius of 1, one 1.5
  // behind does not.
  const auto reaches = [&](int i) { return planes[i].SignedDistance(sphere.XYZ()) + sphere.w > 0; };
  return !(reaches(0) && reaches(1)) && !(reaches(2) && reaches(3));
}

}  // namespace vp
