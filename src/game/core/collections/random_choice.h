#pragma once

#include <type_traits>

#include "engine/math/random.h"
#include "game/core/collections/collection_helpers.h"

namespace vp::ExtensionMethods {

/// Throws for an empty list, as do the forms below.
template <typename List>
typename List::value_type GetRandom(const List& list) {
  return list.at(Random::Index(list.size()));
}

/// Never the same index twice running, unless there is only one. A repeat becomes the element
/// before it, which is therefore twice as likely. `previousResult` is an index; start it at -1.
template <typename List>
typename List::value_type GetRandom(const List& list, int& previousResult) {
  int index = Random::Index(list.size());
  if (index == previousResult) index = (index > 0 ? index : static_cast<int>(list.size())) - 1;
  previousResult = index;
  return list.at(index);
}

/// The same, remembering the previous element instead of its index.
template <typename List>
  requires(!std::is_same_v<typename List::value_type, int>)
typename List::value_type GetRandom(const List& list, typename List::value_type& previousResult) {
  int index = IndexOf(list, previousResult);
  return previousResult = GetRandom(list, index);
}

}  // namespace vp::ExtensionMethods

namespace vp::ZoExtensions {

/// Swaps each element with any one of the list, so not all orders are equally likely.
template <typename List>
void Shuffle(List& array) {
  using std::swap;
  for (size_t i = 0; i < array.size(); ++i) swap(array[i], array[Random::Index(array.size())]);
}

}  // namespace vp::ZoExtensions
