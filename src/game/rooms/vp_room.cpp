/*
 * Ties a room to the room manager, registering geometry and lights when enabled and taking them
 * out when disabled. Geometry is held as ids, together with the level from which each shared piece
 * is hidden. SetLOD culls the contained objects itself but only marks the geometry for the manager
 * to update. The portals valid for visibility are kept in two parallel lists, in step with the
 * index that each portal is given.
 */
#include "game/rooms/vp_room.h"

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/lod_group.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/vp_environment_area.h"
#include "game/rooms/geometry/qm_combined_geo.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {

VP_DESCRIBE(SharedGeometryGroup) { VP_FIELDS(CullLOD, GeometryList); }

VP_DESCRIBE(RoomToRoomVisibility) {
  VP_FIELDS(OtherRoom, OtherRoomMaxLOD, RecurseIntoOtherRoom, IsRoomToSpaceVisibility, OtherSpace);
}

VP_DESCRIBE(VPRoom, Component) {
  VP_FIELDS(basePriority, disabled, outside, RoomSpace, roomProperties, environmentAreas,
            insideLitAsOutside, combinedGeo, cullableGeo, defaultGeo, alwaysVisibleRooms,
            overridingLOD, overrideLOD, staticConnectedPortals, boundingVolumes, roomLights);
  VP_READOUT("currentLOD", self.currentLOD);
}

// An entry for a space resolves to whichever room is current there, so the answer can change
// during play. Spaces other than MechInterior count as outside.
Ref<VPRoom> RoomToRoomVisibility::GetOtherRoom(const VPRoomManager& manager) const {
  if (!IsRoomToSpaceVisibility) return OtherRoom;
  return OtherSpace == VPSpaces::MechInterior ? manager.currentInsideRoom
                                              : manager.currentOutsideRoom;
}

int VPRoom::insideRoomTriggerLayer() { return Layers::FromName("InsideRoomBounds"); }

int VPRoom::outsideRoomTriggerLayer() { return Layers::FromName("OutsideRoomBounds"); }

void VPRoom::WhenEnabled() {
  const Ref<VPRoomManager> manager = VPRoomManager::GetInstance();
  if (!manager || !manager->AddRoom(*this)) return;
  for (Ref<VPEnvironmentArea> area : environmentAreas) area->Initialize();
  manager->AddRoomLights(*this);
  RegisterGeometry(*manager);
  FindNearbyRooms();
}

void VPRoom::WhenDisabled() {
  const Ref<VPRoomManager> manager = VPRoomManager::GetInstance();
  if (!manager || !manager->RemoveRoom(*this)) return;
  for (int id : allSharedGeo) manager->RemoveSharedGeometryForRoom(id, *this);
  manager->RemoveRoomLights(*this);
  for (int id : allCombinedGeo) manager->RemoveCombinedGeometryForRoom(id, *this);
  // With the lists empty, a later SetLOD marks no geometry until the room is enabled again.
  allCombinedGeo.clear();
  allSharedGeo.clear();
}

void VPRoom::RegisterGeometry(VPRoomManager& manager) {
  allCombinedGeo.clear();
  allSharedGeo.clear();
  allSharedGeoByID.clear();
  minLODsBySharedGeoID.clear();

  for (Ref<QMCombinedGeo> geo : combinedGeo) {
    if (!geo) {
      Log::Warning("Found null combined geometry for room {}. SKIPPING", GetName());
      continue;
    }
    ExtensionMethods::SafeAdd(allCombinedGeo, geo->GetId());
    manager.AddCombinedGeometryForRoom(*geo, *this);
  }
  // Default geometry comes before the cullable groups, and AddSharedGeo keeps the first entry for
  // an id. A root listed in both therefore stays visible until the room itself is culled.
  for (Ref<SceneObject> root : defaultGeo) {
    if (!root) {
      Log::Warning("Found null default shared geometry for room {}. SKIPPING", GetName());
      continue;
    }
    AddSharedGeo(manager, {root, root->GetInstanceId(), false, VPRoomLODs::RoomLevel4});
  }
  for (const auto& group : cullableGeo) {
    if (!group) {
      Log::Warning("Found null cullable shared geometry group for room {}. SKIPPING", GetName());
      continue;
    }
    for (Ref<SceneObject> root : group->GeometryList) {
      if (!root) {
        Log::Warning("Found null shared geo in cullable group for LOD {} of room {}. SKIPPING",
                     group->CullLOD, GetName());
        continue;
      }
      AddSharedGeo(manager, {root, root->GetInstanceId(), true, group->CullLOD});
    }
  }
}

