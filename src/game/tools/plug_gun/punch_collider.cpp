#include "game/tools/plug_gun/punch_collider.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(PunchCollider, Component) { VP_FIELDS(OnGloveEnter, OnGloveExit); }

}  // namespace vp
