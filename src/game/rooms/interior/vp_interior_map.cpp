/*
 * Looks up whether a point is indoors in a packed grid of bits, and passes the grid's layout and
 * texture to the shaders as globals. Enabling a map publishes it and records it as the active one.
 */
#include "game/rooms/interior/vp_interior_map.h"

#include "engine/render/shader_values.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"
#include "game/rooms/vp_room.h"

namespace vp {
namespace {

constexpr int kCellsPerWord = 32;

}  // namespace

VP_DESCRIBE(VPInteriorMap, Component) {
  VP_FIELDS(mapData, NXSubdivs, NYSubdivs, NZSubdivs, ExcludedRooms, ForceIncludedRooms,
            nPackedZSubdivs, cellSize, recipCellSize, gridMinPoint, gridSize, nIndsPerPlane,
            nTotalInds, VisualizeMap, VisualizePlane, mapTex);
  VP_OPERATIONS(ActivateMap);
}

void VPInteriorMap::ActivateMap() {
  ActiveMap = this;
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetTexture("_InteriorMapTex", mapTex);
  globals.SetVector("_GridMinPoint", gridMinPoint);
  globals.SetVector("_RecipCellSize", recipCellSize);
  globals.SetInt("_XSubdivsMinusOne", NXSubdivs - 1);
  globals.SetInt("_YSubdivsMinusOne", NYSubdivs - 1);
  globals.SetInt("_ZSubdivsMinusOne", nPackedZSubdivs - 1);
  globals.SetInt("_IndsPerPlane", nIndsPerPlane);
  globals.SetInt("_ZSubdivs", nPackedZSubdivs);
  globals.SetInt("_TexRes", mapTex->GetWidth());
  globals.SetFloat("_RecipTexRes", 1.0f / mapTex->GetWidth());
}

void VPInteriorMap::WhenDisabled() {
  // If another map was enabled in the meantime, that one holds the place and has to keep it.
  if (ActiveMap == this) ActiveMap = nullptr;
}

bool VPInteriorMap::IsPointInside(Vec3 point) const {
  const Vec3 cell = Scale(point - gridMinPoint, recipCellSize);
  // Converting a NaN or an infinity to an integer has no defined result, so such points are turned
  // away first.
  if (!cell.IsFinite()) return false;
  const int x = Math::TruncateToInt(cell.x);
  const int y = Math::TruncateToInt(cell.y);
  const int z = Math::TruncateToInt(cell.z);
  if (x < 0 || y < 0 || z < 0) return false;
  if (x >= NXSubdivs || y >= NYSubdivs || z / kCellsPerWord >= nPackedZSubdivs) return false;
  const int64_t word =
      int64_t{y} * nIndsPerPlane + int64_t{x} * nPackedZSubdivs + z / kCellsPerWord;
  // For z = 37 the word is the second of its column and the bit is 5. The mask also drops the sign
  // bits that shifting a negative word brings in.
  return (mapData.at(word) >> z % kCellsPerWord & 1) != 0;
}

}  // namespace vp
