/*
 * Keeps one table of layer names and collision masks, which all lookups and changes go through.
 * Every pair of layers collides until SetCollide says otherwise. Access by number is checked, and
 * one outside 0 to 31 throws.
 */
#include "engine/scene/layers.h"

#include <algorithm>
#include <array>

#include "engine/base/immortal.h"

namespace vp {
namespace {

struct LayerTable {
  LayerTable() { collisionMasks.fill(LayerMask::All()); }

  std::array<std::string, Layers::kCount> names;
  std::array<LayerMask, Layers::kCount> collisionMasks;
};

}  // namespace

LayerMask LayerMask::Named(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) mask = mask | Of(Layers::FromName(name));
  return mask;
}

int Layers::FromName(std::string_view name) {
  const auto& names = Immortal<LayerTable>().names;
  const auto found = std::ranges::find(names, name);
  // Unnamed layers hold empty names, so an empty name is refused rather than matched to one of
  // them. Of duplicates, the lowest layer wins.
  return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

const std::string& Layers::GetName(int layer) { return Immortal<LayerTable>().names.at(layer); }

void Layers::SetName(int layer, std::string name) {
  Immortal<LayerTable>().names.at(layer) = std::move(name);
}

LayerMask Layers::GetCollisionMask(int layer) {
  return Immortal<LayerTable>().collisionMasks.at(layer);
}

bool Layers::Collide(int a, int b) { return GetCollisionMask(a).Contains(b); }

void Layers::SetCollide(int a, int b, bool collide) {
  // Both directions are written to keep Collide symmetric: parting 3 and 5 clears bit 5 of mask 3
  // and bit 3 of mask 5.
  for (const auto& [layer, other] : {std::pair(a, b), std::pair(b, a)}) {
    LayerMask& mask = Immortal<LayerTable>().collisionMasks.at(layer);
    mask = collide ? mask | LayerMask::Of(other) : mask & ~LayerMask::Of(other);
  }
}

}  // namespace vp
