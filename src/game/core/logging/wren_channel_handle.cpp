/*
 * The constructors funnel into one that stores a display name, a unique name and a sort order.
 * Handles made from an object use its instance id as the unique name, so objects that share a name
 * stay apart.
 */
#include "game/core/logging/wren_channel_handle.h"

#include <unordered_map>

#include "engine/scene/component.h"

namespace vp {
namespace {

const WrenChannelHandle& GetCachedHandle(const Object& obj) {
  static std::unordered_map<int, WrenChannelHandle> cachedOvelObjChannels;
  // A handle is built only for a new id, so later renames don't show. The explicit 0 picks the
  // constructor that builds; the one without it would call back into this function.
  return cachedOvelObjChannels.try_emplace(obj.GetInstanceId(), obj, 0).first->second;
}

std::string DisplayNameOf(const Object& obj) {
  // A component named Lamp of class Light shows as "Lamp (Light)".
  if (!dynamic_cast<const Component*>(&obj)) return obj.GetName();
  return fmt::format("{0} ({1})", obj.GetName(), obj.GetClassName());
}

}  // namespace

WrenChannelHandle::WrenChannelHandle(std::string channelName, int sortOrder)
    : WrenChannelHandle(channelName, channelName, sortOrder) {}

WrenChannelHandle::WrenChannelHandle(const char* channelName, int sortOrder)
    : WrenChannelHandle(std::string(channelName), sortOrder) {}

WrenChannelHandle::WrenChannelHandle(std::string displayName, std::string uniqueName, int sortOrder)
    : displayName(std::move(displayName)),
      uniqueName(std::move(uniqueName)),
      sortOrder(sortOrder) {}

WrenChannelHandle::WrenChannelHandle(const Object& obj, int sortOrder)
    : WrenChannelHandle(DisplayNameOf(obj), std::to_string(obj.GetInstanceId()), sortOrder) {}

WrenChannelHandle::WrenChannelHandle(const Object& obj) : WrenChannelHandle(GetCachedHandle(obj)) {}

}  // namespace vp
