#pragma once

#include "engine/scene/component.h"

namespace vp {

class HedgeChunkArea;

/// What is left in the game of the tool that cut a hedge into chunks: the area it made.
// TODO(topiary): its cutting settings and the rest of its output.
class HedgeChunker final : public Component {
 public:
  Ref<HedgeChunkArea> GetGeneratedChunkArea() const { return generatedChunkArea; }

 private:
  VP_DESCRIBED(HedgeChunker);

  Ref<HedgeChunkArea> generatedChunkArea;
};

}  // namespace vp
