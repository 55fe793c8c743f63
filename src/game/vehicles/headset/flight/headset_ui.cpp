/*
 * Drives the cockpit readouts from the headset, the sonar scanner and the laser. EveryFrame sets
 * the speed gauge, the scan readout, the scan bar and the laser hint, while UpdateLazerBars stands
 * apart and needs its own call each frame to animate. Readout text and colours are cached and
 * written only on a change, and the scan progress and laser bars ease toward their targets. The
 * hint is a small state machine: EnableLazerHint arms it, the laser's fire event counts shots, and
 * the fourth shot disarms it.
 */
#include "game/vehicles/headset/flight/headset_ui.h"

#include <cstring>

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/display/display_widgets.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/sonar/scan_bar.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

namespace {

constexpr float kScanSeconds = 5.1f;
constexpr float kProgressRate = 10.0f;
constexpr float kBarRefillDelay = 0.2f;  // seconds after a shot
constexpr float kBarRefillRate = 2.5f;   // of the bar a second
constexpr float kBarRate = 10.0f;
const Color kPassing = Color::Green();

void Show(const Ref<SceneObject>& object, bool show) {
  if (object) ZoExtensions::SetActiveGentle(*object, show);
}

}  // namespace

VP_DESCRIBE(HeadsetUI, Component) {
  VP_FIELDS(_headset, _sonarScanner, lazer, leftLazerBar, rightLazerBar, scanUIRoot, speedText,
            angleText, distText, nameText, scanProgress, scanBar, speedRadial, lasersActivatedText,
            TutorialGraphics_RightSide, TutorialGraphics_LeftSide, TutorialGraphics_ThrotleGrab,
            TutorialGraphics_ThrotlePush);
  VP_OPERATIONS(EnableTutorialGraphic, DisableTutorialGraphic, EnableThrotleTutorial,
                DisableThrotleTutorial, EnableLazerHint, DisableLazerHint);
}

void HeadsetUI::WhenWoken() {
  VPSceneManager::OnAnySceneReset.Add(*this, &HeadsetUI::OnAnySceneReset);
  // Its own headset's laser, which exists when the display wakes.
  subscribedLazer = _headset ? _headset->GetLazer() : nullptr;
  // The laser is remembered so that WhenDestroyed unsubscribes from the same object, whatever
  // GetLazer returns by then.
  if (subscribedLazer) subscribedLazer->OnLaserFire.Add(*this, &HeadsetUI::IncrementLazersFired);
}

void HeadsetUI::WhenDestroyed() {
  VPSceneManager::OnAnySceneReset.RemoveAll(*this);
  if (subscribedLazer) subscribedLazer->OnLaserFire.RemoveAll(*this);
}

// Clears for the moment only: the next EveryFrame shows the readout again if there is still a
// target, and the bar if the sonar is on.
void HeadsetUI::OnAnySceneReset(VPSceneRoot&) {
  if (speedRadial) speedRadial->SetFillAmount(0.0f, true);
  Show(scanUIRoot, false);
  if (scanBar) Show(scanBar->GetSceneObject(), false);
}

void HeadsetUI::EnableTutorialGraphic(int handSide) {
  Show(lasersActivatedText, true);
  Show(handSide == 0 ? TutorialGraphics_LeftSide : TutorialGraphics_RightSide, true);
}

void HeadsetUI::DisableTutorialGraphic(int handSide) {
  Show(lasersActivatedText, false);
  Show(handSide == 0 ? TutorialGraphics_LeftSide : TutorialGraphics_RightSide, false);
}

void HeadsetUI::EnableThrotleTutorial(bool isGrab) {
  Show(TutorialGraphics_ThrotleGrab, isGrab);
  Show(TutorialGraphics_ThrotlePush, !isGrab);
}

void HeadsetUI::DisableThrotleTutorial() {
  Show(TutorialGraphics_ThrotleGrab, false);
  Show(TutorialGraphics_ThrotlePush, false);
}

// Only arms the hint; UpdateLazerHint shows the graphics once a hand holds the yoke. The count
// restarts because IncrementLazersFired also counts shots fired while no hint is on.
void HeadsetUI::EnableLazerHint() {
  lazersFiredAfterHint = 0;
  lazerHintEnabled = true;
}

void HeadsetUI::DisableLazerHint() {
  lazerHintEnabled = false;
  DisableTutorialGraphic(0);
  DisableTutorialGraphic(1);
}

void HeadsetUI::IncrementLazersFired() {
  ++lazersFiredAfterHint;
  if (lazerHintEnabled && lazersFiredAfterHint >= kShotsThatEndTheHint) DisableLazerHint();
}

