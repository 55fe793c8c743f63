#pragma once

#include "engine/scene/component.h"

namespace vp {

class HedgeChunk;

/// The chunks of one destructible hedge.
// TODO(topiary): the parent, adjacent and child areas, the combined outer shell while every chunk
// is intact, the branch renderers and the performance detach.
class HedgeChunkArea final : public Component {
 public:
  std::vector<Ref<HedgeChunk>> ChildChunks;

  /// Resets every chunk that still exists, in list order.
  void ForwardDoReset();

 private:
  VP_DESCRIBED(HedgeChunkArea);
};

}  // namespace vp
