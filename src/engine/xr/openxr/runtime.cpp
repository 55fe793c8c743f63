/*
 * Connects to the OpenXR runtime and finds a head-mounted display. The constructor settles the
 * extension list first, because the instance is created with it, and then looks up the system and
 * its properties through that instance. The list holds only names that the runtime offers, so
 * later queries of it tell callers which optional calls they may make.
 */
#include "engine/xr/openxr/runtime.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/log.h"

namespace vp::Xr {
namespace {

// The standard's macros for these two come only with the window system's headers.
constexpr const char* kOpenGlExtension = "XR_KHR_opengl_enable";
constexpr const char* kEglExtension = "XR_MNDX_egl_enable";

constexpr const char* kFoveationExtensions[] = {
    XR_FB_SWAPCHAIN_UPDATE_STATE_EXTENSION_NAME,
    XR_FB_FOVEATION_EXTENSION_NAME,
    XR_FB_FOVEATION_CONFIGURATION_EXTENSION_NAME,
};

}  // namespace

Runtime::Runtime() {
  // Our own error says what is missing; the loader would add a page of its own.
  setenv("XR_LOADER_DEBUG", "none", /*replace=*/0);
  ChooseExtensions();

  const XrInstanceCreateInfo info{.type = XR_TYPE_INSTANCE_CREATE_INFO,
                                  .applicationInfo = {.applicationName = "Vennport",
                                                      .engineName = "Vennport",
                                                      .apiVersion = XR_MAKE_VERSION(1, 0, 0)},
                                  .enabledExtensionCount = static_cast<uint32_t>(extensions.size()),
                                  .enabledExtensionNames = extensions.data()};
  XrInstance created = XR_NULL_HANDLE;
  XR_CHECKED(xrCreateInstance, &info, &created);
  // Owned from here on, so that a throw from the calls below still destroys the instance.
  instance.reset(created);

  const XrSystemGetInfo wanted{.type = XR_TYPE_SYSTEM_GET_INFO,
                               .formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY};
  XR_CHECKED(xrGetSystem, created, &wanted, &system);
  XR_CHECKED(xrGetSystemProperties, created, system, &properties);
}

void Runtime::ChooseExtensions() {
  const auto offered = XR_LISTED(XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES},
                                 xrEnumerateInstanceExtensionProperties, nullptr);
  const auto isOffered = [&](std::string_view name) {
    return std::ranges::any_of(offered, [&](const auto& one) { return name == one.extensionName; });
  };
  if (!isOffered(kOpenGlExtension)) Fail("the OpenXR runtime lacks {}", kOpenGlExtension);

  for (const char* name :
       {kOpenGlExtension, kEglExtension, XR_EXT_PERFORMANCE_SETTINGS_EXTENSION_NAME,
        XR_FB_DISPLAY_REFRESH_RATE_EXTENSION_NAME}) {
    if (isOffered(name)) extensions.push_back(name);
  }
  // All three or none. One extension makes the profile, one describes its level and one puts it on
  // a swapchain, so `HasFoveation` needs to ask for a single name.
  if (std::ranges::all_of(kFoveationExtensions, isOffered)) {
    for (const char* name : kFoveationExtensions) extensions.push_back(name);
  }
}

// Searches what was turned on, not what was offered: where a runtime offers just two of the
// foveation extensions, the answer is false for both.
bool Runtime::Has(std::string_view extension) const {
  return std::ranges::any_of(extensions, [&](const char* name) { return extension == name; });
}

bool Runtime::HasEglBinding() const { return Has(kEglExtension); }
bool Runtime::HasFoveation() const { return Has(XR_FB_FOVEATION_EXTENSION_NAME); }

}  // namespace vp::Xr
