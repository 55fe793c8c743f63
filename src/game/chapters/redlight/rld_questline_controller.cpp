#include "game/chapters/redlight/rld_questline_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(RLDQuestlineController, Component) { VP_FIELDS(OnHasStartedQuest); }

}  // namespace vp
