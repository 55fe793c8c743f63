#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vp {

/// The nodes of a map's entries that were left, kept for the next keys that come: entries that
/// come and go with pooled objects then take nothing from the heap once they have been as many.
template <class Map>
class SpareNodes {
 public:
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;

  /// The entry of `key`, made from a spare node when it is new: its value is as that entry left
  /// it, so `Leave` empties it.
  Value& Take(Map& map, const Key& key) {
    if (const auto here = map.find(key); here != map.end()) return here->second;
    if (nodes.empty()) return map[key];
    auto node = std::move(nodes.back());
    nodes.pop_back();
    node.key() = key;
    return map.insert(std::move(node)).position->second;
  }

  /// Makes spare nodes up to `count`, each value readied by `ready(Value&)`, and gives the map
  /// buckets for as many entries more: that many new keys then take nothing from the heap.
  template <class Ready>
  void Reserve(Map& map, std::size_t count, Ready&& ready) {
    map.reserve(map.size() + count);
    nodes.reserve(count);
    Map maker;
    while (nodes.size() < count) {
      auto node = maker.extract(maker.try_emplace(Key()).first);
      ready(node.mapped());
      nodes.push_back(std::move(node));
    }
  }

  /// Takes the entry out, if there is one, emptying its value with `empty(Value&)`.
  template <class Empty>
  void Leave(Map& map, const Key& key, Empty&& empty) {
    auto node = map.extract(key);
    if (!node) return;
    empty(node.mapped());
    node.key() = Key();
    nodes.push_back(std::move(node));
  }

 private:
  std::vector<typename Map::node_type> nodes;
};

}  // namespace vp
