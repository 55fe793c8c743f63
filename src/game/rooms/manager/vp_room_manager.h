#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/jobs.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/rooms/geometry/shared_geometry.h"
#include "game/rooms/manager/room_filters.h"
#include "game/rooms/portals/portal_jobs.h"
#include "game/rooms/portals/vp_portal_pathway.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class Camera;
class EnvironmentProperties;
class Light;
class QMCombinedGeo;
class VPNpc;
class VPObject;
class VPPortalJobScheduler;

/// After each frame, works out which rooms hold the player and the moving objects, how detailed
/// each room is, which environment applies, and which lights and characters are seen. It does that
/// with the camera pose of the frame before. There is one, in the base scene.
class VPRoomManager final : public Component {
 public:
  using RoomFilters = vp::RoomFilters;
  enum class InteriorLODModes { None, ForcingLowInterior, ForcingLowExterior };
  /// Changes the blended inside and outside sets in place.
  using PostProcess = std::function<void(EnvironmentProperties&, EnvironmentProperties&)>;

  /// One of the two below; empty until a look-up has found a room.
  Ref<VPRoom> localPlayerRoom;
  Ref<VPRoom> currentInsideRoom;
  Ref<VPRoom> currentOutsideRoom;
  /// While set, these stand in for the look-up.
  Ref<VPRoom> overrideInsideRoom;
  Ref<VPRoom> overrideOutsideRoom;

  /// Also walk from the player's room of that kind while the player is in the other.
  bool ForceOutsideRoomVisible = false;
  bool ForceInsideRoomVisible = false;
  /// The finest level for each kind of room, and what is added to each level.
  VPRoomLODs OutsideRoomMaxLOD = VPRoomLODs::RoomLevel0;
  VPRoomLODs InsideRoomMaxLOD = VPRoomLODs::RoomLevel0;
  int InsideRoomLODBias = 0;
  int OutsideRoomLODBias = 0;
  bool EnableAggressiveLODMode = false;
  /// Trades detail between interior and world, by whether the player looks out of the mech.
  bool ControlCenterLODingEnabled = true;
  bool ForceAllPortalsVisible = false;
  int MaxObjectChecksPerFrame = 8;

  bool DisableCulling = false;
  bool DisableLighting = false;
  bool DisableEnvironmentProperties = false;
  bool OnlyDrawCurrentRoom = false;
  bool DisableObjectCulling = false;

  /// Searches the loaded scenes while none has registered. May be empty.
  static Ref<VPRoomManager> GetInstance();

  /// All of its work for one frame, but for starting the portal jobs.
  void UpdateRooms();

  // The registries: vp_room_manager.cpp. The static ones throw without an instance.
  static const std::vector<Ref<VPRoom>>& GetAllRooms() { return GetInstance()->_allRooms; }
  static const std::vector<Ref<VPRoom>>& GetOutsideRooms() { return GetInstance()->_outsideRooms; }
  static const std::vector<Ref<VPRoom>>& GetInsideRooms() { return GetInstance()->_insideRooms; }
  static const std::vector<Ref<VPPortal>>& GetAllPortals() { return GetInstance()->_allPortals; }
  static const std::vector<Ref<VPPortal>>& GetDetatchablePortals();
  static void AddPortal(VPPortal& portal);
  static void RemovePortal(VPPortal& portal);
  /// Both answer false when there was nothing to do.
  bool AddRoom(VPRoom& room);
  bool RemoveRoom(VPRoom& room);
  void AddRoomLights(VPRoom& room);
  void RemoveRoomLights(VPRoom& room);
  void AddCombinedGeometryForRoom(QMCombinedGeo& geo, VPRoom& room);
  void RemoveCombinedGeometryForRoom(int id, VPRoom& room);
  void AddSharedGeometryForRoom(const SharedGeometry& entry, VPRoom& room);
  void RemoveSharedGeometryForRoom(int id, VPRoom& room);
  void MarkCombinedGeoForUpdate(int id);
  void MarkSharedGeoForUpdate(int id);
  void AddNPC(Ref<VPNpc> npc) { _allNpcs.push_back(npc); }
  void RemoveNPC(Ref<VPNpc> npc);
  void ClearRoomManager();

  // The camera, as the frame before left it.
  Ref<Camera> GetActiveCamera() const { return _activeCamera; }
  void SetActiveCamera(Ref<Camera> camera);
  Vec3 GetCamWorldPos() const;
  Vec3 GetCamIntPos() const { return camPosForSpaces[1]; }
  Vec3 GetCamWorldForward() const { return camForwardForSpaces[0]; }
  Vec3 GetCamIntForward() const { return camForwardForSpaces[1]; }
  Vec3 GetCamPosForSpace(VPSpaces space) const;
  Vec3 GetCamForwardForSpace(VPSpaces space) const;
  /// Left, right, bottom, top, near and far, as of this frame's first call.
  const std::array<Plane, 6>& GetFrustumPlanes();

