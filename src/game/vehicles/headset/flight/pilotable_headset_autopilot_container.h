#pragma once

#include "engine/scene/component.h"

namespace vp {

class Animator;

/// Pulls the headset along a target: the autopilot flies the headset to it, and the animator then
/// sets the target off along its path.
class PilotableHeadsetAutopilotContainer final : public Component {
 public:
  static constexpr std::string_view kChaseTrigger = "AutopilotChase";

  RoutineHandle StartAutoPilot(bool skipMatch, float timeMod);

 private:
  VP_DESCRIBED(PilotableHeadsetAutopilotContainer);

  Routine C_AutoPilot(bool skipMatch, float timeMod);

  Ref<Transform> target;
  Ref<Animator> animator;  // optional
};

}  // namespace vp
