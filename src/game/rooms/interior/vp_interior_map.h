#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Texture;
class VPRoom;

/// A baked grid over a level, with a bit for each cell that is set where it is indoors. Shaders
/// read the same bits from `mapTex`.
class VPInteriorMap final : public Component {
 public:
  /// The one enabled last.
  static inline Ref<VPInteriorMap> ActiveMap;

  /// Cell (x, y, z) is bit z % 32 of word y * nIndsPerPlane + x * nPackedZSubdivs + z / 32.
  std::vector<int> mapData;
  int NXSubdivs = 0;
  int NYSubdivs = 0;
  int NZSubdivs = 0;
  int nPackedZSubdivs = 0;  ///< Words in a column along z.
  int nIndsPerPlane = 0;
  int nTotalInds = 0;
  Vec3 cellSize;
  Vec3 recipCellSize;
  Vec3 gridMinPoint;
  Ref<Texture> mapTex;

  // For the tool that bakes it.
  std::vector<Ref<VPRoom>> ExcludedRooms;
  std::vector<Ref<VPRoom>> ForceIncludedRooms;
  Vec3 gridSize;
  bool VisualizeMap = false;
  int VisualizePlane = 0;

  /// Hands it to the shaders, which keep it until another map is activated.
  void ActivateMap();
  /// The first cell on each axis reaches one cell below the grid.
  bool IsPointInside(Vec3 point) const;

 private:
  VP_DESCRIBED(VPInteriorMap);

  void WhenEnabled() override { ActivateMap(); }
  void WhenDisabled() override;
};

}  // namespace vp
