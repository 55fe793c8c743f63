#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class HedgeChunk;
class HedgeChunkArea;
class LeafGenerationSettings;
class MeshRenderer;

/// The settings of the tool that cut a hedge into chunks and an area, and what it made. The cutting
/// itself happens before the game is built; in play only the area it generated is looked up.
class HedgeChunker final : public Component {
 public:
  enum class Modes { Hedge = 0, PlainChunks = 1, SingleChunkHedge = 2 };

  Modes Mode = Modes::Hedge;
  int TessellationFactor = -1;
  int MaxIslandSize = 1;
  float ChunkAreaToVolumeCutoff = 20.0f;
  int SplitLimit = 1;
  bool CloseHolesPreSplit = false;
  Ref<LeafGenerationSettings> LeafGenSettings;
  /// The mesh that was cut.
  Ref<MeshRenderer> toChunk;
  Ref<SceneObject> BranchesRoot;
  bool HideBranchesIfIntact = false;
  bool CloseGaps = true;
  bool UseEdgeLoopSplit = true;
  bool SplitLargeIslands = true;
  int LoopSearchLimit = 100;
  int DebugSplitNumber = 0;
  bool DebugIslandSplit = false;
  bool LogFailedSplits = false;

  Ref<SceneObject> generatedRoot;
  std::vector<Ref<HedgeChunk>> chunks;

  Ref<HedgeChunkArea> GeneratedChunkArea() const { return generatedChunkArea; }
  /// The vertices of every chunk's surfaces, as the tool shows it.
  int ActiveVertCount() const;

 private:
  VP_DESCRIBED(HedgeChunker);

  Ref<HedgeChunkArea> generatedChunkArea;
};
VP_ENUM(HedgeChunker::Modes, Hedge, PlainChunks, SingleChunkHedge);

}  // namespace vp
