#include "game/chapters/spa/derud/derud_spa_brain.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(DerudSpaBrain, Component) { VP_FIELDS(stage); }

void DerudSpaBrain::WhenDestroyed() {
  if (i == this) i = nullptr;
}

}  // namespace vp
