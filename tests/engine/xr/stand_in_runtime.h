#pragma once

#include <openxr/openxr.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace vp {

/// The other side of the OpenXR calls. This binary defines the functions itself, so the engine
/// reaches them in place of the loader's.
struct StandInRuntime {
  static StandInRuntime& Get();

  /// The calls since the last time, without "xr", among those whose order the standard lays down.
  std::string TakeCalls();

  std::vector<std::string> extensions{"XR_KHR_opengl_enable", "XR_MNDX_egl_enable"};
  std::deque<XrSessionState> stateChanges;
  std::map<std::string, XrResult> results;  // by call, where it is not success
  bool shouldRender = true;
  XrDuration framePeriod = 1'000'000'000 / 90;  // nanoseconds
  bool areControllersOn = true;
  /// Whether a request to end the session moves it on to STOPPING, as a runtime's does.
  bool answersExitRequest = true;
  XrPosef pose{{0, 0, 0, 1}, {0, 1.5f, 0}};  // of everything that is located

  std::string calls;
  bool isExitRequested = false;
  XrStructureType binding = XR_TYPE_UNKNOWN;
  std::vector<unsigned> textures;
  std::vector<XrCompositionLayerProjectionView> submitted;
};

}  // namespace vp
