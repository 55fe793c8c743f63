#include "game/characters/daverud/bunny_snack_object.h"

#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/goo/grinder_dispensed_object_controller.h"
#include "game/tools/vacuum_room/tumbler_controls.h"

namespace vp {

VP_DESCRIBE(BunnySnackObject, Component) {
  VP_FIELDS(_vpObjectComponent);
  VP_OPERATIONS(ReturnSelf);
}

void BunnySnackObject::ReturnSelf() {
  TumblerControls::Instance()->GetGrinderDispensedObjectController()->ReturnBunny(*this);
}

}  // namespace vp
