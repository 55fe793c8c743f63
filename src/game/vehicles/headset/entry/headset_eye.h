#pragma once

#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/scene/component.h"

namespace vp {

class RazozeScanLines;
class VPAudioEvent;

/// The big eye of the headset's cabin: lids, a pupil that looks about the hangar and blinks, and
/// a scan beam that the entry ritual, the sonar and the endgame sweep over what they scan.
class HeadsetEye final : public Component {
 public:
  enum class HeadsetEyeState { Closed = 0, Scanning = 1, EntranceRitual = 2 };

  static constexpr float kBeamLength = 10.0f;      // metres, times `scanLengthMult`
  static constexpr float kScanTimeout = 30030.0f;  // seconds of scanning before it closes

  /// Held still for the ritual.
  void SetupForEntranceRitual();
  /// Looks about and blinks.
  void StartScanning();
  /// Closed, and the beam's effect reset.
  void Reset();
  void FixateCenter();
  // Routines for the caller to run, with the eye as owner.
  Routine Blink(float timeout);
  Routine Dilate(float timeout);
  Routine Scan(Ref<Transform> target, bool isInteriorScan, bool isScanningPlayer,
               float speedModifier);
  /// Stops that scan where it is, with its beam and its sound.
  void SafeStopScan(RoutineHandle& scanRoutine);

  HeadsetEyeState GetEyeState() const { return eyeState; }
  float GetEyeCloseAmt() const { return eyeCloseAmt; }
  float GetDilationAmt() const { return dilationAmt; }
  Ref<Transform> GetScanner() const { return scanner; }
  Ref<RazozeScanLines> GetScanLines() const { return scanLines; }

 private:
  VP_DESCRIBED(HeadsetEye);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void AfterFrame() override;
  void LookAbout();
  void StopBlinks();
  Routine C_MainBlink();
  /// Points the scanner at the target, then turns it by `degrees` about the eye's right axis.
  void AimScanner(Transform& target, float degrees);
  /// One step toward the relaxed open amount; true once there.
  bool OpenTowardRelaxed();

  Ref<Transform> eyePupil;
  Ref<Transform> eyeLidUpper;
  Ref<Transform> eyeLidLower;
  Ref<Transform> initialEyePupil;
  Ref<Transform> scanner;
  Ref<RazozeScanLines> scanLines;
  float halfScanAngle = 30.0f;  // degrees
  Ref<VPAudioEvent> scanLoop;
  Ref<VPAudioEvent> scanEnd;
  Ref<VPAudioEvent> hitPlayerSFX;
  float scanLengthMult = 1.0f;
  HeadsetEyeState eyeState = HeadsetEyeState::Closed;
  float eyeCloseAmt = 1.0f;  // 0 open, 1 closed
  float dilationAmt = 0.0f;
  float relaxedOpenAmt = 0.5f;
  Quat targetEyeRot = Quat::Identity();
  float timeOfNextScanPos = 0.0f;  // fixed-step clock
  float timeOfScanStart = 0.0f;
  RoutineHandle mainBlinkRoutine;
  RoutineHandle singleBlinkRoutine;
  /// Its own, so that an idle eye does not disturb what the rest of the game draws.
  RandomStream lookStream;
};
VP_ENUM(HeadsetEye::HeadsetEyeState, Closed, Scanning, EntranceRitual);

}  // namespace vp
