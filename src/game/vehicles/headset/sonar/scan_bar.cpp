/*
 * Lays out icons on a bar by the bearing of each scannable from the bar's centre. A fixed pool of
 * icons is created once; every update hands them out from the front, places them by angle, and
 * hides the rest. Targets too far to either side get no icon and light an arrow instead.
 */
#include "game/vehicles/headset/sonar/scan_bar.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {

VP_DESCRIBE(ScanBarIcon, Component) { VP_FIELDS(unscannedRoot); }

VP_DESCRIBE(ScanBar, Component) {
  VP_FIELDS(localMidPos, maxIcons, barIcon, arrowLeft, arrowRight, anyIconVisible);
}

namespace {

// Degrees either side of the bar's forward.
constexpr float kArrowAngle = 40.0f;
constexpr float kVisibleAngle = 35.0f;
// Turns an angle into a local x position: a target 20 degrees to the right sits at 0.2.
constexpr float kDegreesPerMetre = 100.0f;  // along the bar
constexpr float kIconDepthStep = 0.003f;    // each icon a little nearer than the one before

}  // namespace

void ScanBar::Populate() {
  // Reached from both the start and the first update, whichever comes first; the exchange lets
  // just one of them fill the pool.
  if (std::exchange(populated, true)) return;
  for (int i = 0; i < maxIcons; ++i) {
    iconPool.push_back(Instantiate(barIcon, localMidPos));
  }
  barIcon->GetSceneObject()->SetActive(false);
  if (arrowLeft) arrowLeft->SetActive(false);
  if (arrowRight) arrowRight->SetActive(false);
}

void ScanBar::UpdateIcons(const std::vector<Ref<SonarScannable>>& scannables) {
  if (!GetSceneObject()->IsActiveInHierarchy()) return;
  Populate();
  const Transform& mid = *localMidPos;
  const Vec3 up = mid.GetUp();
  int i = 0;
  bool wantsLeft = false;
  bool wantsRight = false;
  anyIconVisible = false;
  for (const Ref<SonarScannable>& scannable : scannables) {
    // Also keeps the index inside the pool. When the icons run out, scannables later in the list
    // are left out, for the arrows as well.
    if (i >= maxIcons) break;
    if (!scannable || !scannable->AppearsInScanBar() || !scannable->Target()) continue;
    // Flattening onto the bar's plane removes height, so a target far above or below is still
    // placed by its bearing alone.
    const Vec3 toTarget =
        ProjectOnPlane(scannable->Target()->GetPosition() - mid.GetPosition(), up);
    const float a = SignedAngle(mid.GetForward(), toTarget, up);
    if (a >= kArrowAngle) {
      wantsRight = true;
      continue;
    }
    if (a <= -kArrowAngle) {
      wantsLeft = true;
      continue;
    }
    // Between 35 and 40 degrees an icon is shown near the edge but does not count as visible: at
    // 37 it sits at 0.37 and the flag stays as it was.
    if (-kVisibleAngle < a && a < kVisibleAngle) anyIconVisible = true;
    ScanBarIcon& icon = *iconPool[i];
    ZoExtensions::SetActiveGentle(*icon.GetSceneObject(), true);
    // The depth step keeps neighbouring icons from sharing a plane. The tenth, at index 9, sits at
    // -0.027.
    icon.GetTransform()->SetLocalPosition({a / kDegreesPerMetre, 0.0f, -kIconDepthStep * i});
    ++i;
  }
  if (arrowLeft) ZoExtensions::SetActiveGentle(*arrowLeft, wantsLeft);
  if (arrowRight) ZoExtensions::SetActiveGentle(*arrowRight, wantsRight);
  for (; i < static_cast<int>(iconPool.size()); ++i) {
    ZoExtensions::SetActiveGentle(*iconPool[i]->GetSceneObject(), false);
  }
}

}  // namespace vp
