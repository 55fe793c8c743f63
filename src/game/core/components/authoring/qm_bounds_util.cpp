/*
 * Describes the component's settings by naming its public data members in declaration order; the
 * split threshold and the private statics are left out, so they are not among the described
 * fields.
 */
#include "game/core/components/authoring/qm_bounds_util.h"

#include "engine/scene/prelude.h"
#include "game/rooms/vp_room.h"

namespace vp {

VP_DESCRIBE(QMBoundsUtil, Component) {
  VP_FIELDS(TotalError, ConvexOutput, Convex2DBoundsHeightPercentage, AllowEdgeSplitting,
            SelectionMethod, CenterMethod, VectorMethod, IslandMethod, Room, Meshes, NResults,
            NExtraSplits, DebugIslandSplit, AdditiveMethod, AdditiveIterationLimit, TestBox,
            ViewBoxLines, ViewBoxIsland, ViewBoxTri, ViewBoxHulls, DrawVolumeDeltas,
            DrawHullCurvatures, ViewEquivalent, ViewEquivalentScale);
}

}  // namespace vp
