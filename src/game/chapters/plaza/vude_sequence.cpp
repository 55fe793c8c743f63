#include "game/chapters/plaza/vude_sequence.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VudeSequence, RazozeSequence) {}

Routine VudeSequence::DateEndDateCoroutine() {
  // TODO(plaza): end the current date: the contestant's farewell, its spin out and the next turn.
  co_return;
}

}  // namespace vp
