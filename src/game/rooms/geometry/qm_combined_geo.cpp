/*
 * Trades the finer levels of a merged model for coarser ones as the controlling room level rises.
 * Waking cuts the generated group's level list into one tail for each starting level, in a plain
 * and a stretched version. A new room level is mapped to a starting level, which decides the roots
 * that stay active and the tail that the group receives. Until the tails exist, a room level is
 * stored but has no further effect.
 */
#include "game/rooms/geometry/qm_combined_geo.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {

VP_DESCRIBE(QMCombinedGeo, Component) {
  VP_FIELDS(Roots, RenderLayer, CastShadows, KeepCollisionLayers, CollisionLayer, IsStatic,
            SkipColliderGeneration, Attributes, AttributesUseVertIslands, MeshesDontUseIslands,
            AttributesUseTexCoord0, SetInfiniteBounds, LODTessellationEdgeLengths,
            KeepTessellatingAfterSpecifiedLODs, TessellationCSGShapes);
  VP_FIELDS(sourceGeoRoot, generatedGeoRoot, generatedLODGroup, generatedColliderRoot,
            generatedUncombinableRoots, runtimeLODRoots, lodMeshesByVertCountKeys,
            lodMeshesByVertCount, meshCenters, meshVolumes, meshRadii, uncombinableMrs,
            uncombinableCols, LODMapAggression);
  VP_OPERATIONS(RefreshLODMapping, RecalculateNLODs, PrintUV2s);
}

void QMCombinedGeo::SetUpRuntimeLODs() {
  if (!generatedLODGroup) return;
  for (Ref<MeshRenderer> renderer : generatedLODGroup->FindAllInChildren<MeshRenderer>()) {
    if (renderer->GetMesh()) renderer->GetMesh()->Upload();
  }
  const std::vector<LodLevel>& levels = generatedLODGroup->GetLevels();
  // Counted while the group still holds its full list; OnSetControllingRoomLOD later replaces that
  // list with a tail.
  RecalculateNLODs();
  for (int first = 0; first < nLods; ++first) {
    runtimeLODs.emplace_back(levels.begin() + first, levels.end());
    // Stretching the thresholds over the dropped levels makes the coarser ones take over sooner.
    const float stretch = first == 0 ? 1.0f : levels[first - 1].screenHeight;
    // Works on a copy, so the plain tail keeps its thresholds. With heights 0.5, 0.2 and 0.05,
    // dropping the first level divides the rest by 0.5 and leaves 0.4 and 0.1.
    for (LodLevel& level : aggressiveRuntimeLODs.emplace_back(runtimeLODs.back())) {
      level.screenHeight /= stretch;
    }
  }
}

int QMCombinedGeo::GetNLODs() {
  if (nLods == 0) RecalculateNLODs();
  return nLods;
}

void QMCombinedGeo::RecalculateNLODs() {
  if (generatedLODGroup) nLods = generatedLODGroup->GetLevelCount();
}

void QMCombinedGeo::SetControllingRoomLOD(VPRoomLODs roomLOD) {
  // The exchange stores the level before the comparison, and an unchanged level does no further
  // work.
  if (std::exchange(controllingRoomLOD, roomLOD) != roomLOD) OnSetControllingRoomLOD(roomLOD);
}

void QMCombinedGeo::SetAllowLowerLODs(bool allow) {
  allowLowerLODs = allow;
  if (generatedLODGroup) generatedLODGroup->ForceLevel(allow ? -1 : 0);
}

// With three levels and RoomLevel4 as 4, an aggression of 0.5 maps room levels 0 to 4 to 0, 1, 1,
// 2, 2; the added 0.5 turns the truncation into rounding. At aggression 0 the bias alone would
// stay at level 0, at 1 it would go straight to level 2.
int QMCombinedGeo::MapRoomLevelToGeoLOD(VPRoomLODs roomLOD) const {
  constexpr int kCoarsestRoom = ToInt(VPRoomLODs::RoomLevel4);
  const int level = ToInt(roomLOD);
  const int coarsest = nLods - 1;
  const float even = static_cast<float>(level * coarsest) / kCoarsestRoom + 0.5f;
  const float biased = LODMapAggression >= 0.5f
                           ? Math::Lerp(even, coarsest + 0.5f, (LODMapAggression - 0.5f) * 2.0f)
                           : Math::Lerp(0.5f, even, LODMapAggression * 2.0f);
  // Forces the last steps towards the coarsest level: with three levels, room levels 3 and 4 give
  // at least 1 and 2 even at aggression 0. The cap by `level` below keeps the result from
  // overtaking the room's own number.
  const int lowest = Math::Max(0, level + coarsest - kCoarsestRoom);
  return Math::Min(Math::Max(Math::TruncateToInt(biased), lowest), coarsest, level);
}

void QMCombinedGeo::OnSetControllingRoomLOD(VPRoomLODs roomLOD) {
  if (runtimeLODs.empty()) return;
  currentGeoLOD = MapRoomLevelToGeoLOD(roomLOD);
  for (int i = 0; i < std::ssize(runtimeLODRoots); ++i) {
    if (runtimeLODRoots[i]) {
      ZoExtensions::SetActiveGentle(*runtimeLODRoots[i], i >= currentGeoLOD);
    } else {
      Log::Warning("Please recombine {}", GetName());
    }
  }
  const Ref<VPRoomManager> manager = VPRoomManager::GetInstance();
  const bool isAggressive = manager && manager->EnableAggressiveLODMode;
  generatedLODGroup->SetLevels(
      (isAggressive ? aggressiveRuntimeLODs : runtimeLODs).at(currentGeoLOD));
}

void QMCombinedGeo::PrintUV2s() const {
  Log::Info("Going to print");
  for (Ref<MeshRenderer> renderer : generatedGeoRoot->FindAllInChildren<MeshRenderer>()) {
    if (!renderer->GetMesh()) continue;
    for (Vec2 uv : renderer->GetMesh()->GetData().uvs) {
      Log::Info("Found UV = ({}, {})", uv.x, uv.y);
    }
  }
}

std::vector<Ref<Transform>> QMCombinedGeo::GetStaticDetachables() {
  std::vector<Ref<Transform>> detachables;
  if (generatedColliderRoot) {
    detachables = generatedColliderRoot->GetTransform()->GetChildren();
    detachables.insert(detachables.begin(), generatedColliderRoot->GetTransform());
  }
  if (generatedLODGroup) detachables.push_back(generatedLODGroup->GetTransform());
  return detachables;
}

std::vector<Ref<Transform>> QMCombinedGeo::GetDynamicDetachables() {
  std::vector<Ref<Transform>> detachables;
  for (Ref<SceneObject> root : generatedUncombinableRoots) {
    if (root) detachables.push_back(root->GetTransform());
  }
  detachables.push_back(GetTransform());
  return detachables;
}

}  // namespace vp
