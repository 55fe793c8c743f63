/*
 * Supplies what containers share: a stop that reaches the running child, a resume that does
 * nothing unless overridden, and the search for child moments.
 */
#include "game/story/moments/containers/base_passthrough_sequence_moment.h"

#include "engine/content/describe.h"
#include "game/core/scene/component_helpers.h"

namespace vp {

VP_DESCRIBE(BasePassthroughSequenceMoment, BaseSequenceMoment) {}

void BasePassthroughSequenceMoment::StopMoment() {
  if (const Ref<BaseSequenceMoment> current = GetCurrentMoment()) current->StopMoment();
  BaseSequenceMoment::StopMoment();
}

Routine BasePassthroughSequenceMoment::ResumeInPassing() { co_return; }

// Looks one level down only, so deeper moments are left to their own containers.
std::vector<Ref<BaseSequenceMoment>> FindChildMoments(const BaseSequenceMoment& container,
                                                      Search search) {
  return ZoExtensions::GetComponentsInImmediateChildren<BaseSequenceMoment>(
      *container.GetTransform(), search == Search::IncludeInactive);
}

}  // namespace vp
