/*
 * Starts the headset's approach to the target as a routine and holds back the animator's trigger
 * until that approach has ended, so the target is not set off while the headset is still on its
 * way.
 */
#include "game/vehicles/headset/flight/pilotable_headset_autopilot_container.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(PilotableHeadsetAutopilotContainer, Component) {
  VP_FIELDS(target, animator);
  // The lambda discards the handle, so a caller that has to wait for the chase must call
  // StartAutoPilot directly.
  VP_OPERATION_AS("StartAutoPilot", [](PilotableHeadsetAutopilotContainer& c, bool skipMatch,
                                       float timeMod) { c.StartAutoPilot(skipMatch, timeMod); });
}

RoutineHandle PilotableHeadsetAutopilotContainer::StartAutoPilot(bool skipMatch, float timeMod) {
  return GlobalCoroutineContainer::AddThread(C_AutoPilot(skipMatch, timeMod), this);
}

Routine PilotableHeadsetAutopilotContainer::C_AutoPilot(bool skipMatch, float timeMod) {
  const RoutineHandle approach =
      VPPlayerGlobals::I->pilotableHeadset->MoveToTargetAndStartAutoPilot(target, nullptr,
                                                                          skipMatch, timeMod);
  // No approach with `skipMatch`: that waits one frame.
  if (approach) {
    co_yield approach;
  } else {
    co_yield Wait::NextFrame();
  }
  // Without an animator the trigger is skipped, and the headset still holds to the target.
  if (animator) animator->SetTrigger(kChaseTrigger);
}

}  // namespace vp
