#include "game/chapters/topiary/hedge_chunk.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(HedgeChunk, VPObjectBehavior) {}

void HedgeChunk::AttemptVac(ShopVacTool& /*tool*/) {
  // TODO(topiary): only when it scatters and is not dissolved; it then flies to the tool's mouth.
  lastVacTime = Time::Now();
}

}  // namespace vp
