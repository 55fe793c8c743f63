#pragma once

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace vp {

/// Sorts in place, ascending by a float key. Not stable; NaN keys end up last.
template <typename T>
class GenericQuickSorter {
 public:
  using Floatify = std::function<float(const T&)>;

  explicit GenericQuickSorter(Floatify inFloatifier) : floatifier(std::move(inFloatifier)) {}

  /// Sorts the indices `l` to `r`, both included.
  void Quicksort(std::vector<T>& arr, int l, int r) const {
    // Only the smaller side recurses, so sorted input cannot exhaust the stack.
    while (l < r) {
      const int pivot = Partition(arr, l, r);
      if (pivot - l < r - pivot) {
        Quicksort(arr, l, pivot - 1);
        l = pivot + 1;
      } else {
        Quicksort(arr, pivot + 1, r);
        r = pivot - 1;
      }
    }
  }

 private:
  /// Returns the index at which the last element comes to rest.
  int Partition(std::vector<T>& arr, int l, int r) const {
    const float pivot = floatifier(arr.at(r));
    if (std::isnan(pivot)) return r;
    int store = l;
    for (int i = l; i < r; ++i) {
      if (floatifier(arr.at(i)) <= pivot) std::swap(arr[store++], arr[i]);
    }
    std::swap(arr[store], arr[r]);
    return store;
  }

  Floatify floatifier;
};

}  // namespace vp
