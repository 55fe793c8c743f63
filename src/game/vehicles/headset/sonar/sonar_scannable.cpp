#include "game/vehicles/headset/sonar/sonar_scannable.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

VP_DESCRIBE(SonarScannable, Component) {
  VP_FIELDS(isRoomie, passengerName, npc, isPoi, beaconRoot, distMod, unscannedPin, roomiePin,
            poiPin, targetName, distText, nameText, roomieColor, poiColor, OnScan, followT,
            neverShowText);
  VP_OPERATIONS(Register, Deregister);
}

void SonarScannable::WhenStarted() {
  Register();
  if (nameText) nameText->SetText("");
  for (const Ref<Text>& text : {distText, nameText}) {
    if (text) text->SetColor(Color::White());
  }
  if (roomiePin) roomiePin->SetActive(false);
  if (poiPin) poiPin->SetActive(false);
  if (unscannedPin) unscannedPin->SetActive(true);
}

void SonarScannable::Register() {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (headset && headset->SonarScanner()) headset->SonarScanner()->AddOnScanListener(*this);
}

void SonarScannable::Deregister() {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (headset && headset->SonarScanner()) headset->SonarScanner()->RemoveOnScanListener(*this);
}

}  // namespace vp
