#include "game/vehicles/headset/sonar/sonar_scanner.h"

#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {

namespace {

constexpr float kBehindDot = -0.9f;
constexpr float kCentreDot = 0.95f;

}  // namespace

VP_DESCRIBE(SonarScanner, Component) {
  VP_FIELDS(_headset, _sonarEmitter, _sonarFx, minDistanceToScanRoomie, minSpeedToScanRoomie,
            scanEnvColor, scanEnvShadowColor, bracketCenter, scanBeep, OnPing);
}

void SonarScanner::WhenDestroyed() {
  if (_sonarFx) _sonarFx->ResetGlobalVars();
}

void SonarScanner::SonarUpdate(bool inFlight) {
  // TODO(vehicles/headset): pulse every 5 s in flight, pick the roommate candidate, start its
  // scan, and tick every scannable.
  (void)inFlight;
}

void SonarScanner::AddOnScanListener(SonarScannable& scannable) {
  if (std::ranges::count(scannables, Ref<SonarScannable>(scannable)) == 0) {
    scannables.push_back(scannable);
  }
}

void SonarScanner::RemoveOnScanListener(SonarScannable& scannable) {
  std::erase(scannables, Ref<SonarScannable>(scannable));
}

bool SonarScanner::PassingSpeed(float& speed) const {
  speed = _headset->CurrentSpeed();
  return speed < minSpeedToScanRoomie;
}

bool SonarScanner::PassingDistance(float& dist) const {
  dist = roomieScannable ? roomieScannable->DistanceToPlayer() : 0.0f;
  return roomieScannable && dist < minDistanceToScanRoomie;
}

bool SonarScanner::PassingAngle(float& dot) const {
  dot = 0.0f;
  if (!roomieScannable) return false;
  const Vec3 toCandidate =
      (roomieScannable->Target()->GetPosition() - GetTransform()->GetPosition()).Normalized();
  dot = Dot(GetTransform()->GetForward(), toCandidate);
  return dot < kBehindDot;
}

bool SonarScanner::PassingCenter() const {
  if (!roomieScannable) return false;
  const Vec3 bracket = bracketCenter->GetPosition();
  const Vec3 fromHead = (bracket - VPCameraAccess::Get().GetPosition()).Normalized();
  const Vec3 toCandidate = (roomieScannable->Target()->GetPosition() - bracket).Normalized();
  const float strictness =
      Math::Clamp01(roomieScannable->DistanceToPlayer() / minDistanceToScanRoomie) * kCentreDot;
  return Dot(fromHead, toCandidate) > strictness;
}

std::string SonarScanner::RoomieScanTargetName() const {
  return roomieScannable ? roomieScannable->GetTargetName() : std::string();
}

bool SonarScanner::IsScanningRoomie() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(roomieScanRoutine);
}

}  // namespace vp
