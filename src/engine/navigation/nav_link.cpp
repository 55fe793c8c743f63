/*
 * Keeps the registry's links equal to the enabled ones. Both changes raise `linkVersion`, so one
 * comparison of numbers shows that the set has changed, even if its size is the same again.
 */
#include "engine/navigation/nav_link.h"

#include "engine/navigation/internal/registry.h"
#include "engine/scene/prelude.h"

namespace vp {

using navigation::Registry;

VP_DESCRIBE(NavLink, Component) {
  VP_FIELDS(startPoint, endPoint, bidirectional, area, agentType);
  VP_ORDER(navigation::kNavigationOrder);
}

void NavLink::WhenLoaded() { navigation::CheckArea(area); }

void NavLink::WhenEnabled() {
  Registry::Get().links.push_back(this);
  ++Registry::Get().linkVersion;
}

void NavLink::WhenDisabled() {
  std::erase(Registry::Get().links, Ref<NavLink>(this));
  ++Registry::Get().linkVersion;
}

// Worked out at each call, so it follows the transform.
Vec3 NavLink::GetStart() const { return GetTransform()->TransformPoint(startPoint); }
Vec3 NavLink::GetEnd() const { return GetTransform()->TransformPoint(endPoint); }

}  // namespace vp
