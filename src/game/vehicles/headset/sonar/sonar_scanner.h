#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;
class HeadsetEye;
class PilotableHeadset;
class SonarFXManager;
class SonarScannable;
class VPAudioEvent;

/// The headset's sonar: pulses that find the scannables of the trench, and the scan that takes a
/// roommate who is approached slowly and lined up with the cockpit's bracket aboard as a co-pilot.
class SonarScanner final : public Component {
 public:
  Event<> OnPing;

  /// Each physics step while the headset's sonar is on.
  void SonarUpdate(bool inFlight);
  /// A pulse now: each scannable that it reaches is ticked as it arrives.
  void Ping();
  void AddOnScanListener(SonarScannable& scannable);
  void RemoveOnScanListener(SonarScannable& scannable);
  void ClearScanListeners() { scannables.clear(); }

  // The four tests of a roommate scan, each with what it measured.
  /// The headset is slower than `minSpeedToScanRoomie`.
  bool PassingSpeed(float& speed) const;
  /// The candidate is nearer than `minDistanceToScanRoomie`; false with 0 without one.
  bool PassingDistance(float& dist) const;
  /// The candidate lies behind the scanner's forward axis; false with 0 without one.
  bool PassingAngle(float& dot) const;
  /// The candidate is lined up with the bracket, the more strictly the farther it is.
  bool PassingCenter() const;

  bool HasRoomieScanTarget() const { return static_cast<bool>(roomieScannable); }
  /// Empty without a candidate.
  std::string RoomieScanTargetName() const;
  bool IsScanningRoomie() const;
  /// Fixed-step clock time at which the last roommate scan began.
  float TimeOfRoomieScan = 0.0f;
  const std::vector<Ref<SonarScannable>>& Scannables() const { return scannables; }
  bool PingThisFrame() const { return pingThisFrame; }
  float GetMinDistanceToScanRoomie() const { return minDistanceToScanRoomie; }
  Ref<PilotableHeadset> GetHeadset() const { return _headset; }
  Ref<HeadsetEye> GetEye() const { return _eye; }
  Ref<SonarFXManager> GetSonarFx() const { return _sonarFx; }
  void SetSonarFXHardDisabled(bool disabled) { sonarFXHardDisabled = disabled; }

 private:
  VP_DESCRIBED(SonarScanner);

  void WhenWoken() override;
  void WhenDestroyed() override;

  Ref<SonarScannable> FindRoomieCandidate() const;
  bool IsLinedUp() const;
  void InitiateScan(Ref<SonarScannable> roomie);
  Routine C_ScanRoomie(Ref<SonarScannable> roomie);
  void ScanLighting(EnvironmentProperties& indoorProps, EnvironmentProperties& outdoorProps);

  Ref<PilotableHeadset> _headset;
  Ref<HeadsetEye> _eye;
  Ref<Transform> _sonarEmitter;
  Ref<SonarFXManager> _sonarFx;
  float minDistanceToScanRoomie = 4.0f;  // metres
  float minSpeedToScanRoomie = 1.0f;     // metres a second
  Color scanEnvColor = Color::White();
  Color scanEnvShadowColor = Color::White();
  Ref<Transform> bracketCenter;
  Ref<VPAudioEvent> scanBeep;
  RoutineHandle roomieScanRoutine;
  float timeOfLastSonar = 0.0f;  // pause-friendly
  float scanEnvLerp = 0.0f;      // 0..1
  bool sonarFXHardDisabled = false;
  std::vector<Ref<SonarScannable>> scannables;
  Ref<SonarScannable> roomieScannable;
  bool pingThisFrame = false;
};

}  // namespace vp
