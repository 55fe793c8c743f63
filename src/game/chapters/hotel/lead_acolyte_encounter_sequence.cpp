#include "game/chapters/hotel/lead_acolyte_encounter_sequence.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(LeadAcolyteEncounterSequence, Component) {
  VP_FIELDS(OnGrabScoop, OnStackScoop, OnGrabCone, OnScoopEaten);
}

void LeadAcolyteEncounterSequence::WhenDestroyed() {
  if (i == this) i = nullptr;
}

}  // namespace vp
