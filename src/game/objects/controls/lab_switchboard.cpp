/*
 * Switches the lab's lights, fans and music, and flips the locks of the office outlets, keeping
 * the icons in step. The toggles negate a remembered flag and share one setter per control with
 * the direct on and off calls, so flag, icon and effect change together. Lights that are off come
 * back on from `EveryFrame` after a delay.
 */
#include "game/objects/controls/lab_switchboard.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/topiary_lab_scene_controller.h"
#include "game/dialogue/barks/bark_players.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {

VP_DESCRIBE(LabSwitchboard::SwitchboardIconPair) { VP_FIELDS(onIcon, offIcon); }

void LabSwitchboard::SwitchboardIconPair::ToggleOn(bool on) const {
  onIcon->SetActive(on);
  offIcon->SetActive(!on);
}

VP_DESCRIBE(LabSwitchboard, Component) {
  VP_FIELDS(sceneController, lightsOnSound, lightsOffSound, musicManager, lightsIconPair,
            fanIconPair, musicIconPair, lockIconPair, timeToTurnLightsBackOn);
  VP_FIELDS(officePlugs, barkPlayer);
  VP_OPERATIONS(ToggleLights, ToggleFans, ToggleSong, UnlockOffice, TurnOnLights, TurnOffLights,
                TurnOnFans, TurnOffFans, PlayFunSong, StopFunSong);
}

void LabSwitchboard::ToggleLights() {
  SetLights(!lightsOn);
  TryBark();
}

void LabSwitchboard::ToggleFans() {
  SetFans(!fansOn);
  TryBark();
}

void LabSwitchboard::ToggleSong() {
  SetSong(!songOn);
  TryBark();
}

void LabSwitchboard::UnlockOffice() {
  for (Ref<PunchOutlet> outlet : officePlugs) {
    // Reads the lock before the next line flips it: an outlet that is locked now is about to be
    // unlocked, which is the pair's on state.
    lockIconPair.ToggleOn(outlet->locked);
    outlet->SetLocked(!outlet->locked);
  }
  TryBark();
}

void LabSwitchboard::SetLights(bool on) {
  using enum TopiaryLabSceneController::EnvironmentSetup;
  sceneController->SetUpEnvironment(on ? Light : Dark);
  (on ? lightsOnSound : lightsOffSound)->PlayOnSelf();
  lightsIconPair.ToggleOn(on);
  lightsOn = on;
  // Turning the lights off again while they are off restarts the wait.
  if (!on) timeLightsOff = VPTimeInfo::Now();
}

void LabSwitchboard::SetFans(bool on) {
  sceneController->EnableFans(on);
  fanIconPair.ToggleOn(on);
  fansOn = on;
}

void LabSwitchboard::SetSong(bool on) {
  musicManager->PlaySwitchboardMusic(on);
  musicIconPair.ToggleOn(on);
  songOn = on;
}

void LabSwitchboard::TryBark() {
  if (barkPlayer && barkPlayer->GetSceneObject()->IsActiveSelf()) barkPlayer->PlayBark();
}

void LabSwitchboard::EveryFrame() {
  // With a wait of 15, lights put out at 100 return in the first frame past 115, without a bark.
  // `lightsOn` is then true, which ends the test.
  if (!lightsOn && VPTimeInfo::Now() - timeLightsOff > timeToTurnLightsBackOn) {
    TurnOnLights();
  }
}

}  // namespace vp
