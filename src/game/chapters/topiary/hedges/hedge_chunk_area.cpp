#include "game/chapters/topiary/hedges/hedge_chunk_area.h"

#include "engine/scene/prelude.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"

namespace vp {

VP_DESCRIBE(HedgeChunkArea, Component) {
  VP_FIELDS(ChildChunks);
  VP_OPERATIONS(ForwardDoReset);
}

void HedgeChunkArea::ForwardDoReset() {
  for (const Ref<HedgeChunk>& chunk : ChildChunks) {
    if (chunk) chunk->OnDoReset();
  }
}

}  // namespace vp
