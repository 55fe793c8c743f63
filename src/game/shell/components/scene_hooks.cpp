/*
 * Describes two small components to the engine: one relays its Fire operation to whoever listens
 * to its event, the other answers ResetScene with a log line and leaves resetPoint and
 * reloadOnReset unread.
 */
#include "game/shell/components/scene_hooks.h"

#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/mech/spawn/vp_spawn_point.h"

namespace vp {

VP_DESCRIBE(VPSharedEvents, Component) {
  VP_FIELDS(Events);
  VP_OPERATIONS(Fire);
}

VP_DESCRIBE(SceneResetTrigger, Component) {
  VP_FIELDS(resetPoint, reloadOnReset, parentScene);
  VP_OPERATIONS(ResetScene);
}

// Overwrites whatever parentScene held with the scene this object is in.
void SceneResetTrigger::WhenWoken() { parentScene = VPScene(*GetSceneObject()->GetScene()); }

void SceneResetTrigger::ResetScene() {
  Log::Warning(
      "SceneResetTrigger is deprecated! Use SceneRoot.ResetScene instead (or auto-configure a "
      "MechCollisionTrigger as Scene Resetter)");
}

}  // namespace vp
