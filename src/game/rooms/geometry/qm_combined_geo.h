#pragma once

#include <vector>

#include "engine/render/lod_group.h"
#include "engine/scene/component.h"
#include "game/core/game_layers.h"
#include "game/rooms/geometry/merge_settings.h"
#include "game/rooms/vp_room_lods.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

class Mesh;
class MeshRenderer;

/// Static models that the content tools merged into a few meshes. It drops its finer levels as the
/// rooms that list it grow coarser.
class QMCombinedGeo final : public Component, public IVPDetachController {
 public:
  std::vector<Ref<Mesh>> MeshesDontUseIslands;

  // What the merge produced.
  Ref<SceneObject> sourceGeoRoot;
  Ref<SceneObject> generatedGeoRoot;
  Ref<SceneObject> generatedColliderRoot;
  std::vector<Ref<SceneObject>> generatedUncombinableRoots;
  std::vector<Ref<SceneObject>> runtimeLODRoots;  ///< One for each level.

  /// At 0.5 the room levels spread evenly over its own; 0 stays finest, 1 goes coarsest.
  float LODMapAggression = 0.5f;
  int currentGeoLOD = 0;  ///< The finest level in use.
  /// Makes its rooms apply their level again.
  bool needsRefresh = false;

  int GetId() const { return GetInstanceId(); }
  Ref<LodGroup> GetGeneratedLODs() const { return generatedLODGroup; }
  int GetNLODs();
  void RecalculateNLODs();
  VPRoomLODs GetControllingRoomLOD() const { return controllingRoomLOD; }
  void SetControllingRoomLOD(VPRoomLODs roomLOD);
  bool GetAllowLowerLODs() const { return allowLowerLODs; }
  /// Otherwise it stays at the finest level in use, however far away.
  void SetAllowLowerLODs(bool allow);
  int MapRoomLevelToGeoLOD(VPRoomLODs roomLOD) const;
  /// Also takes in a change of the manager's aggressive mode.
  void RefreshLODMapping() { OnSetControllingRoomLOD(controllingRoomLOD); }
  void PrintUV2s() const;

  std::vector<Ref<Transform>> GetStaticDetachables() override;
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override { return {}; }
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(QMCombinedGeo);

  void WhenWoken() override { SetUpRuntimeLODs(); }
  void WhenEnabled() override { needsRefresh = true; }

  void SetUpRuntimeLODs();
  void OnSetControllingRoomLOD(VPRoomLODs roomLOD);

  Ref<LodGroup> generatedLODGroup;
  // For each starting level, the levels from there on.
  std::vector<std::vector<LodLevel>> runtimeLODs;
  std::vector<std::vector<LodLevel>> aggressiveRuntimeLODs;
  int nLods = 0;
  VPRoomLODs controllingRoomLOD = VPRoomLODs::RoomLevel0;
  bool allowLowerLODs = true;

  // The merge tool's settings and bookkeeping. The game reads none of them.
  std::vector<QMCombinedGeoRoot> Roots;
  int RenderLayer = GameLayers::kExteriorFixed;
  bool CastShadows = true;
  bool KeepCollisionLayers = true;
  int CollisionLayer = GameLayers::kExteriorFixed;
  bool IsStatic = true;
  bool SkipColliderGeneration = false;
  std::vector<CombinedVertAttributes> Attributes;
  bool AttributesUseVertIslands = false;
  bool AttributesUseTexCoord0 = false;
  bool SetInfiniteBounds = false;
  std::vector<float> LODTessellationEdgeLengths;
  bool KeepTessellatingAfterSpecifiedLODs = false;
  std::vector<Ref<SceneObject>> TessellationCSGShapes;
  std::vector<int> lodMeshesByVertCountKeys;
  std::vector<Ref<Mesh>> lodMeshesByVertCount;
  std::vector<Vec3> meshCenters;
  std::vector<float> meshVolumes;
  std::vector<float> meshRadii;
  std::vector<Ref<MeshRenderer>> uncombinableMrs;
  std::vector<Ref<Collider>> uncombinableCols;
};

}  // namespace vp
