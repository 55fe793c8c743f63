/*
 * Keeps the registries of rooms, portals, lights and shared geometry, and runs the room update of
 * each frame in a fixed order. UpdateRooms first completes the portal jobs begun at the end of the
 * frame before, then finds the player's rooms, on which the later steps for objects, visibility,
 * environment, lights and characters depend. A second component, ordered just after the manager,
 * starts the next jobs. The camera's pose is cached once per space, and its frustum at most once
 * per frame unless the camera changes.
 */
#include "game/rooms/manager/vp_room_manager.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/rooms/geometry/qm_combined_geo.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {
namespace {

// The manager follows the environment controller and the spaces; the scheduler follows it.
constexpr int kManagerOrder = 300;
constexpr int kSchedulerOrder = 301;
constexpr int kExpectedObjectsInMotion = 100;

/// Answers whether that was the last room to list the id.
bool Unlist(std::unordered_map<int, std::vector<Ref<VPRoom>>>& idToRooms, int id, VPRoom& room) {
  const auto found = idToRooms.find(id);
  if (found == idToRooms.end()) return false;
  std::erase(found->second, &room);
  // Others still need the geometry. With rooms A and B on id 7, removing A answers false and
  // removing B then answers true.
  if (!found->second.empty()) return false;
  idToRooms.erase(found);
  return true;
}

}  // namespace

VP_DESCRIBE(VPRoomManager, Component) {
  VP_FIELDS(ForceOutsideRoomVisible, ForceInsideRoomVisible, OutsideRoomMaxLOD, InsideRoomMaxLOD,
            InsideRoomLODBias, OutsideRoomLODBias, EnableAggressiveLODMode, overrideInsideRoom,
            overrideOutsideRoom, MaxObjectChecksPerFrame, DisableCulling, DisableLighting,
            DisableEnvironmentProperties, OnlyDrawCurrentRoom, DisableObjectCulling,
            ControlCenterLODingEnabled, ForceAllPortalsVisible);
  VP_OPERATIONS(ResetObjectsInMotion, ClearRoomManager);
  VP_READOUT("localPlayerRoom", ZoExtensions::GetNameSafe(self.localPlayerRoom));
  VP_READOUT("InteriorLODMode", self.GetInteriorLODMode());
  VP_ORDER(kManagerOrder);
}

VP_DESCRIBE(VPPortalJobScheduler, Component) { VP_ORDER(kSchedulerOrder); }

void VPPortalJobScheduler::AfterFrame() {
  // The manager empties this reference when it is destroyed, and while disabled it starts no jobs.
  if (roomManager && roomManager->IsEnabled()) roomManager->SchedulePortalJobs();
}

Ref<VPRoomManager> VPRoomManager::GetInstance() {
  // A manager found here is cached before its own WhenEnabled may have run; that one then finds
  // itself and does not warn.
  if (!Instance) Instance = FindInScenes<VPRoomManager>();
  return Instance;
}

void VPRoomManager::WhenEnabled() {
  if (Instance && Instance != this) {
    Log::Warning("{}: Trying to set VPRoomManager instance but it is already set as {}",
                 ZoExtensions::GetFullHierarchyAsString(*this),
                 ZoExtensions::GetFullHierarchyAsString(*Instance));
  }
  // The latest to be enabled wins, even after the warning.
  Instance = this;
  if (const auto controller = EnvironmentPropertiesController::instance) {
    // From here on the controller is updated by the forced call that ends UpdateRooms, after the
    // environments of the frame have been worked out.
    controller->AutoUpdateDisabled = true;
  }
  // Survives a disable, so enabling again must not add a second one.
  if (!jobScheduler) {
    jobScheduler = AddComponent<VPPortalJobScheduler>();
    jobScheduler->roomManager = this;
  }
  if (!insideProperties) SetupInternalEnvProps();
  insideRoomTriggerMask = LayerMask::Of(VPRoom::insideRoomTriggerLayer());
  outsideRoomTriggerMask = LayerMask::Of(VPRoom::outsideRoomTriggerLayer());
  objectsInMotion.reserve(kExpectedObjectsInMotion);
  objectsInPass.reserve(kExpectedObjectsInMotion);
  noLongerInMotion.reserve(kExpectedObjectsInMotion);
}

void VPRoomManager::UpdateRooms() {
  // Stands before the early returns, so that jobs under way are completed even in a frame that
  // does nothing else.
  CompletePortalJobs();
  const auto controller = EnvironmentPropertiesController::instance;
  if (!VPGlobals::I || !controller) return;
  UpdatePlayerRooms();
  // Without a room there is nothing to start from, and the controller is not updated in this frame
  // either.
  if (!localPlayerRoom) return;

  for (Ref<VPPortal> portal : _allPortals) portal->PreUpdate();
  UpdateObjectRooms();
  UpdateRoomVisibility();
  UpdateEnvironmentProperties();
  UpdateLights();
  UpdateNPCs();
  controller->ForceUpdate(false);
}

