#include "game/chapters/topiary/hedges/hedge_chunker.h"

#include "engine/scene/prelude.h"
#include "game/chapters/topiary/hedges/hedge_chunk_area.h"

namespace vp {

VP_DESCRIBE(HedgeChunker, Component) { VP_FIELDS(generatedChunkArea); }

}  // namespace vp