  // Finding rooms: vp_room_manager_lookup.cpp.
  /// Of overlapping rooms it takes the one of lowest priority or, with `checkPortalsForBestFit`,
  /// the one on whose side of their portal the point lies. May be empty.
  Ref<VPRoom> GetRoomForPosition(
      Vec3 position, VPSpaces inSpace, bool includeDisabledRooms = false,
      bool checkPortalsForBestFit = false, RoomFilters roomFilter = RoomFilters::All,
      Ref<VPRoom> excludeRoom = nullptr,
      std::optional<std::span<const Ref<VPRoom>>> onlyAllowRooms = std::nullopt);
  /// For an object that may have changed rooms and is not `isInMotion` yet. Its room is then
  /// tracked until its body sleeps.
  void AddObjectInMotion(VPObject& obj, bool forceImmediateCheck = false);
  void RemoveObjectInMotion(VPObject& obj);
  void ResetObjectsInMotion();

  // Levels of detail: vp_room_manager_visibility.cpp.
  InteriorLODModes GetInteriorLODMode() const { return InteriorLODMode; }
  void UpdateRoomVisibility(bool force = false);
  void SetGeoVisibility();
  void UpdateLights();
  void UpdateNPCs();
  /// The radius is in w. Only a sphere that is off screen both sideways and vertically is culled.
  static bool IsBoundingSphereFrustumCulled(Vec4 sphere);

  // The environment: vp_room_manager_environment.cpp.
  /// How far the player counts as outside, 0..1.
  float GetLocalPlayerOutsideFactor() const { return localPlayerOutsideFactor; }
  Ref<EnvironmentProperties> GetOutsideProps() const { return outsideProps; }
  void UpdateEnvironmentProperties();
  /// Callbacks run by rising order, every frame, until they are removed or their owner dies. One is
  /// known by its owner and name; adding it again does nothing.
  void AddPostProcessToStack(const Object& owner, std::string name, PostProcess callback,
                             int order);
  void RemovePostProcessFromStack(const Object& owner, std::string_view name);
  std::string GetPostProcessStackDebug() const;

  // The portal jobs, which run from one frame's end to the next: vp_room_manager_jobs.cpp.
  void SchedulePortalJobs();
  void ForceDisposeNativeCollections();
  /// Zero for a portal without a slot.
  std::array<Vec3, kPortalCorners> GetViewCornersForPortal(const VPPortal& portal);

 private:
  VP_DESCRIBED(VPRoomManager);
  friend class VPPortal;

  static constexpr int kSpaceCount = 2;
  static constexpr int kMaxOverlaps = 200;
  static constexpr int kMaxInsideOverlaps = 100;

  struct RoomQuery;
  struct PostProcessEntry {
    Ref<Object> owner;
    std::string name;
    std::shared_ptr<const PostProcess> callback;  // shared with a call under way
    int order = 0;
    bool hasRun = false;
  };

  void WhenEnabled() override;
  void AfterFrame() override { UpdateRooms(); }
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void MarkPortalsFrom(int index);
  void UpdatePlayerPos();

  void UpdatePlayerRooms();
  int GetRoomTriggerOverlaps(RoomFilters filter, Vec3 outsidePosition, Vec3 insidePosition);
  Ref<VPRoom> GetAdmittedRoom(Ref<Collider> collider, const RoomQuery& query) const;
  Ref<VPRoom> GetRoomForPositionCheckingPortals(const RoomQuery& query, int overlaps) const;
  Ref<VPRoom> GetPlayerRoomOnSideOf(const VPObject& obj) const;
  Ref<VPRoom> LookUpRoomOf(const VPObject& obj);
  void UpdateObjectRooms();

  void UpdateVisibilityForCurrentRoom(VPRoom& startRoom);
  void PathwayCheck(VPPortalPathway pathway);
  void MarkFound(VPRoom& room);
  void ApplyLookOutRule();
  void ApplyRoomLODs();
  void UpdateCombinedGeo(int id);
  void SetLightsActive(std::span<const Ref<VPRoom>> rooms);
  void SetLightsActive(const VPRoom& room);
  bool ShouldCull(VPNpc& npc);

  void SetupInternalEnvProps();
  bool BlendEnvironments();
  void RunPostProcessStack();

