/*
 * Finds which room a point lies in and keeps the rooms of the player and of moving objects up to
 * date. A lookup gathers trigger colliders around the point, filters them down to admitted rooms
 * and picks one by portal side or base priority. UpdatePlayerRooms sets the current inside and
 * outside rooms, which grabbed objects then take over without a lookup. Objects enter
 * objectsInMotion through AddObjectInMotion, and UpdateObjectRooms drops them once they are at
 * rest, inactive or fallen. Lookups share the overlapColliders buffer, so one must finish before
 * the next begins.
 */
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/components/debris/debris.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {
namespace {

constexpr float kProbeRadius = 0.01f;

void RemoveFallenObject(VPObject& object) {
  if (object.debris) {
    GlobalDebrisPool::Find()->RecycleDebrisToPool(object.debris);
  } else {
    object.GetSceneObject()->SetActive(false);
  }
}

}  // namespace

// One point in two frames: outsidePosition in the world, insidePosition in the mech interior's own
// coordinates, in which the interior's triggers are probed.
struct VPRoomManager::RoomQuery {
  Vec3 outsidePosition;
  Vec3 insidePosition;
  bool includeDisabledRooms = false;
  Ref<VPRoom> excludeRoom;
  // No value admits every room; an empty span admits none.
  std::optional<std::span<const Ref<VPRoom>>> onlyAllowRooms;
};

void VPRoomManager::UpdatePlayerRooms() {
  const auto lookUp = [&](RoomFilters filter) {
    // The mech has moved since the camera was recorded, so its old place in the world will not do.
    if (filter == RoomFilters::InsideOnly) {
      return GetRoomForPosition(GetCamIntPos(), VPSpaces::MechInterior, false, true, filter);
    }
    return GetRoomForPosition(GetCamWorldPos(), VPSpaces::World, false, true, filter);
  };
  // Overrides win over lookups, yet they do not decide which side the player is on.
  Ref<VPRoom> inside = overrideInsideRoom;
  Ref<VPRoom> outside = overrideOutsideRoom;
  bool isInside = false;
  if (VPPlayerGlobals::I) {
    isInside = VPPlayerGlobals::I->GetPlayerSpace() == VPSpaces::MechInterior;
    if (isInside && !inside) inside = lookUp(RoomFilters::InsideOnly);
    if (!outside) outside = lookUp(RoomFilters::OutsideOnly);
  } else {
    const Ref<VPRoom> room = lookUp(RoomFilters::All);
    // Nothing found: the rooms of the last call stay.
    if (!room) return;
    isInside = !room->outside;
    Ref<VPRoom>& candidate = isInside ? inside : outside;
    if (!candidate) candidate = room;
  }
  // Fills a side that still has no room at all; a room known from before is kept.
  if (isInside && !outside && !currentOutsideRoom) outside = lookUp(RoomFilters::OutsideOnly);
  if (!isInside && !inside && !currentInsideRoom) inside = lookUp(RoomFilters::InsideOnly);

  // A lookup that found nothing keeps the earlier room, so a gap between triggers does not leave
  // the player without one.
  if (inside) currentInsideRoom = inside;
  if (outside) currentOutsideRoom = outside;
  localPlayerRoom = isInside ? currentInsideRoom : currentOutsideRoom;
}

Ref<VPRoom> VPRoomManager::GetRoomForPosition(
    Vec3 position, VPSpaces inSpace, bool includeDisabledRooms, bool checkPortalsForBestFit,
    RoomFilters roomFilter, Ref<VPRoom> excludeRoom,
    std::optional<std::span<const Ref<VPRoom>>> onlyAllowRooms) {
  RoomQuery query{position, position, includeDisabledRooms, excludeRoom, onlyAllowRooms};
  // Without an interior both positions stay equal to the one given.
  if (const auto interior = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior)) {
    if (inSpace == VPSpaces::MechInterior) {
      query.outsidePosition = interior->TransformPoint(position);
    } else {
      query.insidePosition = interior->InverseTransformPoint(position);
    }
  }
  const int count = GetRoomTriggerOverlaps(roomFilter, query.outsidePosition, query.insidePosition);
  if (checkPortalsForBestFit) return GetRoomForPositionCheckingPortals(query, count);

  Ref<VPRoom> best;
  for (int i = 0; i < count; ++i) {
    const Ref<VPRoom> room = GetAdmittedRoom(overlapColliders[i], query);
    // The lowest basePriority wins and a tie keeps the earlier room: of 5, 2 and 2 the first 2 is
    // returned.
    if (room && (!best || room->basePriority < best->basePriority)) best = room;
  }
  return best;
}

int VPRoomManager::GetRoomTriggerOverlaps(RoomFilters filter, Vec3 outsidePosition,
                                          Vec3 insidePosition) {
  int count = 0;
  if (filter != RoomFilters::InsideOnly) {
    count = Physics::OverlapSphere(outsidePosition, kProbeRadius, overlapColliders,
                                   outsideRoomTriggerMask);
  }
  if (filter != RoomFilters::OutsideOnly) {
    const int insideCount = Physics::OverlapSphere(insidePosition, kProbeRadius,
                                                   overlapCollidersTemp, insideRoomTriggerMask);
    // Interior hits go behind the outside ones until the buffer is full: 3 outside and 2 inside
    // fill slots 0 to 4 and return 5.
    for (int i = 0; i < insideCount && count < kMaxOverlaps; ++i) {
      overlapColliders[count++] = overlapCollidersTemp[i];
    }
  }
  return count;
}

