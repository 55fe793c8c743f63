#include "game/characters/zozivo/roro_rat.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(RoroRat, Component) { VP_FIELDS(eye, dialogueSource, HideOnColliderEnter); }

Routine RoroRat::AppearInVent(Ref<RatVent> /*vent*/) {
  // TODO(characters): slide out along the vent's spline.
  state = RatState::observing;
  co_return;
}

Routine RoroRat::Hide() {
  // TODO(characters): slide back in.
  state = RatState::hiding;
  co_return;
}

}  // namespace vp
