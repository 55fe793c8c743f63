#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

namespace vp::ZoExtensions {

/// The non-empty subsets of at most 30 values, counting in binary with the last value as the lowest
/// digit. With a `containingIndex` other than -1, only those that hold that value.
template <typename T>
std::vector<std::vector<T>> GetAllCombinations(const std::vector<T>& values,
                                               int containingIndex = -1) {
  constexpr int kMostValues = 30;
  const int count = static_cast<int>(values.size());
  if (count == 0) return {};
  if (count > kMostValues) throw std::length_error("Too many values to list their combinations");
  if (containingIndex < -1 || containingIndex >= count)
    throw std::out_of_range("No value has the index that combinations must contain");

  std::vector<std::vector<T>> subsets;
  for (int digits = 1; digits < 1 << count; ++digits) {
    const auto holds = [&](int index) { return (digits >> (count - 1 - index) & 1) != 0; };
    if (containingIndex != -1 && !holds(containingIndex)) continue;
    std::vector<T>& subset = subsets.emplace_back();
    for (int index = 0; index < count; ++index) {
      if (holds(index)) subset.push_back(values[index]);
    }
  }
  return subsets;
}

/// Every tuple with one element of each set, the last set varying fastest.
template <typename T>
std::vector<std::vector<T>> GetCartesianProduct(const std::vector<std::vector<T>>& sets) {
  std::vector<std::vector<T>> tuples(1);
  for (const std::vector<T>& set : sets) {
    std::vector<std::vector<T>> longer;
    for (const std::vector<T>& tuple : tuples) {
      for (const T& element : set) longer.emplace_back(tuple).push_back(element);
    }
    tuples = std::move(longer);
  }
  return tuples;
}

/// The cartesian products of all non-empty subsets of `sets`, one after another.
template <typename T>
std::vector<std::vector<T>> GetCartesianProductsOfSetCombinations(
    const std::vector<std::vector<T>>& sets) {
  std::vector<std::vector<T>> tuples;
  for (const auto& subset : GetAllCombinations(sets)) {
    for (auto& tuple : GetCartesianProduct(subset)) tuples.push_back(std::move(tuple));
  }
  return tuples;
}

}  // namespace vp::ZoExtensions

namespace vp::ZoUtil {

using ZoExtensions::GetAllCombinations;
using ZoExtensions::GetCartesianProduct;

template <typename T>
std::vector<std::vector<T>> GetAllCombinationsContainingElement(int elemIndex,
                                                                const std::vector<T>& values) {
  return GetAllCombinations(values, elemIndex);
}

/// The values at whose index `combString` has a '1'.
template <typename T>
std::vector<T> GetCombination([[maybe_unused]] int nCombinations, std::string_view combString,
                              const std::vector<T>& values) {
  std::vector<T> subset;
  for (size_t i = 0; i < combString.size(); ++i) {
    if (combString[i] == '1') subset.push_back(values.at(i));
  }
  return subset;
}

template <typename T>
std::vector<std::vector<T>> GetCartesianProductCombinations(
    const std::vector<std::vector<T>>& sets) {
  return ZoExtensions::GetCartesianProductsOfSetCombinations(sets);
}

}  // namespace vp::ZoUtil
