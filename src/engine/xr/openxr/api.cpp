/*
 * Wraps raw OpenXR calls so that a failure becomes an error naming the call and its result.
 * Locating a space builds on the same check and converts the pose to our axes.
 */
#include "engine/xr/openxr/api.h"

#include <openxr/openxr_reflection.h>

#include "engine/base/log.h"

namespace vp::Xr {
namespace {

/// Works without an instance, unlike xrResultToString.
std::string_view NameOf(XrResult result) {
// Expands to one case per result that the header lists, so the names follow the header.
#define VP_RESULT_NAME(name, value) \
  case name:                        \
    return #name;
  switch (result) { XR_LIST_ENUM_XrResult(VP_RESULT_NAME) }
#undef VP_RESULT_NAME
  return "an unknown result";
}

}  // namespace

XrResult Check(std::string_view call, XrResult result) {
  // Only negative results fail. Successes with a meaning, such as XR_SESSION_NOT_FOCUSED, go back
  // to the caller.
  if (XR_FAILED(result)) Fail("{} failed with {} ({})", call, NameOf(result), ToInt(result));
  return result;
}

PFN_xrVoidFunction Find(XrInstance instance, const char* function) {
  PFN_xrVoidFunction address = nullptr;
  Check(fmt::format("xrGetInstanceProcAddr({})", function),
        xrGetInstanceProcAddr(instance, function, &address));
  return address;
}

std::optional<TrackedPose> Locate(XrSpace space, XrSpace base, XrTime time,
                                  XrSpaceVelocity* velocity) {
  constexpr XrSpaceLocationFlags kKnown =
      XR_SPACE_LOCATION_POSITION_VALID_BIT | XR_SPACE_LOCATION_ORIENTATION_VALID_BIT;
  // The velocity hangs on the location's next pointer, where null simply asks for none.
  XrSpaceLocation location{XR_TYPE_SPACE_LOCATION, velocity};
  XR_CHECKED(xrLocateSpace, space, base, time, &location);
  if ((location.locationFlags & kKnown) != kKnown) return std::nullopt;
  return ToTrackedPose(location.pose);
}

}  // namespace vp::Xr
