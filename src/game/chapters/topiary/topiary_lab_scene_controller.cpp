#include "game/chapters/topiary/topiary_lab_scene_controller.h"

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

VP_DESCRIBE(TopiaryLabSceneController, Component) {
  VP_FIELDS(dataEaterFightSequence);
  VP_OPERATIONS(EnableFans, SetUpEnvironment);
}

void TopiaryLabSceneController::WhenStarted() {
  // A game loaded in the middle of the worm's fight starts it again.
  if (MilestoneManager::CurrentMilestone() == VPMilestone::_125_Topiary_DataEaterFight) {
    dataEaterFightSequence->StartSequenceFromDirectLoad();
  }
  // TODO(topiary): at the lab escape, start the post-merge sequence and the destruction ambience.
}

void TopiaryLabSceneController::EnableFans(bool /*on*/) {
  // TODO(topiary): start or stop every turbine fan, and save the flag.
}

void TopiaryLabSceneController::SetUpEnvironment(EnvironmentSetup /*setup*/) {
  // TODO(topiary): add the dark look to the post-process stack or remove it, and save the flag.
}

}  // namespace vp
