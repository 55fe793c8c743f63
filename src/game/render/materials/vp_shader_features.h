#pragma once

#include <span>

#include "engine/base/enum.h"

namespace vp {

/// Optional effects of the game's shaders. Each flag switches one keyword.
enum class VPShaderFeatures {
  None = 0,
  Glitch = 2,
  Reset = 8,
  Rebuild = 16,
  Whirlwind = 32,
  Kelp = 64,
  Melt = 128,
  Outside = 256,
  Unlit = 512,
  DataBump = 1024,
  ComputeLeaf = 2048,
  Pulse = 4096,
  Scrunch = 8192,
  Sonar = 16384,
};
VP_ENUM(VPShaderFeatures, None, Glitch, Reset, Rebuild, Whirlwind, Kelp, Melt, Outside, Unlit,
        DataBump, ComputeLeaf, Pulse, Scrunch, Sonar);
VP_FLAGS(VPShaderFeatures);

/// Features, and whether they are wanted on or off.
using VPFeatureRequest = std::pair<VPShaderFeatures, bool>;

/// The keyword of a single flag; empty for anything else.
std::string_view GetStringForFeature(VPShaderFeatures flag);

/// Names a keyword set, whatever its order, in the render order tables. 0 for no keywords.
uint64_t HashKeywords(std::span<const std::string> keywords);

}  // namespace vp