Ref<VPRoom> VPRoomManager::GetAdmittedRoom(Ref<Collider> collider, const RoomQuery& query) const {
  const auto found = triggerVolsToRooms.find(collider->GetInstanceId());
  if (found == triggerVolsToRooms.end() || !collider->IsTrigger()) return nullptr;
  const Ref<VPRoom> room = found->second;
  if (room == query.excludeRoom || (room->disabled && !query.includeDisabledRooms)) return nullptr;
  if (query.onlyAllowRooms && std::ranges::count(*query.onlyAllowRooms, room) == 0) return nullptr;
  return room;
}

Ref<VPRoom> VPRoomManager::GetRoomForPositionCheckingPortals(const RoomQuery& query,
                                                             int overlaps) const {
  // A portal between the two rooms outranks priority: the candidate wins if one such portal puts
  // the position on its side. If they share a portal and none does, the candidate loses even with
  // a basePriority of 1 against 5. Priority counts only for rooms with no such portal between
  // them.
  const auto beats = [&](VPRoom& candidate, Ref<VPRoom> best) {
    bool sharesPortal = false;
    for (Ref<VPPortal> portal : candidate.GetCurrentlyConnectedPortals()) {
      if (!portal || !portal->HelpsDetermineRoomBounds) continue;
      if (portal->TryGetOtherRoom(candidate) != best) continue;
      sharesPortal = true;
      const bool isInWorld = portal->AttachedToSpace == VPSpaces::World;
      const Vec3 position = isInWorld ? query.outsidePosition : query.insidePosition;
      if (portal->GetRoomForPositionSide(position) == &candidate) return true;
    }
    return !sharesPortal && candidate.basePriority < best->basePriority;
  };
  Ref<VPRoom> best;
  for (int i = 0; i < overlaps; ++i) {
    const Ref<VPRoom> room = GetAdmittedRoom(overlapColliders[i], query);
    if (room && (!best || beats(*room, best))) best = room;
  }
  return best;
}

Ref<VPRoom> VPRoomManager::GetPlayerRoomOnSideOf(const VPObject& obj) const {
  return obj.isInside ? currentInsideRoom : currentOutsideRoom;
}

Ref<VPRoom> VPRoomManager::LookUpRoomOf(const VPObject& obj) {
  return GetRoomForPosition(obj.rb->GetPosition(),
                            obj.isInside ? VPSpaces::MechInterior : VPSpaces::World, false, false,
                            obj.isInside ? RoomFilters::InsideOnly : RoomFilters::OutsideOnly);
}

void VPRoomManager::AddObjectInMotion(VPObject& obj, bool forceImmediateCheck) {
  // Without a body there is no position to look up, so the object is left off the list.
  if (!obj.rb) {
    obj.allowCulling = false;
    Log::Warning("VPObject {} has no rigid body, disabling room-based culling.", obj.GetName());
    return;
  }
  if (forceImmediateCheck) {
    const Ref<VPRoom> room =
        obj.IsGrabbedByPlayer() ? GetPlayerRoomOnSideOf(obj) : LookUpRoomOf(obj);
    // Unlike in UpdateObjectRooms, a failed lookup is applied as well and clears the room.
    if (room != obj.GetCurrentRoom()) obj.SetCurrentRoom(room);
  }
  // isInMotion mirrors membership of the list and keeps an object from being added twice.
  if (!std::exchange(obj.isInMotion, true)) objectsInMotion.emplace_back(obj);
}

void VPRoomManager::RemoveObjectInMotion(VPObject& obj) {
  std::erase(objectsInMotion, &obj);
  obj.isInMotion = false;
}

void VPRoomManager::ResetObjectsInMotion() {
  for (Ref<VPObject> object : objectsInMotion) {
    if (object) object->isInMotion = false;
  }
  objectsInMotion.clear();
}

void VPRoomManager::UpdateObjectRooms() {
  std::erase(objectsInMotion, nullptr);
  if (DisableObjectCulling || objectsInMotion.empty()) return;
  // Works on a copy, because room changes and removals during the loop may alter objectsInMotion.
  objectsInPass = objectsInMotion;
  noLongerInMotion.clear();

  const int count = std::ssize(objectsInPass);
  // Starts behind the object looked up last, so that the budget goes round: with 10 objects that
  // all need a lookup, a limit of 4 and a last index of 3, this pass looks up 4 to 7 and the next
  // begins at 8. The modulo below keeps the index valid if the list has shrunk.
  const int first = lastCheckedObjIndex + 1;
  int lookups = 0;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    const Ref<VPObject> object = objectsInPass[index];
    if (!object || !object->isInMotion) continue;
    if (object->GetTransform()->GetPosition().y < VPSceneRootSettings::ObjectKillFloorY) {
      RemoveFallenObject(*object);
      noLongerInMotion.push_back(object);
    } else if (!object->rb) {
      Log::Error("QMRoomManager: Null rigid body found for object {}", object->GetName());
    } else if (object->isGrabbed) {
      // Grabbed objects need no lookup, so they do not count against the limit.
      const Ref<VPRoom> room = GetPlayerRoomOnSideOf(*object);
      if (room != object->GetCurrentRoom()) object->SetCurrentRoom(room);
    } else if (object->rb->IsSleeping() || !object->GetSceneObject()->IsActiveSelf()) {
      // What was ground or bagged has given up its room, and must not get it back.
      noLongerInMotion.push_back(object);
    } else if (lookups < MaxObjectChecksPerFrame) {
      ++lookups;
      lastCheckedObjIndex = index;
      const Ref<VPRoom> room = LookUpRoomOf(*object);
      // With no room found, the object keeps its old one.
      if (room && room != object->GetCurrentRoom()) object->SetCurrentRoom(room);
    }
  }
  for (Ref<VPObject> object : noLongerInMotion) {
    if (object) RemoveObjectInMotion(*object);
  }
}

}  // namespace vp
