/*
 * Drives the headset's sonar from one update: it sends timed pulses, picks a roommate as
 * candidate, tests four conditions and, when all pass, hands over to a coroutine that brings the
 * roommate aboard. While that coroutine runs, the update sends no pulse and keeps its candidate,
 * but goes on ticking the scannables. The list of scannables feeds all of this: pulses schedule
 * ticks on its members, and the candidate's distance is the one it reports itself. The coroutine
 * and the lighting callback share `scanEnvLerp`, and the coroutine's handle is what marks a scan
 * as under way.
 */
#include "game/vehicles/headset/sonar/sonar_scanner.h"

#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/render/staging/scannable_fx.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/headset/entry/headset_eye.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {

namespace {

// Dot of two unit vectors: below -0.9 the candidate is within about 26 degrees of straight behind.
constexpr float kBehindDot = -0.9f;
// Strictest alignment asked for, about 18 degrees off the line; `PassingCenter` scales it down
// with distance.
constexpr float kCentreDot = 0.95f;
constexpr float kPingInterval = 5.0f;     // pause-friendly seconds between pulses in flight
constexpr float kQuietAfterScan = 20.0f;  // added to the pulse clock after a roommate scan
// With the default scan distance of 4 metres, a roommate becomes the candidate below 8.
constexpr float kCandidateReach = 2.0f;   // times the scan distance
constexpr float kEyeScanSpeed = 1.5f;
constexpr float kHighlightTime = 5.1f;
constexpr float kLightingRise = 3.0f;   // per second
constexpr float kLightingFall = 0.3f;   // seconds
constexpr float kExposureBoost = 0.5f;  // at full scan lighting
constexpr int kLightingOrder = 2;
constexpr std::string_view kLightingName = "SonarScanner";

Ref<ScannableFX> HighlightOf(Ref<VPNpc> npc) {
  return npc ? npc->GetSceneObject()->FindInChildren<ScannableFX>(Search::IncludeInactive)
             : nullptr;
}

}  // namespace

VP_DESCRIBE(SonarScanner, Component) {
  VP_FIELDS(_headset, _eye, _sonarEmitter, _sonarFx, minDistanceToScanRoomie, minSpeedToScanRoomie,
            scanEnvColor, scanEnvShadowColor, bracketCenter, scanBeep, OnPing);
}

void SonarScanner::WhenWoken() {
  // A manager that is already set is kept. Without globals the field stays null, which `Ping` and
  // `WhenDestroyed` allow for.
  if (_sonarFx || !VPGlobals::I) return;
  // Beside the globals, in the global base scene.
  const Ref<Transform> parent = VPGlobals::I->GetTransform()->GetParent();
  _sonarFx = parent
                 ? parent->GetSceneObject()->FindInChildren<SonarFXManager>(Search::IncludeInactive)
                 : FindInScenes<SonarFXManager>();
}

void SonarScanner::WhenDestroyed() {
  if (_sonarFx) _sonarFx->ResetGlobalVars();
}

void SonarScanner::SonarUpdate(bool inFlight) {
  // Cleared before anything can ping, so the flag lasts from a pulse until the next update.
  pingThisFrame = false;
  if (!IsScanningRoomie()) {
    if (inFlight && VPTimeInfo::Now() - timeOfLastSonar > kPingInterval && !sonarFXHardDisabled) {
      Ping();
    }
    // Chosen anew on each update outside a scan, so a candidate that moves out of reach is dropped
    // at once. During a scan the last choice stands, and with it the name that
    // `RoomieScanTargetName` gives.
    roomieScannable = FindRoomieCandidate();
    if (roomieScannable && IsLinedUp()) InitiateScan(roomieScannable);
  }
  // A scannable may deregister itself as it is ticked.
  for (const Ref<SonarScannable>& scannable : std::vector(scannables)) {
    if (scannable) scannable->Tick();
  }
}

// Walks the list from its end, so the roommate registered last wins, not the nearest: with one at
// 3 metres registered before one at 7, the one at 7 is taken.
Ref<SonarScannable> SonarScanner::FindRoomieCandidate() const {
  for (auto it = scannables.rbegin(); it != scannables.rend(); ++it) {
    const Ref<SonarScannable>& scannable = *it;
    if (scannable && scannable->IsRoomie() &&
        scannable->DistanceToPlayer() < kCandidateReach * minDistanceToScanRoomie) {
      return scannable;
    }
  }
  return nullptr;
}

// The tests stop at the first failure, and the measured values are dropped here; they are outputs
// for other callers.
bool SonarScanner::IsLinedUp() const {
  float measured = 0.0f;
  return PassingAngle(measured) && PassingDistance(measured) && PassingSpeed(measured) &&
         PassingCenter();
}

void SonarScanner::Ping() {
  pingThisFrame = true;
  if (_sonarFx) _sonarFx->BeginPulse(_sonarEmitter);
  if (scanBeep) scanBeep->PlayOnSelf();
  for (auto it = scannables.rbegin(); it != scannables.rend(); ++it) {
    float delay = 0.0f;
    // Scannables for which the effect gives no delay are left out of this pulse. Without an effect
    // manager none is queued, yet the clock restarts and `OnPing` is still raised.
    if (*it && _sonarFx && _sonarFx->GetDelayForPosition((*it)->Target()->GetPosition(), delay)) {
      (*it)->QueuePingTick(delay);
    }
  }
  timeOfLastSonar = VPTimeInfo::Now();
  OnPing.Raise();
}

