/*
 * Tracks the headset's distance to a scannable object and drives its marker from it. Tick measures
 * the distance and refreshes the marker, while TickPing, run after a delay by QueuePingTick, uses
 * that distance to change state. SetState decides what is shown for a state, and
 * SwapGraphicsOnScan changes pins, name and colours once the object is scanned. Register and
 * Deregister tie it to the scanner on the player's headset.
 */
#include "game/vehicles/headset/sonar/sonar_scannable.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"
#include "game/vehicles/headset/sonar/trench_poi.h"

namespace vp {

VP_DESCRIBE(SonarScannable, Component) {
  VP_FIELDS(isRoomie, passengerName, npc, isPoi, beaconRoot, distMod, unscannedPin, roomiePin,
            poiPin, targetName, distText, nameText, roomieColor, poiColor, OnScan, followT,
            neverShowText, poiManager, poiSegment);
  VP_OPERATIONS(Register, Deregister, SwapGraphicsOnScan);
  VP_READOUT("State", self.currentState);
  VP_READOUT("hasBeenScanned", self.hasBeenScanned);
}

namespace {

// Null when there are no player globals, no headset or no scanner, so callers make a single check.
Ref<SonarScanner> HeadsetScanner() {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  return headset ? headset->SonarScanner() : nullptr;
}

}  // namespace

float SonarScannable::DistBeforeText() { return SonarFXManager::SonarMaxDistance; }

float SonarScannable::DistUntilTarget() {
  const Ref<SonarScanner> scanner = HeadsetScanner();
  // Twice the scanner's own minimum, so 50 would give 100. Without a scanner the result is 0, and
  // no distance is below that, so nothing becomes targeted.
  return scanner ? 2.0f * scanner->GetMinDistanceToScanRoomie() : 0.0f;
}

bool SonarScannable::HasBeenScanned() const {
  // For a point of interest with a segment, the segment's played state is the answer and the local
  // flag is ignored.
  return isPoi && poiSegment ? poiSegment->HasPlayed() : hasBeenScanned;
}

bool SonarScannable::AppearsInWorld() const {
  // Just points of interest with a manager can be held back. Those need poiSegment set too, as it
  // is dereferenced below.
  if (isRoomie || !isPoi || !poiManager) return true;
  return poiManager->ShouldAppearInText(*poiSegment);
}

bool SonarScannable::AppearsInScanBar() const {
  if (isRoomie || !isPoi || !poiManager) return true;
  return poiManager->ShouldAppearInBar(*poiSegment);
}

std::string SonarScannable::FormatDistance(float dist) {
  // 1234 becomes "1.2k" and 87.4 becomes "87m".
  if (dist >= 1000.0f) return fmt::format("{:.1f}k", dist / 1000.0f);
  return fmt::format("{}m", Math::RoundToInt(dist));
}

void SonarScannable::Tick() {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  // Without a headset the last measured distance stays in use.
  if (headset) {
    distToPlayer = Distance(headset->GetTransform()->GetPosition(), GetTransform()->GetPosition());
  }
  // The other states skip the beacon update, and with it the move to followT.
  if (currentState == ScannableState::DistantBeacon ||
      currentState == ScannableState::ScannerText) {
    UpdateBeacon();
  }
}

void SonarScannable::QueuePingTick(float delay) {
  // The state and distance are read when the delay ends, not when the ping is queued.
  ZoExtensions::delayedFunction(this, [this] { TickPing(); }, delay);
}

void SonarScannable::TickPing() {
  switch (currentState) {
    case ScannableState::DistantBeacon:
      // With neverShowText set, the object stays a distant beacon at any range.
      if (distToPlayer < DistBeforeText() && !neverShowText) SetState(ScannableState::ScannerText);
      break;
    case ScannableState::ScannerText:
      if (isRoomie && distToPlayer < DistUntilTarget()) {
        // The graphics swap once, but a roomie already scanned can still become targeted again on
        // a later approach.
        if (!hasBeenScanned) SwapGraphicsOnScan();
        SetState(ScannableState::Targeted);
      } else if (!isRoomie && distToPlayer < DistUntilScanned() && !hasBeenScanned) {
        SwapGraphicsOnScan();
      }
      // The state is tested again because the branch above may just have moved it to Targeted,
      // which must not be overwritten in the same ping.
      if (currentState == ScannableState::ScannerText && distToPlayer > DistBeforeText()) {
        SetState(ScannableState::DistantBeacon);
      }
      break;
    case ScannableState::Targeted:
      if (distToPlayer > DistUntilTarget()) SetState(ScannableState::ScannerText);
      break;
    // No ping leads out of this state.
    case ScannableState::Finished:
      break;
  }
}

void SonarScannable::SetState(ScannableState state) {
  currentState = state;
  const bool shown = state == ScannableState::ScannerText || state == ScannableState::DistantBeacon;
  // The gentle helper takes the wanted state. For the two shown states, UpdateBeacon may still
  // hide the marker on the next tick.
  if (beaconRoot) ZoExtensions::SetActiveGentle(*beaconRoot->GetSceneObject(), shown);
  if (nameText) nameText->SetEnabled(state == ScannableState::ScannerText);
}

void SonarScannable::SwapGraphicsOnScan() {
  hasBeenScanned = true;
  // The name stays empty until this point, so an unscanned object shows its distance without
  // saying what it is.
  if (nameText) nameText->SetText("[" + targetName + "]");
  const Color color = isRoomie ? roomieColor : poiColor;
  for (const Ref<Text>& text : {distText, nameText}) {
    if (text) text->SetColor(color);
  }
  if (poiPin && !isRoomie) poiPin->SetActive(true);
  if (roomiePin && isRoomie) roomiePin->SetActive(true);
  if (unscannedPin) unscannedPin->SetActive(false);
}

void SonarScannable::UpdateBeacon() {
  if (!beaconRoot) return;
  SceneObject& marker = *beaconRoot->GetSceneObject();
  // Tested on every update, so a point of interest shows or hides as its manager's answer changes.
  if (!AppearsInWorld()) {
    ZoExtensions::SetActiveGentle(marker, false);
    return;
  }
  ZoExtensions::SetActiveGentle(marker, true);
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (headset) {
    // Dropping the height difference leaves the marker turning about the vertical alone.
    const Vec3 away =
        (GetTransform()->GetPosition() - headset->GetTransform()->GetPosition()).WithY(0);
    // Directly above or below the headset there is no horizontal direction to look along, so the
    // last rotation is kept.
    if (away.LengthSquared() > 0.0f) beaconRoot->SetRotation(Quat::LookRotation(away));
  }
  // Growing with distance offsets the shrinking of perspective, so the marker keeps about the same
  // size in view. With a distMod of 0.01, 200 metres gives a scale of 2.
  beaconRoot->SetLocalScale(Vec3::Splat(distMod * distToPlayer));
  // Moved after the distance was measured, so the new position counts from the next tick.
  if (followT) GetTransform()->SetPosition(followT->GetPosition());
  if (distText) distText->SetText(FormatDistance(distToPlayer));
}

// Registers with the scanner and sets the unscanned look: white text, no name and just the
// unscanned pin. SwapGraphicsOnScan later reverses this.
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
  // Does nothing without a headset or scanner; Register can be called again as an operation once
  // they exist.
  if (headset && headset->SonarScanner()) headset->SonarScanner()->AddOnScanListener(*this);
}

void SonarScannable::Deregister() {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (headset && headset->SonarScanner()) headset->SonarScanner()->RemoveOnScanListener(*this);
}

}  // namespace vp
