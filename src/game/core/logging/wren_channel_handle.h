#pragma once

#include <string>

#include "engine/scene/object.h"

namespace vp {

/// Names a logging channel. Texts and objects convert to it, so either can be passed in its place.
struct WrenChannelHandle {
  std::string displayName;
  std::string uniqueName;
  int sortOrder = 0;  ///< Channels are listed in ascending order.

  WrenChannelHandle() = default;
  WrenChannelHandle(std::string channelName, int sortOrder = 0);
  WrenChannelHandle(const char* channelName, int sortOrder = 0);
  WrenChannelHandle(std::string displayName, std::string uniqueName, int sortOrder = 0);
  /// A channel of this one object, named after it as it is called now.
  WrenChannelHandle(const Object& obj, int sortOrder);
  /// The object's handle for the whole run: it keeps the name from the first time.
  WrenChannelHandle(const Object& obj);
};

}  // namespace vp
