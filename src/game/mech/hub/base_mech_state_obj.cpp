/*
 * Logs one line when the object is enabled and one when its data changes, and leaves the save data
 * untouched.
 */
#include "game/mech/hub/base_mech_state_obj.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BaseMechStateObj, Component) {}

void BaseMechStateObj::OnObjectEnabled(MechSaveData& /*data*/) {
  Log::Info("BaseMechStateObj Enabled and sent data.");
}

void BaseMechStateObj::OnDataUpdated(MechSaveData& /*data*/) {
  Log::Info("BaseMechStateObj Data Updated.");
}

}  // namespace vp