void VPRoomManager::WhenDisabled() {
  envPostProcessStack.clear();
  // A manager that another has replaced must leave the newer registration, and the controller's
  // setting, alone.
  if (Instance != this) return;
  Instance = nullptr;
  if (const auto controller = EnvironmentPropertiesController::instance) {
    controller->AutoUpdateDisabled = false;
  }
}

void VPRoomManager::WhenDestroyed() {
  if (jobScheduler) jobScheduler->roomManager = nullptr;
  ForceDisposeNativeCollections();
}

void VPRoomManager::ClearRoomManager() {
  // Has to come before the list is cleared, which is what leads to the portals. An id of -1 means
  // that a portal has no slot.
  for (Ref<VPPortal> portal : _allPortals) portal->portalID = -1;
  _allPortals.clear();
  _dynamicPortals.clear();
  _detatchablePortals.clear();
  _allRooms.clear();
  _outsideRooms.clear();
  _insideRooms.clear();
  triggerVolsToRooms.clear();
  ResetObjectsInMotion();
}

bool VPRoomManager::AddRoom(VPRoom& room) {
  if (std::ranges::find(_allRooms, Ref<VPRoom>(room)) != _allRooms.end()) return false;
  _allRooms.emplace_back(room);
  (room.outside ? _outsideRooms : _insideRooms).emplace_back(room);
  for (Ref<Collider> volume : room.boundingVolumes) {
    // Lets a trigger hit be traced back to its room by the collider's id. If two rooms list one
    // volume, the room added later gets it.
    if (volume) triggerVolsToRooms[volume->GetInstanceId()] = room;
  }
  return true;
}

bool VPRoomManager::RemoveRoom(VPRoom& room) {
  if (std::erase(_allRooms, &room) == 0) return false;
  std::erase(_outsideRooms, &room);
  std::erase(_insideRooms, &room);
  // Goes by the room and not by its volumes, so it also finds entries for volumes that the room no
  // longer lists.
  std::erase_if(triggerVolsToRooms, [&](const auto& entry) { return entry.second == &room; });
  return true;
}

const std::vector<Ref<VPPortal>>& VPRoomManager::GetDetatchablePortals() {
  return GetInstance()->_detatchablePortals;
}

void VPRoomManager::AddPortal(VPPortal& portal) {
  VPRoomManager& manager = *GetInstance();
  // Taken before the portal is added, when the count equals its future slot: with 12 portals it is
  // slot 12, and slots 0 to 11 need no rewrite for it.
  manager.MarkPortalsFrom(std::ssize(manager._allPortals));
  manager._allPortals.emplace_back(portal);
  if (portal.IsMovablePortal) manager._dynamicPortals.emplace_back(portal);
  if (portal.IsDetatchable) {
    // A detachable portal starts with no room on its far side. The old room must drop it first,
    // while roomB still leads there.
    if (portal.roomB) std::erase(portal.roomB->GetCurrentlyConnectedPortals(), &portal);
    portal.roomB = nullptr;
    manager._detatchablePortals.emplace_back(portal);
  }
}

void VPRoomManager::RemovePortal(VPPortal& portal) {
  VPRoomManager& manager = *GetInstance();
  const auto place = std::ranges::find(manager._allPortals, Ref<VPPortal>(portal));
  if (place == manager._allPortals.end()) return;
  // Every later portal moves down by one, so all slots from here on are stale. The index must be
  // taken before the erase, which invalidates the iterator.
  manager.MarkPortalsFrom(place - manager._allPortals.begin());
  manager._allPortals.erase(place);
  std::erase(manager._dynamicPortals, &portal);
  std::erase(manager._detatchablePortals, &portal);
  portal.portalID = -1;
}

void VPRoomManager::MarkPortalsFrom(int index) {
  // Keeps the lowest index, and a negative value means that none is pending. With 5 pending, 8
  // changes nothing and 2 lowers it to 2.
  if (portalIndNeedingRefresh < 0 || index < portalIndNeedingRefresh) {
    portalIndNeedingRefresh = index;
  }
}

void VPRoomManager::AddRoomLights(VPRoom& room) {
  for (Ref<Light> light : room.roomLights) {
    if (!light) continue;
    // A light shared by several rooms has a single entry that lists them all.
    auto entry = std::ranges::find(roomControlledLights, light, [](auto& e) { return e.first; });
    if (entry == roomControlledLights.end())
      entry = roomControlledLights.insert(entry, {light, {}});
    entry->second.emplace_back(room);
  }
}

