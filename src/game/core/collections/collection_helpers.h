#pragma once

#include <any>
#include <array>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace vp::ExtensionMethods {

/// -1 when absent.
template <typename Range, typename T>
int IndexOf(const Range& collection, const T& item) {
  int index = 0;
  for (const auto& element : collection) {
    if (element == item) return index;
    ++index;
  }
  return -1;
}

/// Appends unless the list holds an equal element.
template <typename T, typename Allocator>
void SafeAdd(std::vector<T, Allocator>& t, const std::type_identity_t<T>& toAdd) {
  if (IndexOf(t, toAdd) < 0) t.push_back(toAdd);
}

/// Removes the first equal element, keeping the order. Returns whether there was one.
template <typename T, typename Allocator>
bool SafeRemove(std::vector<T, Allocator>& t, const std::type_identity_t<T>& toRemove) {
  const int index = IndexOf(t, toRemove);
  if (index >= 0) t.erase(t.begin() + index);
  return index >= 0;
}

}  // namespace vp::ExtensionMethods

namespace vp::ZoExtensions {

/// For lists and sets. `toAdd` must be another collection.
template <typename Collection, typename Range>
void AddRange(Collection& collection, const Range& toAdd) {
  for (const auto& element : toAdd) collection.insert(collection.end(), element);
}

/// For lists, which lose one occurrence each time, and sets. `toRemove` must be another collection.
template <typename Collection, typename Range>
void RemoveRange(Collection& collection, const Range& toRemove) {
  for (const auto& element : toRemove) {
    if constexpr (requires { typename Collection::key_type; }) {
      collection.erase(element);
    } else {
      ExtensionMethods::SafeRemove(collection, element);
    }
  }
}

/// Empties `dest` first, so a list copied onto itself ends up empty.
template <typename T>
void CopyTo(const std::vector<T>& source, std::vector<T>& dest) {
  dest.clear();
  AddRange(dest, source);
}

/// `set` is a set, or a list used as one where the order has to be repeatable.
template <typename Set, typename Range>
void UnionWithNonAlloc(Set& set, const Range& other) {
  for (const auto& element : other) {
    if constexpr (requires { typename Set::key_type; }) {
      set.insert(element);
    } else {
      ExtensionMethods::SafeAdd(set, element);
    }
  }
}

template <typename Set, typename Range>
void ExceptWithNonAlloc(Set& set, const Range& other) {
  if (static_cast<const void*>(&set) == &other) {
    set.clear();
  } else {
    RemoveRange(set, other);
  }
}

/// References and shared pointers compare by identity, values by equality.
template <typename Range, typename T>
bool ContainsElement(const Range& items, const T& elem) {
  return ExtensionMethods::IndexOf(items, elem) >= 0;
}

/// Takes quadratic time.
template <typename Range>
bool HasDuplicates(const Range& items) {
  for (auto item = std::begin(items); item != std::end(items); ++item) {
    for (auto other = std::next(item); other != std::end(items); ++other) {
      if (*item == *other) return true;
    }
  }
  return false;
}

template <typename Map>
  requires(!std::is_same_v<typename Map::mapped_type, std::any>)
typename Map::mapped_type GetOrDefault(const Map& dict, const typename Map::key_type& key,
                                       typename Map::mapped_type optionalDefault = {}) {
  const auto entry = dict.find(key);
  return entry == dict.end() ? optionalDefault : entry->second;
}

/// For a map of untyped values. An empty entry gives T(); one of another type throws.
template <typename T, typename Map>
  requires std::is_same_v<typename Map::mapped_type, std::any>
T GetOrDefault(const Map& dict, const typename Map::key_type& key, T defaultVal = {}) {
  const auto entry = dict.find(key);
  if (entry == dict.end()) return defaultVal;
  return entry->second.has_value() ? std::any_cast<T>(entry->second) : T();
}

template <typename T>
std::vector<T> AsEnumerable(T item) {
  return {std::move(item)};
}

template <typename T>
using EmptyEnumerable = std::array<T, 0>;
template <typename T>
using EmptyEnumerator = typename EmptyEnumerable<T>::const_iterator;

}  // namespace vp::ZoExtensions

namespace vp::ZoUtil {

template <typename T>
void Swap(T& a, T& b) {
  std::swap(a, b);
}

}  // namespace vp::ZoUtil
