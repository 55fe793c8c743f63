#pragma once

#include <type_traits>

#include "engine/math/random.h"

namespace vp {

class IWeighted {
 public:
  virtual ~IWeighted() = default;
  /// Not negative.
  virtual int GetWeight() const = 0;
};

class IWeightedModified {
 public:
  virtual ~IWeightedModified() = default;
  /// Not negative, and the same whenever `t` is.
  virtual int WeightModified(float t) const = 0;
};

/// Weighted picks from a list of records, or of references or shared pointers to them.
/// The draw includes the total weight, which gives the last item one extra chance.
namespace WeightedRandom {
namespace detail {

template <typename T>
concept PointerLike = requires(T item) { item.operator->(); };

template <typename T>
decltype(auto) Target(const T& item) {
  if constexpr (PointerLike<T>) {
    return *item;
  } else {
    return (item);
  }
}

template <typename List, typename WeightOf>
int PickIndex(const List& collection, const WeightOf& weightOf) {
  if (collection.empty()) return 0;
  int total = 0;
  for (const auto& item : collection) total += weightOf(Target(item));
  int remaining = Random::Range(0, total + 1);
  const int last = static_cast<int>(collection.size()) - 1;
  for (int index = 0; index < last; ++index) {
    remaining -= weightOf(Target(collection[index]));
    if (remaining < 0) return index;
  }
  return last;
}

template <typename List>
auto ItemOrNone(List& collection, int index) {
  using Item = typename std::remove_const_t<List>::value_type;
  if constexpr (PointerLike<Item>) {
    return collection.empty() ? Item() : collection[index];
  } else {
    return collection.empty() ? nullptr : &collection[index];
  }
}

}  // namespace detail

/// 0 for an empty list.
template <typename List>
int GetWeightedRandomIndex(const List& collection) {
  return detail::PickIndex(collection, [](const IWeighted& item) { return item.GetWeight(); });
}

/// The picked reference, or a pointer to the picked record; null for an empty list.
template <typename List>
auto GetWeightedRandom(List& collection) {
  return detail::ItemOrNone(collection, GetWeightedRandomIndex(collection));
}

template <typename List>
auto GetWeightedRandom(List& collection, float modT) {
  const auto weightOf = [modT](const IWeightedModified& item) { return item.WeightModified(modT); };
  return detail::ItemOrNone(collection, detail::PickIndex(collection, weightOf));
}

}  // namespace WeightedRandom
}  // namespace vp