void VPRoomManager::RemoveRoomLights(VPRoom& room) {
  for (auto& [light, rooms] : roomControlledLights) std::erase(rooms, &room);
  // A light stays under the manager's control only while some room still lists it.
  std::erase_if(roomControlledLights, [](const auto& entry) { return entry.second.empty(); });
}

void VPRoomManager::AddCombinedGeometryForRoom(QMCombinedGeo& geo, VPRoom& room) {
  // The first room to bring an id registers the geometry and its name; later ones only join the
  // list of rooms.
  combinedGeoFromId.try_emplace(geo.GetId(), geo);
  combinedGeoFromIdNames.try_emplace(geo.GetId(), geo.GetName());
  ExtensionMethods::SafeAdd(combinedGeoToRooms[geo.GetId()], room);
}

void VPRoomManager::RemoveCombinedGeometryForRoom(int id, VPRoom& room) {
  // The object and the name go only with the last room that listed the id.
  if (!Unlist(combinedGeoToRooms, id, room)) return;
  combinedGeoFromId.erase(id);
  combinedGeoFromIdNames.erase(id);
}

void VPRoomManager::AddSharedGeometryForRoom(const SharedGeometry& entry, VPRoom& room) {
  gameObjsFromId.try_emplace(entry.Id, entry.RootObject);
  ExtensionMethods::SafeAdd(sharedGeoToRooms[entry.Id], room);
}

void VPRoomManager::RemoveSharedGeometryForRoom(int id, VPRoom& room) {
  if (Unlist(sharedGeoToRooms, id, room)) gameObjsFromId.erase(id);
}

void VPRoomManager::MarkCombinedGeoForUpdate(int id) {
  ExtensionMethods::SafeAdd(combinedGeoInstNeedingUpdate, id);
}

void VPRoomManager::MarkSharedGeoForUpdate(int id) {
  ExtensionMethods::SafeAdd(sharedGeoInstNeedingUpdate, id);
}

void VPRoomManager::RemoveNPC(Ref<VPNpc> npc) { std::erase(_allNpcs, npc); }

void VPRoomManager::UpdatePlayerPos() { SetActiveCamera(VPCameraAccess::GetMainCamera()); }

void VPRoomManager::SetActiveCamera(Ref<Camera> camera) {
  // Planes computed earlier in this frame belong to the old camera, so the next request must
  // compute them anew.
  if (camera != _activeCamera) lastFramePlanesCalc = -1;
  _activeCamera = camera;
  // With no camera, the poses last cached stay in use.
  if (!camera) return;
  const Vec3 position = camera->GetTransform()->GetPosition();
  const Vec3 forward = camera->GetTransform()->GetForward();
  const Ref<Transform> interior = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  // The inverse takes the camera into the interior's static coordinates. With an unrotated,
  // unscaled interior at (100, 0, 0), a camera at (103, 2, 0) is at (3, 2, 0) inside. With no
  // interior, both spaces share one pose.
  camPosForSpaces = {position, interior ? interior->InverseTransformPoint(position) : position};
  camForwardForSpaces = {forward,
                         interior ? interior->InverseTransformDirection(forward) : forward};
  WriteSpaceMatrices();
}

Vec3 VPRoomManager::GetCamWorldPos() const {
  if (!ScrunchManager::instance) return camPosForSpaces[0];
  // Only the world position is shifted by the scrunch; the interior one is used as cached.
  return camPosForSpaces[0] + ScrunchManager::instance->GetActiveScrunchOffset();
}

Vec3 VPRoomManager::GetCamPosForSpace(VPSpaces space) const {
  return space == VPSpaces::World ? GetCamWorldPos() : GetCamIntPos();
}

Vec3 VPRoomManager::GetCamForwardForSpace(VPSpaces space) const {
  return space == VPSpaces::World ? GetCamWorldForward() : GetCamIntForward();
}

const std::array<Plane, 6>& VPRoomManager::GetFrustumPlanes() {
  // The exchange marks the frame as done and compares it with the previous mark, so later calls in
  // the same frame reuse the result. Without a camera the old planes are returned.
  if (std::exchange(lastFramePlanesCalc, Time::FrameCount()) != Time::FrameCount() &&
      _activeCamera) {
    _frustumPlanes = _activeCamera->GetFrustum().planes;
    _camWorldToLocal = _activeCamera->GetTransform()->GetWorldToLocal();
  }
  return _frustumPlanes;
}

}  // namespace vp