void HeadsetUI::EveryFrame() {
  const float dt = Time::Delta();
  const float max = _headset->MaxForwardSpeed();
  // A region that stops the headset makes the top speed 0: the gauge is then empty.
  if (speedRadial) speedRadial->SetFillAmount(max == 0.0f ? 0.0f : _headset->CurrentSpeed() / max);
  UpdateScanReadout(dt);
  if (scanBar) {
    Show(scanBar->GetSceneObject(), _headset->IsSonarOn());
    if (_headset->IsSonarOn() && _sonarScanner) scanBar->UpdateIcons(_sonarScanner->Scannables());
  }
  UpdateLazerHint();
}

void HeadsetUI::SetLine(Text& text, Line& line, const char* label, float value, bool passing) {
  // The buffer starts zeroed and its last byte is held back, so the text ends in a zero even when
  // cut at 31 bytes. The zeroed tail also lets the whole arrays be compared. Values compare as
  // shown, to one decimal: 12.31 and 12.34 both give 12.3, so the second is not written.
  std::array<char, 32> formatted{};
  fmt::format_to_n(formatted.data(), formatted.size() - 1, "{}:\n{:.1f}", label, value);
  if (!line.inited || formatted != line.shown) {
    line.shown = formatted;
    text.SetText(formatted.data());
  }
  if (!line.inited || passing != line.passing) {
    line.passing = passing;
    text.SetColor(passing ? kPassing : Color::White());
  }
  line.inited = true;
}

void HeadsetUI::UpdateScanReadout(float dt) {
  if (!_sonarScanner || !_sonarScanner->HasRoomieScanTarget()) {
    Show(scanUIRoot, false);
    return;
  }
  Show(scanUIRoot, true);
  float dot = 0.0f;
  const bool speedPasses = _sonarScanner->PassingSpeed(speedAmt);
  const bool anglePasses = _sonarScanner->PassingAngle(dot);
  // Shifts the dot so that -1, not 1, reads as 0, in line with the headset's backward-pointing
  // forward axis: -0.9 shows as -0.1.
  angleAmt = -1.0f - dot;
  const bool distPasses = _sonarScanner->PassingDistance(distAmt);
  SetLine(*speedText, speedLine, "Speed", speedAmt, speedPasses);
  SetLine(*angleText, angleLine, "Angle", angleAmt, anglePasses);
  SetLine(*distText, distLine, "Dist", distAmt, distPasses);
  const std::string name = _sonarScanner->RoomieScanTargetName();
  if (name != shownName) {
    shownName = name;
    nameText->SetText("Target:\n" + name);
  }
  const bool centred = _sonarScanner->PassingCenter();
  if (centred != nameCentred) {
    nameCentred = centred;
    nameText->SetColor(centred ? kPassing : Color::White());
  }
  const float progress =
      Math::Clamp01((Time::Now() - _sonarScanner->TimeOfRoomieScan) / kScanSeconds);
  // Closes a share of the gap each frame: with a dt of 0.01 s, a tenth of the way to the target.
  scanProgress->SetFillAmount(Math::Lerp(scanProgress->fillValue, progress, kProgressRate * dt));
}

void HeadsetUI::UpdateLazerHint() {
  if (!lazerHintEnabled) return;
  const Ref<YoleObjBehavior> yole = _headset->Yole();
  const Ref<VPObject> yoke = yole ? yole->GetBaseObjSafe() : nullptr;
  // Without a held yoke both sides are hidden but the hint stays armed, so it comes back at the
  // next grab.
  if (!yoke || !yoke->isGrabbed) {
    DisableTutorialGraphic(0);
    DisableTutorialGraphic(1);
    return;
  }
  for (int side = 0; side < 2; ++side) {
    const VPInput::Hand hand = side == 0 ? VPInput::Hand::left : VPInput::Hand::right;
    bool held = false;
    for (const Ref<IGrabber>& grabber : yoke->grabbers) {
      if (grabber && grabber->GetHandSide() == hand) held = true;
    }
    if (held) {
      EnableTutorialGraphic(side);
    } else {
      DisableTutorialGraphic(side);
    }
  }
}

void HeadsetUI::UpdateLazerBars() {
  const float dt = Time::Delta();
  for (const auto& [bar, lastShot] : {std::pair{leftLazerBar, lazer->TimeOfLastLeftLazer},
                                      std::pair{rightLazerBar, lazer->TimeOfLastRightLazer}}) {
    const float elapsed = Time::Now() - lastShot;
    // Empty for the first 0.2 s after a shot, then a linear refill: at 0.4 s the target is (0.4 -
    // 0.2) * 2.5 = 0.5, and from 0.6 s on the min holds it at 1.
    float target = elapsed < kBarRefillDelay
                       ? 0.0f
                       : std::min((elapsed - kBarRefillDelay) * kBarRefillRate, 1.0f);
    // Comes after the refill, so the bars drain while the headset is off, however long ago the
    // last shot was.
    if (!_headset->IsHeadsetOn()) target = 0.0f;
    bar->SetFillAmount(Math::Lerp(bar->fillValue, target, kBarRate * dt));
  }
}

}  // namespace vp
