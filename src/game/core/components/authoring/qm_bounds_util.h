/*
 * Holds a set of options as plain data: four enums name the choices, public members store the
 * chosen values with their defaults, and the VP_ENUM lines after the class repeat the enumerator
 * names for the engine. No method here reads or changes the options. The private statics are
 * shared by all instances.
 */
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

// A declaration is enough for the Ref below; the source file includes the full type before it
// describes the fields.
class VPRoom;

/// Keeps, with a room, the settings of the tool that splits its geometry into boxes. It does
/// nothing in the running game.
class QMBoundsUtil final : public Component {
 public:
  enum class SplitBoxSelectionMethod {
    TotalDistToCorner = 0,
    BoxVolume = 1,
    BoxFaceSize = 2,
    VolumeDelta = 3
  };
  enum class SplitCenterMethod {
    BoundsCenter = 0,
    CentroidAreaWeighted = 1,
    HullCentroid = 2,
    AlignedEdgeWeighted = 3,
    AlignedEdgeLengthWeighted = 4,
    CornerDistWeighted = 5,
    InverseCornerDistWeighted = 6,
    LargestCornerDist = 7,
    SmallestCornerDist = 8,
    LargestEdgeCenter = 9,
  };
  // Some names also occur in the centre enum under other numbers: CornerDistWeighted is 2 here and
  // 5 there, so a bare number means nothing without its enum.
  enum class SplitVectorMethod {
    LargestComponent = 0,
    EdgeLengthWeighted = 1,
    CornerDistWeighted = 2,
    InverseCornerDistWeighted = 3,
    LargestCornerDist = 4,
    SmallestCornerDist = 5,
    LargestEdgeCotangent = 6,
    LargestBoundsDifference = 7,
    LargestBoundsCornersDifference = 8,
  };
  enum class IslandSplitMethod { DontSplit = 0, Split = 1, SplitAndRecombine = 2 };

  static constexpr float kSplitThreshold = 0.001f;

  float TotalError = 0.0f;
  bool ConvexOutput = false;
  float Convex2DBoundsHeightPercentage = 1.0f;
  bool AllowEdgeSplitting = false;
  // Three of these four defaults are not the enumerator numbered 0, so zeroing them would change
  // the choice: IslandMethod would go from SplitAndRecombine to DontSplit.
  SplitBoxSelectionMethod SelectionMethod = SplitBoxSelectionMethod::BoxVolume;
  SplitCenterMethod CenterMethod = SplitCenterMethod::HullCentroid;
  SplitVectorMethod VectorMethod = SplitVectorMethod::LargestComponent;
  IslandSplitMethod IslandMethod = IslandSplitMethod::SplitAndRecombine;
  Ref<VPRoom> Room;
  std::vector<Ref<SceneObject>> Meshes;
  int NResults = 0;
  int NExtraSplits = 0;
  bool DebugIslandSplit = false;
  bool AdditiveMethod = false;
  int AdditiveIterationLimit = 0;
  int TestBox = 0;
  int ViewBoxLines = -1;
  int ViewBoxIsland = -1;
  int ViewBoxTri = -1;
  bool ViewBoxHulls = true;
  bool DrawVolumeDeltas = false;
  bool DrawHullCurvatures = false;
  int ViewEquivalent = 0;
  float ViewEquivalentScale = 0.1f;

 private:
  VP_DESCRIBED(QMBoundsUtil);

  // Used by the splitting tool alone; the running game never sets them.
  static inline Ref<QMBoundsUtil> instance;
  // The key is an ordered pair, so (1, 2) and (2, 1) are separate entries.
  static inline std::map<std::pair<int, int>, int> edgeSplitResults;  // from an edge
};

// Each list repeats its enum's names by hand, so a new enumerator has to be added in both places.
VP_ENUM(QMBoundsUtil::SplitBoxSelectionMethod, TotalDistToCorner, BoxVolume, BoxFaceSize,
        VolumeDelta);
VP_ENUM(QMBoundsUtil::SplitCenterMethod, BoundsCenter, CentroidAreaWeighted, HullCentroid,
        AlignedEdgeWeighted, AlignedEdgeLengthWeighted, CornerDistWeighted,
        InverseCornerDistWeighted, LargestCornerDist, SmallestCornerDist, LargestEdgeCenter);
VP_ENUM(QMBoundsUtil::SplitVectorMethod, LargestComponent, EdgeLengthWeighted, CornerDistWeighted,
        InverseCornerDistWeighted, LargestCornerDist, SmallestCornerDist, LargestEdgeCotangent,
        LargestBoundsDifference, LargestBoundsCornersDifference);
VP_ENUM(QMBoundsUtil::IslandSplitMethod, DontSplit, Split, SplitAndRecombine);

}  // namespace vp
