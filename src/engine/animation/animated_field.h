#pragma once

#include <string_view>
#include <vector>

#include "engine/content/class_info.h"

namespace vp {

/// A described number, flag or enumeration, found once by its path and then used as a float. It
/// stays safe when a list on the way is resized, and does nothing while its element is missing.
class AnimatedField {
 public:
  AnimatedField() = default;
  /// Throws when the path leads to no such value.
  AnimatedField(Object& object, std::string_view path);

  float Read(Object& object) const;
  /// Answers whether that changed it.
  bool Write(Object& object, float value) const;

 private:
  /// Leaves the list or shared record at `offset` for its element or record.
  struct Hop {
    ptrdiff_t offset;
    const ValueType* container;
    size_t index;
  };

  void* Locate(Object& object) const;

  std::vector<Hop> hops;
  ptrdiff_t offset = 0;  // after the last hop
  enum class Storage { Float, Double, Int, Bool } storage = Storage::Float;
};

}  // namespace vp
