/*
 * Records a walk from room to room in up to two steps. The constructors start a chain or copy one
 * and extend it, and all but the default one end in AddStep, which fills the next slots and sets
 * IsValid. Check IsValid after extending, because a refused step leaves the copied steps in place.
 */
#include "game/rooms/portals/vp_portal_pathway.h"

#include "engine/base/log.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"

namespace vp {

VPPortalPathway::VPPortalPathway(VPRoom& initialRoom, VPPortal& initialPortal, VPRoomLODs maxLod)
    : hasViewExtents(!initialPortal.SeenFromBehind()), room0(initialRoom), pathwayMaxLod(maxLod) {
  // From behind there is no rectangle to keep, so the view stays unlimited until a later portal
  // supplies one.
  if (hasViewExtents) viewExtents = initialPortal.GetViewportExtents();
  AddStep(initialPortal, initialPortal, initialPortal.TryGetOtherRoom(initialRoom));
}

VPPortalPathway::VPPortalPathway(VPRoom& initialRoom, VPRoom& nextRoom)
    : room0(initialRoom), pathwayMaxLod(nextRoom.workingLOD) {
  AddStep(nextRoom, nullptr, nextRoom);
}

VPPortalPathway::VPPortalPathway(const VPPortalPathway& basePathway, VPPortal& nextPortal,
                                 VPRoomLODs maxLod)
    : VPPortalPathway(basePathway) {
  pathwayMaxLod = maxLod;
  const Vec4 opening = nextPortal.GetViewportExtents();
  // A base without extents holds only a default viewExtents, which must not enter the
  // intersection.
  viewExtents = hasViewExtents ? CombineExtents(viewExtents, opening) : opening;
  hasViewExtents = true;
  AddStep(nextPortal, nextPortal, nextPortal.TryGetOtherRoom(GetLastRoom()));
}

VPPortalPathway::VPPortalPathway(const VPPortalPathway& basePathway, VPRoom& nextRoom)
    : VPPortalPathway(basePathway) {
  pathwayMaxLod = nextRoom.workingLOD;
  AddStep(nextRoom, nullptr, nextRoom);
}

void VPPortalPathway::AddStep(const Object& via, Ref<VPPortal> portal, Ref<VPRoom> room) {
  // With NPortals at 1, the step fills portal1 and room2 and the count becomes 2. The next one
  // fails 2 < 2 and changes neither slots nor count.
  IsValid = NPortals < maxPortals;
  if (!IsValid) {
    Log::Error("Cannot add {} to portal pathway. Already at max length.", via.GetName());
    return;
  }
  SetPortal(NPortals, portal);
  SetRoom(++NPortals, room);
}

Ref<VPPortal> VPPortalPathway::GetPortal(int i) const {
  return i == 0 ? portal0 : i == 1 ? portal1 : nullptr;
}

Ref<VPRoom> VPPortalPathway::GetRoom(int i) const {
  return i == 0 ? room0 : i == 1 ? room1 : i == 2 ? room2 : nullptr;
}

void VPPortalPathway::SetPortal(int i, Ref<VPPortal> portal) {
  if (i == 0) portal0 = portal;
  if (i == 1) portal1 = portal;
}

void VPPortalPathway::SetRoom(int i, Ref<VPRoom> room) {
  if (i == 0) room0 = room;
  if (i == 1) room1 = room;
  if (i == 2) room2 = room;
}

int VPPortalPathway::IndexOfRoom(Ref<VPRoom> room) const {
  return room == room0 ? 0 : room == room1 ? 1 : room == room2 ? 2 : -1;
}

int VPPortalPathway::IndexOfPortal(Ref<VPPortal> portal) const {
  return portal == portal0 ? 0 : portal == portal1 ? 1 : -1;
}

bool VPPortalPathway::GetPortalASide(int i) const { return GetPortal(i)->roomA == GetRoom(i); }

VPRoomLODs VPPortalPathway::GetOtherPortalMaxLOD(Ref<VPPortal> portal) const {
  VPRoomLODs lod = pathwayMaxLod;
  for (Ref<VPPortal> passed : {portal0, portal1}) {
    // Max can only raise the level, so a passed portal may tighten the limit but cannot relax it.
    if (passed) lod = Math::Max(lod, passed->OtherPortalOcclusion(portal));
  }
  return lod;
}

Vec4 VPPortalPathway::CombineExtents(Vec4 a, Vec4 b) {
  // (0, 0.6, 0, 1) and (0.4, 1, 0.2, 0.8) give (0.4, 0.6, 0.2, 0.8). Rectangles that do not
  // overlap come out with a minimum above its maximum.
  return {Math::Max(a.x, b.x), Math::Min(a.y, b.y), Math::Max(a.z, b.z), Math::Min(a.w, b.w)};
}

std::string VPPortalPathway::ToString() const {
  std::string text;
  for (int i = 0; i < NPortals; ++i) {
    if (i > 0) text += "=>";
    // Portal P followed by an always-visible step from room A to B reads "P=>A=R2R=>B".
    text += GetPortal(i) ? GetPortal(i)->GetName()
                         : GetRoom(i)->GetName() + "=R2R=>" + GetRoom(i + 1)->GetName();
  }
  return text;
}

}  // namespace vp
