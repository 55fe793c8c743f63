/*
 * Describes the asset's list of events as its one field.
 */
#include "game/dialogue/actions/dialogue_action_event_obj.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(DialogueActionEventObj, Asset) { VP_FIELDS(Events); }

}  // namespace vp