void VPRoom::AddSharedGeo(VPRoomManager& manager, const SharedGeometry& entry) {
  if (!allSharedGeoByID.try_emplace(entry.Id, entry).second) {
    Log::Warning("Found duplicate shared geometry {} for room {}. Skipping!",
                 entry.RootObject->GetName(), GetName());
    return;
  }
  allSharedGeo.push_back(entry.Id);
  // The level from which IsSharedGeoVisible hides the piece. A group with RoomLevel4 shows below
  // that level and not at it; geometry that does not cull with the room's level shows at every
  // level below Culled.
  minLODsBySharedGeoID[entry.Id] = entry.CullsWithRoomLOD ? entry.CullLOD : VPRoomLODs::Culled;
  manager.AddSharedGeometryForRoom(entry, *this);
}

void VPRoom::FindNearbyRooms() {
  NearbyRooms.clear();
  for (const RoomToRoomVisibility& entry : alwaysVisibleRooms) {
    if (entry.OtherRoom && entry.OtherRoom != this) {
      ExtensionMethods::SafeAdd(NearbyRooms, entry.OtherRoom);
    }
  }
  for (Ref<VPPortal> portal : GetCurrentlyConnectedPortals()) {
    if (!portal) continue;
    const Ref<VPRoom> farRoom = portal->roomA == this ? portal->roomB : portal->roomA;
    if (farRoom) ExtensionMethods::SafeAdd(NearbyRooms, farRoom);
  }
}

// Builds the list on first use from the static portals, without the detachable ones, and then
// returns the live list, so callers can change it.
std::vector<Ref<VPPortal>>& VPRoom::GetCurrentlyConnectedPortals() {
  if (!currentlyConnectedPortals) {
    auto& portals = currentlyConnectedPortals.emplace();
    for (Ref<VPPortal> portal : staticConnectedPortals) {
      if (portal && !portal->IsDetatchable) ExtensionMethods::SafeAdd(portals, portal);
    }
  }
  return *currentlyConnectedPortals;
}

void VPRoom::RefreshPortals(bool evenIfUpdated) {
  // The loop below calls through each portal, so nulls have to go first. DoUpdate must not add or
  // remove entries here, since the loop is walking the list.
  std::erase(GetCurrentlyConnectedPortals(), nullptr);
  for (Ref<VPPortal> portal : GetCurrentlyConnectedPortals()) {
    if (evenIfUpdated || !portal->UpdatedThisFrame) portal->DoUpdate();
  }
}

// The index stays right only while RemoveValidVisPortal tells the portals behind a removed entry
// to count down.
int VPRoom::AddValidVisPortal(Ref<VPPortal> portal, Ref<VPRoom> otherRoom) {
  ValidConnectedVisPortals.push_back(portal);
  ValidConnectedVisPortalRooms.push_back(otherRoom);
  return std::ssize(ValidConnectedVisPortals) - 1;
}

void VPRoom::RemoveValidVisPortal(int index) {
  const int count = std::ssize(ValidConnectedVisPortals);
  if (index < 0 || index >= count) {
    // Nothing is removed for a bad index. Instead each portal is told its true place again.
    Log::Error("Trying to remove invalid portal index from room! How did this happen?");
    for (int i = 0; i < count; ++i) {
      ValidConnectedVisPortals[i]->ResetVisIndex(i, ValidConnectedVisPortalRooms[i]);
    }
    return;
  }
  // Removing entry 1 of 4 moves entries 2 and 3 to 1 and 2, so their portals are told before the
  // lists shrink.
  for (int i = index + 1; i < count; ++i) {
    ValidConnectedVisPortals[i]->DecrementVisIndex(ValidConnectedVisPortalRooms[i]);
  }
  ValidConnectedVisPortals.erase(ValidConnectedVisPortals.begin() + index);
  ValidConnectedVisPortalRooms.erase(ValidConnectedVisPortalRooms.begin() + index);
}

