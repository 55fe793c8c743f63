#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

class PoiSegment;
class Text;
class TrenchPoiManager;
class VPNpc;

/// Something in the trench that the headset's sonar finds: a roommate to scan aboard or a point of
/// interest. Its marker goes from a distant beacon to a labelled marker to a pin once scanned.
class SonarScannable final : public Component {
 public:
  enum class ScannableState { DistantBeacon = 0, ScannerText = 1, Targeted = 2, Finished = 3 };

  Event<> OnScan;

  void Register();
  void Deregister();
  /// Each update from the scanner.
  void Tick();
  /// `TickPing` once the pulse arrives, `delay` seconds from now.
  void QueuePingTick(float delay);
  void TickPing();
  void SetState(ScannableState state);
  /// Reveals its label and its pin.
  void SwapGraphicsOnScan();
  void UpdateBeacon();

  /// The sonar effect's reach, within which the marker shows a label.
  static float DistBeforeText();
  static float DistUntilScanned() { return DistBeforeText() * 0.5f; }
  /// Twice the distance at which the headset's scanner takes a roommate.
  static float DistUntilTarget();
  bool AppearsInWorld() const;
  bool AppearsInScanBar() const;
  Ref<VPNpc> GetNpc() const { return npc; }
  /// Distance texts: "1.0k" from a thousand metres on, "999m" below.
  static std::string FormatDistance(float dist);

  ScannableState State() const { return currentState; }
  Ref<Transform> Target() const { return GetTransform(); }
  bool IsRoomie() const { return isRoomie; }
  PilotableHeadset::HeadsetPassengers GetPassengerName() const { return passengerName; }
  const std::string& GetTargetName() const { return targetName; }
  float DistanceToPlayer() const { return distToPlayer; }
  bool HasBeenScanned() const;

 private:
  VP_DESCRIBED(SonarScannable);

  void WhenStarted() override;

  bool isRoomie = true;
  PilotableHeadset::HeadsetPassengers passengerName = PilotableHeadset::HeadsetPassengers::Zozivo;
  Ref<VPNpc> npc;
  bool isPoi = false;
  Ref<TrenchPoiManager> poiManager;
  Ref<PoiSegment> poiSegment;
  Ref<Transform> beaconRoot;
  float distMod = 1.0f;  // marker scale a metre of distance
  Ref<SceneObject> unscannedPin;
  Ref<SceneObject> roomiePin;
  Ref<SceneObject> poiPin;
  std::string targetName = "POI";
  Ref<Text> distText;
  Ref<Text> nameText;
  Color roomieColor = {0.0f, 1.0f, 0.8f, 1.0f};
  Color poiColor = {0.7f, 0.7f, 0.7f, 1.0f};
  ScannableState currentState = ScannableState::DistantBeacon;
  Ref<Transform> followT;  // optional
  bool neverShowText = false;
  bool hasBeenScanned = false;
  // Far until the first update measures it, so that no roommate is lined up for a scan on the
  // strength of a distance never taken.
  float distToPlayer = Math::kInfinity;
};
VP_ENUM(SonarScannable::ScannableState, DistantBeacon, ScannerText, Targeted, Finished);

}  // namespace vp
