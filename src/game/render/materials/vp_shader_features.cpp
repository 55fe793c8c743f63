/*
 * Maps single feature flags to shader keywords and reduces a list of keywords to one number for
 * table lookups.
 */
#include "game/render/materials/vp_shader_features.h"

namespace vp {

std::string_view GetStringForFeature(VPShaderFeatures flag) {
  using enum VPShaderFeatures;
  static constexpr std::pair<VPShaderFeatures, std::string_view> kKeywords[] = {
      {Glitch, "GLITCH"},      {Reset, "RESET"},
      {Rebuild, "REBUILD"},    {Whirlwind, "WHIRLWIND"},
      {Kelp, "KELP"},          {Melt, "MELT"},
      {Outside, "OUTSIDE"},    {Unlit, "UNLIT"},
      {DataBump, "DATA_BUMP"}, {ComputeLeaf, "COMPUTE_LEAF"},
      {Pulse, "PULSE"},        {Scrunch, "SCRUNCH"},
      {Sonar, "SONAR"}};
  for (const auto& [feature, keyword] : kKeywords) {
    if (feature == flag) return keyword;
  }
  return {};
}

uint64_t HashKeywords(std::span<const std::string> keywords) {
  uint64_t hash = 0;
  // XOR makes the order irrelevant, but two equal keywords cancel out: a list with MELT twice
  // hashes to 0, like an empty one. Keep each keyword unique within a list.
  for (const std::string& keyword : keywords) hash ^= std::hash<std::string>()(keyword);
  return hash;
}

}  // namespace vp