  void CompletePortalJobs();
  void AllocateJobArrays(int portalCount);
  void WriteSpaceMatrices();
  void WritePortalSlot(VPPortal& portal);
  void StartPortalJobs(int portalCount);

  static inline Ref<VPRoomManager> Instance;

  std::vector<Ref<VPRoom>> _allRooms;
  std::vector<Ref<VPRoom>> _outsideRooms;
  std::vector<Ref<VPRoom>> _insideRooms;
  std::vector<Ref<VPPortal>> _allPortals;
  std::vector<Ref<VPPortal>> _dynamicPortals;
  std::vector<Ref<VPPortal>> _detatchablePortals;
  std::vector<Ref<VPNpc>> _allNpcs;

  // By instance id.
  std::unordered_map<int, Ref<VPRoom>> triggerVolsToRooms;
  std::unordered_map<int, std::vector<Ref<VPRoom>>> sharedGeoToRooms;
  std::unordered_map<int, Ref<SceneObject>> gameObjsFromId;
  std::unordered_map<int, std::vector<Ref<VPRoom>>> combinedGeoToRooms;
  std::unordered_map<int, Ref<QMCombinedGeo>> combinedGeoFromId;
  std::unordered_map<int, std::string> combinedGeoFromIdNames;
  std::vector<int> sharedGeoInstNeedingUpdate;
  std::vector<int> combinedGeoInstNeedingUpdate;

  std::vector<std::pair<Ref<Light>, std::vector<Ref<VPRoom>>>> roomControlledLights;
  std::vector<Ref<Light>> activeRoomControlledLights;

  Ref<Camera> _activeCamera;
  std::array<Vec3, kSpaceCount> camPosForSpaces;
  std::array<Vec3, kSpaceCount> camForwardForSpaces;
  int lastFramePlanesCalc = -1;
  std::array<Plane, 6> _frustumPlanes;
  Mat4 _camWorldToLocal;

  LayerMask insideRoomTriggerMask;
  LayerMask outsideRoomTriggerMask;
  std::array<Ref<Collider>, kMaxOverlaps> overlapColliders;
  std::array<Ref<Collider>, kMaxInsideOverlaps> overlapCollidersTemp;
  int lastCheckedObjIndex = 0;
  std::vector<Ref<VPObject>> objectsInMotion;
  std::vector<Ref<VPObject>> objectsInPass;  // a copy, since the list changes while it is walked
  std::vector<Ref<VPObject>> noLongerInMotion;

  InteriorLODModes InteriorLODMode = InteriorLODModes::None;
  bool pAggressiveLODMode = false;
  std::vector<Ref<VPRoom>> foundRooms;
  std::vector<VPPortalPathway> pathwaysToCheck;
  std::vector<Ref<VPPortal>> portalsAddedThisCheck;
  std::vector<VPRoomLODs> portalLODsAddedThisCheck;
  std::vector<Ref<VPRoom>> roomToRoomAddedThisCheck;

  Ref<EnvironmentProperties> insideProperties;
  Ref<EnvironmentProperties> outsideProps;
  Ref<EnvironmentProperties> targetProperties;  // scratch
  float localPlayerOutsideFactor = 0.0f;
  bool pFoundNull = false;
  std::vector<PostProcessEntry> envPostProcessStack;

  Ref<VPPortalJobScheduler> jobScheduler;
  int portalIndNeedingRefresh = -1;  // the lowest slot to rewrite
  bool jobsScheduled = false;
  bool initializedNativeArrays = false;
  std::vector<Vec3> portalRights;
  std::vector<Vec3> portalUps;
  std::vector<int> spaceIndices;
  std::vector<Vec3> portalWorldCorners;
  std::vector<Vec3> portalViewCorners;
  std::array<Mat4, kSpaceCount> spaceTransforms;
  std::vector<Vec4> portalViewExtents;
  std::vector<Vec2> portalViewFacingVis;
  CalculateViewCornerJob cornerJob;
  CalculateViewBoundsFacingJob boundsJob;
  // After all that the jobs touch, so that they are waited for before it is freed.
  JobHandle cornerJobHandle;
  JobHandle extentsBoundsJobHandle;
};
VP_ENUM(VPRoomManager::InteriorLODModes, None, ForcingLowInterior, ForcingLowExterior);

/// Starts the manager's portal jobs once everything else in the frame has moved. The manager adds
/// it to its own object.
class VPPortalJobScheduler final : public Component {
 public:
  Ref<VPRoomManager> roomManager;

 private:
  VP_DESCRIBED(VPPortalJobScheduler);

  void AfterFrame() override;
};

}  // namespace vp
