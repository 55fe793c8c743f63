#pragma once

#include <string>

#include "engine/xr/openxr/api.h"

namespace vp::Xr {

/// The connection to the runtime, and the headset that it found.
class Runtime {
 public:
  /// Throws when there is no runtime or no headset.
  Runtime();

  XrInstance GetInstance() const { return instance.get(); }
  XrSystemId GetSystem() const { return system; }
  const XrSystemProperties& GetProperties() const { return properties; }
  /// Whether one of the extensions that we can use is on.
  bool Has(std::string_view extension) const;
  bool HasEglBinding() const;
  bool HasFoveation() const;

 private:
  void ChooseExtensions();

  std::vector<const char*> extensions;
  Owned<XrInstance, xrDestroyInstance> instance;
  XrSystemId system = XR_NULL_SYSTEM_ID;
  XrSystemProperties properties{XR_TYPE_SYSTEM_PROPERTIES};
};

}  // namespace vp::Xr