void VPRoom::ApplyLOD(bool force) {
  SetLOD(overridingLOD ? overrideLOD : workingLOD, !overridingLOD, force);
}

void VPRoom::SetLOD(VPRoomLODs newLOD, bool allowLower, bool force) {
  // Runs through all the geometry even after one asks for a refresh, so that each request is
  // cleared by the update it forces.
  for (Ref<QMCombinedGeo> geo : combinedGeo) {
    if (geo && std::exchange(geo->needsRefresh, false)) force = true;
  }
  if (!force && newLOD == currentLOD && disabled == pDisabled && allowLower == pAllowLower) return;
  // Stored before culling, because AreContainedObjectsCulled reads currentLOD.
  currentLOD = newLOD;
  pDisabled = disabled;
  pAllowLower = allowLower;

  CullObjects(ContainedSmallObjects, AreContainedObjectsCulled(true));
  CullObjects(ContainedLargeObjects, AreContainedObjectsCulled(false));
  if (const Ref<VPRoomManager> manager = VPRoomManager::GetInstance()) {
    for (int id : allCombinedGeo) manager->MarkCombinedGeoForUpdate(id);
    for (int id : allSharedGeo) manager->MarkSharedGeoForUpdate(id);
  }
  // Also raised when the level is unchanged but a refresh, force or one of the flags let the
  // update through.
  OnLodChanged.Raise(currentLOD);
}

void VPRoom::CullObjects(const PooledVector<Ref<VPObject>>& objects, bool culled) const {
  // From the back, since an object's behaviours may take it out of the room.
  for (size_t i = objects.size(); i-- > 0;) {
    // One SetCulled call may remove several objects, which can leave i past the end.
    if (i >= objects.size()) continue;
    if (objects[i]) {
      objects[i]->SetCulled(culled);
    } else {
      Log::Warning("Null reference found in room {} contained object list.", GetName());
    }
  }
}

// The local player's room never culls its contents, and the current outside room is exempt until
// its level is Culled. Any other room compares its level with the limit for the object's size.
bool VPRoom::AreContainedObjectsCulled(bool smallObjects) const {
  if (const Ref<VPRoomManager> manager = VPRoomManager::GetInstance()) {
    if (manager->localPlayerRoom == this) return false;
    if (manager->currentOutsideRoom == this && currentLOD != VPRoomLODs::Culled) return false;
  }
  return currentLOD >= (smallObjects ? VPSceneRootSettings::SmallObjectCullLOD
                                     : VPSceneRootSettings::LargeObjectCullLOD);
}

// An id without a stored level counts as hidden.
bool VPRoom::IsSharedGeoVisible(int id) const {
  const auto hiddenFrom = minLODsBySharedGeoID.find(id);
  return hiddenFrom != minLODsBySharedGeoID.end() && currentLOD < hiddenFrom->second;
}

// Combined geometry matches by its own object or by what lies under its generated levels; the
// other lists match by their roots.
bool VPRoom::HasSharedGeo(const SceneObject& object) const {
  const Ref<Transform> t = object.GetTransform();
  const auto isAbove = [&](auto root) { return root && t->IsChildOf(root->GetTransform()); };
  for (Ref<QMCombinedGeo> geo : combinedGeo) {
    if (geo && (geo->GetTransform() == t || isAbove(geo->GetGeneratedLODs()))) return true;
  }
  return std::ranges::any_of(defaultGeo, isAbove) ||
         std::ranges::any_of(cullableGeo, [&](const auto& group) {
           return group && std::ranges::any_of(group->GeometryList, isAbove);
         });
}

// Combined geometry is left out, null entries are skipped, and a root that is listed twice appears
// twice.
std::vector<Ref<Transform>> VPRoom::GetIntactRoots() {
  std::vector<Ref<Transform>> roots;
  const auto append = [&](const std::vector<Ref<SceneObject>>& objects) {
    for (Ref<SceneObject> object : objects) {
      if (object) roots.push_back(object->GetTransform());
    }
  };
  append(defaultGeo);
  for (const auto& group : cullableGeo) {
    if (group) append(group->GeometryList);
  }
  return roots;
}

}  // namespace vp
