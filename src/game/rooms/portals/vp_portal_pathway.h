#pragma once

#include <string>

#include "engine/math/vector.h"
#include "engine/scene/object.h"
#include "game/rooms/vp_room_lods.h"

namespace vp {

class VPPortal;
class VPRoom;

/// One chain of the visibility walk. Step i leads from room i to room i + 1, through a portal or,
/// where that is empty, along an always-visible entry.
struct VPPortalPathway {
  static constexpr int maxPortals = 2;

  int NPortals = 0;  ///< The number of steps.
  bool IsValid = false;
  bool hasViewExtents = false;
  /// The part of the viewport through which the far end shows: min x, max x, min y, max y.
  Vec4 viewExtents;
  Ref<VPRoom> room0;
  Ref<VPPortal> portal0;
  Ref<VPRoom> room1;
  Ref<VPPortal> portal1;
  Ref<VPRoom> room2;
  VPRoomLODs pathwayMaxLod = VPRoomLODs::RoomLevel0;

  VPPortalPathway() = default;
  VPPortalPathway(VPRoom& initialRoom, VPPortal& initialPortal, VPRoomLODs maxLod);
  VPPortalPathway(VPRoom& initialRoom, VPRoom& nextRoom);
  /// Extending a full pathway logs an error and gives an invalid one.
  VPPortalPathway(const VPPortalPathway& basePathway, VPPortal& nextPortal, VPRoomLODs maxLod);
  VPPortalPathway(const VPPortalPathway& basePathway, VPRoom& nextRoom);

  Ref<VPPortal> GetLastPortal() const { return GetPortal(NPortals - 1); }
  Ref<VPRoom> GetLastRoom() const { return NPortals > 0 ? GetRoom(NPortals) : nullptr; }
  /// An index out of range reads as empty and writes nothing.
  Ref<VPPortal> GetPortal(int i) const;
  Ref<VPRoom> GetRoom(int i) const;
  void SetPortal(int i, Ref<VPPortal> portal);
  void SetRoom(int i, Ref<VPRoom> room);
  /// -1 when absent.
  int IndexOfRoom(Ref<VPRoom> room) const;
  int IndexOfPortal(Ref<VPPortal> portal) const;
  bool VisitedRoom(Ref<VPRoom> room) const { return IndexOfRoom(room) >= 0; }
  /// Whether step i enters its portal from side A. Throws for a step without one.
  bool GetPortalASide(int i) const;
  /// The finest level allowed beyond that portal, when it is seen along this pathway.
  VPRoomLODs GetOtherPortalMaxLOD(Ref<VPPortal> portal) const;
  /// The intersection.
  static Vec4 CombineExtents(Vec4 a, Vec4 b);
  std::string ToString() const;

 private:
  void AddStep(const Object& via, Ref<VPPortal> portal, Ref<VPRoom> room);
};

}  // namespace vp
