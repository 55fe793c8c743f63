/*
 * Describes a point of interest to the engine and fires its animator's trigger on request; a point
 * without an animator simply does not react.
 */
#include "game/characters/razoze/razoze_wonder_points.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/barks/vp_bark_container.h"

namespace vp {

VP_DESCRIBE(RazozeWonderPoints, Component) {
  VP_FIELDS(lookPos, animator, bark, onlyForFollowPlayer);
  VP_OPERATIONS(ReactToRazoze);
  VP_READOUT("hasVisited", self.hasVisited);
}

void RazozeWonderPoints::ReactToRazoze() {
  if (animator) animator->SetTrigger("RazozeReact");
}

}  // namespace vp
