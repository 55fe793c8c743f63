/*
 * Registers the chunking settings and results as described fields and sums the chunks' vertices
 * for a readout.
 */
#include "game/chapters/topiary/hedges/hedge_chunker.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/chapters/topiary/hedges/hedge_chunk_area.h"
#include "game/render/materials/authoring_data.h"

namespace vp {

VP_DESCRIBE(HedgeChunker, Component) {
  VP_FIELDS(Mode, TessellationFactor, MaxIslandSize, ChunkAreaToVolumeCutoff, SplitLimit,
            CloseHolesPreSplit, LeafGenSettings, toChunk, BranchesRoot, HideBranchesIfIntact,
            CloseGaps, UseEdgeLoopSplit, SplitLargeIslands, LoopSearchLimit, DebugSplitNumber,
            DebugIslandSplit, LogFailedSplits, generatedRoot, chunks, generatedChunkArea);
  VP_READOUT("ActiveVertCount", self.ActiveVertCount());
}

// Skips empty slots and counts the outer vertices of a surface chunk but the full count of others:
// a surface chunk with 200 outer vertices and an inner one with 500 in full give 700.
int HedgeChunker::ActiveVertCount() const {
  int count = 0;
  for (const Ref<HedgeChunk>& chunk : chunks) {
    if (chunk)
      count += chunk->IsSurfaceChunk() ? chunk->MaxOuterVertCount() : chunk->MaxFullVertCount();
  }
  return count;
}

}  // namespace vp
