#pragma once

// Private to the OpenXR headset: the standard's header, and the habits of calling it.

#include <openxr/openxr.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/xr/openxr/conversion.h"

/// Calls an OpenXR function, and on failure throws an `Error` with its name and its result.
#define XR_CHECKED(function, ...) ::vp::Xr::Check(#function, function(__VA_ARGS__))

/// The same for a function of an extension, which the loader does not export.
#define XR_CHECKED_EXTENSION(instance, function, ...)          \
  ::vp::Xr::Check(#function, reinterpret_cast<PFN_##function>( \
                                 ::vp::Xr::Find(instance, #function))(__VA_ARGS__))

/// Calls a function that fills a list twice: for the count, then for the items.
#define XR_LISTED(blank, function, ...)                                                   \
  ::vp::Xr::List(#function, blank, [&](uint32_t capacity, uint32_t* count, auto* items) { \
    return function(__VA_ARGS__, capacity, count, items);                                 \
  })

namespace vp::Xr {

XrResult Check(std::string_view call, XrResult result);
PFN_xrVoidFunction Find(XrInstance instance, const char* function);

template <class Item, class Call>
std::vector<Item> List(std::string_view name, Item blank, Call call) {
  uint32_t count = 0;
  Check(name, call(0, &count, static_cast<Item*>(nullptr)));
  std::vector<Item> items(count, blank);
  Check(name, call(count, &count, items.data()));
  items.resize(count);
  return items;
}

/// Owns a handle. Destroying one also destroys all that were made from it.
template <class Handle, XrResult (*kDestroy)(Handle)>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>,
                              std::integral_constant<XrResult (*)(Handle), kDestroy>>;

inline constexpr XrPosef kIdentityPose{{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};

inline Vec3 ToVec3(XrVector3f vector) { return {vector.x, vector.y, vector.z}; }

inline TrackedPose ToTrackedPose(const XrPosef& pose) {
  const XrQuaternionf& turn = pose.orientation;
  return {FromRightHanded(ToVec3(pose.position)),
          FromRightHanded(Quat(turn.x, turn.y, turn.z, turn.w))};
}

/// Empty unless both the position and the orientation are known. Also fills in `velocity`, if
/// given.
std::optional<TrackedPose> Locate(XrSpace space, XrSpace base, XrTime time,
                                  XrSpaceVelocity* velocity = nullptr);

}  // namespace vp::Xr
