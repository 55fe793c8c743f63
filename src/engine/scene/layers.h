#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vp {

/// A set of layers, one bit each. Content writes it as a list of names or numbers.
struct LayerMask {
  constexpr LayerMask() = default;
  constexpr LayerMask(int64_t layerBits) : bits(static_cast<uint32_t>(layerBits)) {}

  static constexpr LayerMask All() { return ~0u; }
  static constexpr LayerMask Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) mask = mask | Of(layer);
    return mask;
  }
  /// An unknown name adds nothing.
  static LayerMask Named(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }

  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return a.bits | b.bits; }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return a.bits & b.bits; }
  constexpr LayerMask operator~() const { return ~bits; }
  constexpr bool operator==(const LayerMask&) const = default;

  uint32_t bits = 0;
};

/// The layers' names and which of them collide, as the project file gives them.
namespace Layers {

inline constexpr int kCount = 32;

/// -1 when no layer has the name.
int FromName(std::string_view name);
const std::string& GetName(int layer);
void SetName(int layer, std::string name);

LayerMask GetCollisionMask(int layer);
bool Collide(int a, int b);
void SetCollide(int a, int b, bool collide);

}  // namespace Layers
}  // namespace vp
