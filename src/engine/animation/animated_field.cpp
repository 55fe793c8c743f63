/*
 * Resolves a dotted path once into byte offsets, then reads and writes the value behind it as a
 * float. The constructor notes a hop for each list or shared record on the way, and `Locate`
 * replays the hops on each access, so no pointer into a container is kept between calls.
 */
#include "engine/animation/animated_field.h"

#include <utility>

#include "engine/content/reflection.h"
#include "engine/math/color.h"

namespace vp {
namespace {

using Kind = ValueType::Kind;

/// The axes of a vector or a colour, in the order in which it stores them; empty for other values.
std::string_view AxesOf(ValuePointer value) {
  if (value.As<Vec2>()) return "xy";
  if (value.As<Vec3>()) return "xyz";
  if (value.As<Vec4>()) return "xyzw";
  return value.As<Color>() ? "rgba" : "";
}

// A shared record has one thing to enter, so `index` counts for the other containers only; there
// an index past the end answers null.
void* Enter(const ValueType& container, void* address, size_t index) {
  if (container.kind == Kind::Shared) {
    const std::type_info* dynamicId = nullptr;
    return container.getShared(address, &dynamicId);
  }
  return index < container.getCount(address) ? container.getElement(address, index) : nullptr;
}

// Compares the old value with the new one after storing it. A NaN always counts as a change.
template <class T>
bool Store(void* address, T value) {
  return std::exchange(*static_cast<T*>(address), value) != value;
}

}  // namespace

AnimatedField::AnimatedField(Object& object, std::string_view path) {
  char* base = reinterpret_cast<char*>(&object);
  ValuePointer value;
  for (size_t start = 0, end = 0; start <= path.size(); start = end + 1) {
    end = std::min(path.find('.', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    const size_t axis = step.size() == 1 ? AxesOf(value).find(step) : std::string_view::npos;
    // An axis can only be the last step. In "color.a" the value so far is a colour, "a" is at 3 in
    // "rgba", and the address moves on by three floats.
    if (axis != std::string_view::npos && end == path.size()) {
      value = {static_cast<float*>(value.address) + axis, &TypeOf<float>()};
      break;
    }
    // The lookup starts from the object each time, with a longer part of the path; `outer` keeps
    // what the step before it found. For "weights.2" the second step has the list as `outer` and
    // makes a hop with index 2.
    const ValuePointer outer = std::exchange(value, FindField(object, path.substr(0, end)));
    if (outer.type && outer.type->kind != Kind::Record) {
      const size_t index = outer.type->kind == Kind::List ? std::stoul(std::string(step)) : 0;
      hops.push_back({static_cast<char*>(outer.address) - base, outer.type, index});
      // Later offsets count from inside the container, since its contents lie apart from the
      // object.
      base = static_cast<char*>(Enter(*outer.type, outer.address, index));
    }
  }
  offset = static_cast<char*>(value.address) - base;

  if (value.As<double>()) {
    storage = Storage::Double;
  } else if (value.As<bool>()) {
    // An enumeration of another size than int is refused below, because `Read` and `Write` would
    // touch the wrong number of bytes.
    storage = Storage::Bool;
  } else if (value.As<int>() ||
             (value.type->kind == Kind::Enum && value.type->size == sizeof(int))) {
    storage = Storage::Int;
  } else if (!value.As<float>()) {
    Fail("\"{}\" is no number, flag or enumeration", path);
  }
}

// Null when a list is now too short for a hop. The result holds only until a container on the way
// changes.
void* AnimatedField::Locate(Object& object) const {
  char* address = reinterpret_cast<char*>(&object);
  for (const Hop& hop : hops) {
    address = static_cast<char*>(Enter(*hop.container, address + hop.offset, hop.index));
    if (!address) return nullptr;
  }
  return address + offset;
}

float AnimatedField::Read(Object& object) const {
  const void* address = Locate(object);
  if (!address) return 0.0f;
  if (storage == Storage::Double) return static_cast<float>(*static_cast<const double*>(address));
  if (storage == Storage::Int) return static_cast<float>(*static_cast<const int*>(address));
  if (storage == Storage::Bool) return *static_cast<const bool*>(address) ? 1.0f : 0.0f;
  return *static_cast<const float*>(address);
}

// False means either unchanged or missing. A flag turns on only above 0.5, so 0.5 itself stores
// false.
bool AnimatedField::Write(Object& object, float value) const {
  void* address = Locate(object);
  if (!address) return false;
  if (storage == Storage::Double) return Store<double>(address, value);
  if (storage == Storage::Int) return Store(address, Math::RoundToInt(value));
  if (storage == Storage::Bool) return Store(address, value > 0.5f);
  return Store(address, value);
}

}  // namespace vp
