#include "game/chapters/topiary/topiary_lab_scene_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(TopiaryLabSceneController, Component) { VP_OPERATIONS(EnableFans, SetUpEnvironment); }

void TopiaryLabSceneController::EnableFans(bool /*on*/) {
  // TODO(topiary): start or stop every turbine fan, and save the flag.
}

void TopiaryLabSceneController::SetUpEnvironment(EnvironmentSetup /*setup*/) {
  // TODO(topiary): add the dark look to the post-process stack or remove it, and save the flag.
}

}  // namespace vp
