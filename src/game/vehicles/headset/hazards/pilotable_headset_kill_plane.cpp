/*
 * Compares the headset's height with this object's height every frame. Near the plane it plays a
 * warning bark, and above it asks the manager for a reset, each with its own minimum interval.
 */
#include "game/vehicles/headset/hazards/pilotable_headset_kill_plane.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(PilotableHeadsetKillPlane, Component) {
  VP_FIELDS(warningBarks, timeBetweenBarks, warningThreshold);
}

void PilotableHeadsetKillPlane::WhenWoken() {
  if (warningBarks) barkInstance = warningBarks->MakeInstance();
}

void PilotableHeadsetKillPlane::EveryFrame() {
  if (!VPPlayerGlobals::I || !VPPlayerGlobals::I->pilotableHeadset) return;
  const float headsetHeight = VPPlayerGlobals::I->pilotableHeadset->GetTransform()->GetPosition().y;
  const float planeHeight = GetTransform()->GetPosition().y;
  // With the plane at 50 and a threshold of 1, barks start above 49. The last time begins at minus
  // infinity, so the first one never waits.
  if (headsetHeight > planeHeight - warningThreshold &&
      Time::Now() - timeLastBark > timeBetweenBarks && barkInstance) {
    barkInstance->TryInterrupt();
    timeLastBark = Time::Now();
  }
  if (headsetHeight > planeHeight && VPTimeInfo::Now() - TimeOfReset > kSecondsBetweenResets) {
    // The interval runs from the request, whether or not the manager acts on it.
    TimeOfReset = VPTimeInfo::Now();
    PilotableHeadsetManager::ResetHeadset();
  }
}

}  // namespace vp
