/*
 * Moves the holders out of the list before calling them, so a callback that subscribes again
 * cannot disturb the loop.
 */
#include "game/core/components/lifetime/on_destroyed_listener.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(OnDestroyedListener, Component) {}

void OnDestroyedListener::WhenDestroyed() {
  for (const auto& holder : std::exchange(_referenceHolders, {})) holder->OnDestroyed();
}

}  // namespace vp
