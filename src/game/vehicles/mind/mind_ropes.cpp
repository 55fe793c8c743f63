#include "game/vehicles/mind/mind_ropes.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(Mind_Jumprope, Component) {}

void Mind_Jumprope::WhenDestroyed() {
  if (instance == this) instance = nullptr;
}

}  // namespace vp
