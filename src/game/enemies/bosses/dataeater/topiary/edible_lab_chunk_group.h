#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}
class VPAudioEvent;
class VPObject;
class VPSpawnPoint;

/// A chunk of lab building that the topiary worm eats on its way along a path: the pieces in the
/// path go down its throat and knock loose what hangs on them.
class EdibleLabChunkGroup final : public Component {
 public:
  struct PathChunk {
    VP_DESCRIBED(PathChunk);

    Ref<VPObject> ediblePart;
    /// Knocked free when the piece is eaten.
    std::vector<Ref<VPObject>> detritusToDetach;
  };

  Ref<Curvanta::BezierSpline> pathSpline;
  std::vector<PathChunk> chunksInPath;
  /// Played once per eating, at the head, on the first piece.
  Ref<VPAudioEvent> chunkDestroySfx;
  /// Optional; the checkpoint once the chunk is eaten.
  Ref<VPSpawnPoint> postEatSpawnPoint;
  float speedModifier = 3;  ///< Of the worm along `pathSpline`.

  /// Set by the first piece eaten, cleared when the worm comes to eat the group.
  bool hasPlayedDestroySfx = false;

 private:
  VP_DESCRIBED(EdibleLabChunkGroup);
};

}  // namespace vp