void SonarScanner::InitiateScan(Ref<SonarScannable> roomie) {
  // The handle stays set until the coroutine's last step clears it, so a second scan can't start
  // over a running one.
  if (roomieScanRoutine) return;
  TimeOfRoomieScan = Time::Now();
  roomieScanRoutine = GlobalCoroutineContainer::AddThread(C_ScanRoomie(roomie), this);
}

// Takes the reference by value because the coroutine outlives the call that starts it. The steps
// after the highlight depend on their order: the roommate is finished and taken off the list
// before listeners hear of it.
Routine SonarScanner::C_ScanRoomie(Ref<SonarScannable> roomie) {
  const PilotableHeadset::HeadsetPassengers passenger = roomie->GetPassengerName();
  const Ref<VPNpc> body = roomie->GetNpc();
  const Ref<ScannableFX> worldSide = HighlightOf(body);
  const Ref<ScannableFX> copilotSide = HighlightOf(_headset->GetCopilot(passenger));
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // Registered under this component and name; the removal at the end must use the same pair. The
    // callback reads `scanEnvLerp` whenever it runs, so moving that one number fades the lighting.
    rooms->AddPostProcessToStack(
        *this, std::string(kLightingName),
        [this](EnvironmentProperties& indoor, EnvironmentProperties& outdoor) {
          ScanLighting(indoor, outdoor);
        },
        kLightingOrder);
  }
  // Without an eye or a body the handle is empty, and the loop below is passed over at once.
  const RoutineHandle eyeScan =
      _eye && body ? GlobalCoroutineContainer::AddThread(
                         _eye->Scan(body->GetTransform(), false, false, kEyeScanSpeed), _eye)
                   : RoutineHandle();
  if (worldSide) worldSide->ScanOut(kHighlightTime);
  _headset->AddCoPilot(passenger, false);
  if (copilotSide) copilotSide->ScanIn(kHighlightTime);
  while (ZoExtensions::IsNonNullAndRunningOrPaused(eyeScan)) {
    // Full after a third of a second, then held at 1 until the eye is done.
    scanEnvLerp = Math::Min(scanEnvLerp + kLightingRise * Time::Delta(), 1.0f);
    co_yield Wait::NextFrame();
  }
  // The fall starts from the level reached, since a short eye scan may end early: 0.2 seconds
  // brings it only to 0.6.
  const float from = scanEnvLerp;
  ZoExtensions::zoTween(
      this, [this, from](float t) { scanEnvLerp = Math::Lerp(from, 0.0f, t); }, kLightingFall);
  // Sets the pulse clock ahead of the present. The difference starts at -20 and must exceed 5, so
  // the next timed pulse comes a little over 25 seconds from here.
  timeOfLastSonar = VPTimeInfo::Now() + kQuietAfterScan;
  if (worldSide && worldSide->GetScanRoutine()) co_yield worldSide->GetScanRoutine();

  roomie->SetState(SonarScannable::ScannableState::Finished);
  // Off the list, it can't be picked as the candidate again by the next update.
  RemoveOnScanListener(*roomie);
  _headset->AddCoPilot(passenger, true);
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kLightingName);
  }
  roomie->OnScan.Raise();
  // Hidden only after `OnScan`, so that its listeners run while the body has not yet been switched
  // off here.
  if (body) body->GetSceneObject()->SetActive(false);
  roomieScanRoutine = nullptr;
}

void SonarScanner::ScanLighting(EnvironmentProperties& indoorProps,
                                EnvironmentProperties& /*outdoorProps*/) {
  // The factor runs from 1 to 1.5; at half scan lighting it is 1.25. At zero the exposure and both
  // colours stay as they came in.
  indoorProps.AdjustExposure(1.0f + scanEnvLerp * kExposureBoost);
  indoorProps.sceneLightColor = Lerp(indoorProps.sceneLightColor, scanEnvColor, scanEnvLerp);
  indoorProps.sceneShadowColor =
      Lerp(indoorProps.sceneShadowColor, scanEnvShadowColor, scanEnvLerp);
}

void SonarScanner::AddOnScanListener(SonarScannable& scannable) {
  // A scannable listed twice would be ticked twice an update and queued twice a pulse.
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
  // The 0 reported without a candidate would count as near enough, so the result tests the
  // candidate as well.
  dist = roomieScannable ? roomieScannable->DistanceToPlayer() : 0.0f;
  return roomieScannable && dist < minDistanceToScanRoomie;
}

// The scanner's forward axis has to point away from the roommate, which is why the dot must be
// strongly negative.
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
  VPCameraAccess& camera = VPCameraAccess::Get();
  // A desk has no head to move about the cockpit and line the bracket up, and its eye sits above
  // the bracket, out of the view: there the bracket lies on the middle of the view, and a roommate
  // is lined up with it when the view looks at it.
  const bool atDesk = VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr;
  const Vec3 fromHead =
      atDesk ? camera.GetForward() : (bracket - camera.GetPosition()).Normalized();
  // Measured from the bracket, not the head, so the test asks for head, bracket and roommate to
  // lie on one line.
  const Vec3 toCandidate = (roomieScannable->Target()->GetPosition() - bracket).Normalized();
  // At 4 metres with default settings the dot must exceed 0.95, at 2 metres 0.475, and close to
  // zero distance anything in the forward half passes. The clamp matters beyond scan range: at 8
  // metres the product would be 1.9, which no dot of unit vectors can reach.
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
