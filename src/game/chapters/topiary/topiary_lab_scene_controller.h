/*
 * Restarts the data eater fight when the scene starts with that milestone current, through a
 * sequence reference that must be set at least for that case.
 */
#pragma once

#include "engine/scene/component.h"

namespace vp {

class TopiaryDataEaterBossController;

/// The hub of the research labs.
class TopiaryLabSceneController final : public Component {
 public:
  enum class EnvironmentSetup { Dark = 0, Light = 1 };

  void EnableFans(bool on);
  void SetUpEnvironment(EnvironmentSetup setup);

 private:
  VP_DESCRIBED(TopiaryLabSceneController);

  void WhenStarted() override;

  Ref<TopiaryDataEaterBossController> dataEaterFightSequence;
};
VP_ENUM(TopiaryLabSceneController::EnvironmentSetup, Dark, Light);

}  // namespace vp
