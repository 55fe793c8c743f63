#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/rooms/geometry/shared_geometry.h"
#include "game/rooms/vp_room_lods.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

class EnvironmentProperties;
class Light;
class QMCombinedGeo;
class VPEnvironmentArea;
class VPObject;
class VPPortal;
class VPRoom;
class VPRoomManager;
struct VPPortalPathway;

/// A room that is seen from another without a portal.
struct RoomToRoomVisibility {
  Ref<VPRoom> OtherRoom;
  VPRoomLODs OtherRoomMaxLOD = VPRoomLODs::RoomLevel0;
  /// The visibility walk goes on from that room.
  bool RecurseIntoOtherRoom = false;
  /// In place of `OtherRoom`, the player's current room in `OtherSpace`.
  bool IsRoomToSpaceVisibility = false;
  VPSpaces OtherSpace = VPSpaces::World;

  Ref<VPRoom> GetOtherRoom(const VPRoomManager& manager) const;

  VP_DESCRIBED(RoomToRoomVisibility);
};

/// One region of a level or of the mech's interior, with the environment that holds there and the
/// geometry and lights that are only on while it is seen. It is registered while it is enabled.
class VPRoom final : public Component, public IVPDetachController {
 public:
  /// Where rooms overlap, the lower one wins.
  int basePriority = 1;
  /// Left out of look-ups, visibility and blending.
  bool disabled = false;
  bool outside = false;
  VPSpaces RoomSpace = VPSpaces::World;
  Ref<EnvironmentProperties> roomProperties;
  std::vector<Ref<VPEnvironmentArea>> environmentAreas;
  bool insideLitAsOutside = false;
  std::vector<Ref<QMCombinedGeo>> combinedGeo;
  std::vector<std::shared_ptr<SharedGeometryGroup>> cullableGeo;
  /// Active whenever the room is not culled.
  std::vector<Ref<SceneObject>> defaultGeo;
  std::vector<RoomToRoomVisibility> alwaysVisibleRooms;
  bool overridingLOD = false;
  VPRoomLODs overrideLOD = VPRoomLODs::Culled;
  std::vector<Ref<VPPortal>> staticConnectedPortals;
  /// Triggers, on the bounds layer of the room's kind.
  std::vector<Ref<Collider>> boundingVolumes;
  std::vector<Ref<Light>> roomLights;

  // Each object enters itself, once.
  // From the block pool, since they grow and shrink with every object that comes and goes.
  PooledVector<Ref<VPObject>> ContainedSmallObjects;
  PooledVector<Ref<VPObject>> ContainedLargeObjects;

  /// What this frame's visibility walk has found so far.
  VPRoomLODs workingLOD = VPRoomLODs::RoomLevel0;
  /// What is applied. Only `SetLOD` writes it.
  VPRoomLODs currentLOD = VPRoomLODs::RoomLevel0;
  Event<VPRoomLODs> OnLodChanged;
  /// The portals through which a room is seen from here, and by the same index those rooms.
  std::vector<Ref<VPPortal>> ValidConnectedVisPortals;
  std::vector<Ref<VPRoom>> ValidConnectedVisPortalRooms;
  std::vector<Ref<VPRoom>> NearbyRooms;

  // This frame's blend, as three parallel lists.
  bool CalculatedBlendedProperties = false;
  std::vector<Ref<EnvironmentProperties>> BlendProperties;
  std::vector<float> BlendOutsideFactors;
  std::vector<float> BlendWeights;
  /// How much of this room's environment the player sees, 0..1.
  float OverallVisibility = 0.0f;

  static int insideRoomTriggerLayer();
  static int outsideRoomTriggerLayer();

  void ApplyLOD(bool force = false);
  void SetLOD(VPRoomLODs newLOD, bool allowLower, bool force = false);
  bool AreContainedObjectsCulled(bool smallObjects) const;
  bool IsSharedGeoVisible(int id) const;
  bool HasSharedGeo(int id) const { return minLODsBySharedGeoID.contains(id); }
  /// Whether the object is, or is below, any of the room's geometry.
  bool HasSharedGeo(const SceneObject& object) const;

  /// In the order in which they joined. Detachable portals add and remove themselves.
  std::vector<Ref<VPPortal>>& GetCurrentlyConnectedPortals();
  /// Updates the connected portals that this frame has not seen yet, or all of them.
  void RefreshPortals(bool evenIfUpdated = false);
  /// Answers the entry's index.
  int AddValidVisPortal(Ref<VPPortal> portal, Ref<VPRoom> otherRoom);
  void RemoveValidVisPortal(int index);

  /// Fills the blend lists with this room's sets and those seen through nearby portals.
  void GetBlendedEnvironment(const std::optional<VPPortalPathway>& fromPathway,
                             float overallVisMult);
  /// False, and nothing is blended, when one of the sets is missing.
  bool MergeBlendedEnvironment(EnvironmentProperties& destination, float& finalOutsideFactor) const;
  void ResetBlendedEnvironment();

  std::vector<Ref<Transform>> GetStaticDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetDynamicDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetIntactRoots() override;
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(VPRoom);

  void WhenEnabled() override;
  void WhenDisabled() override;

  void RegisterGeometry(VPRoomManager& manager);
  void AddSharedGeo(VPRoomManager& manager, const SharedGeometry& entry);
  void FindNearbyRooms();
  void CullObjects(const PooledVector<Ref<VPObject>>& objects, bool culled) const;
  float BlendInNeighbour(VPPortal& portal, const std::optional<VPPortalPathway>& fromPathway);
  void AddBlendEntry(Ref<EnvironmentProperties> properties, float outsideFactor, float weight);

  std::vector<int> allCombinedGeo;
  std::vector<int> allSharedGeo;
  std::map<int, SharedGeometry> allSharedGeoByID;
  std::map<int, VPRoomLODs> minLODsBySharedGeoID;  // the level from which each is hidden
  bool pDisabled = false;
  bool pAllowLower = false;
  std::optional<std::vector<Ref<VPPortal>>> currentlyConnectedPortals;
};

}  // namespace vp
