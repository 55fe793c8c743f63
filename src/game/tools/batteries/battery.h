#pragma once

#include <array>
#include <memory>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/transform.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class AlligatorClip;
class BatteryPort;
class BatteryTerminal;
class KnobBehavior;
class LineRenderer;
class Material;
class Renderer;
class RoroRat;
class VPDialogueData;

/// A battery: live in the world, loose in the mech, or seated in the grid, where it passes power to
/// the neighbour that its lead points at. It and its lead start as siblings under a parent of their
/// own, so that each wakes as an object by itself. Times are pause-friendly seconds.
class Battery final : public VPObjectBehavior {
 public:
  enum class Direction { up = 0, left = 1, right = 2, down = 3 };
  /// The batteries that power has passed on one path from the source.
  using Trail = std::shared_ptr<std::vector<Ref<Battery>>>;

  /// The row and the column of a battery that is not plugged in.
  static constexpr int kNowhere = -999;

  bool flipped = false;  ///< Upside down in its port.
  Direction linkDirection = Direction::left;
  bool poweredOn = false;
  bool sourceBattery = false;
  bool groundBattery = false;
  bool shockIfGrabbed = false;  ///< Live, until it has been vacuumed.
  std::string saveId = "notSetYet";
  Ref<KnobBehavior> lead;
  Ref<BatteryTerminal> hotTerminal, neutralTerminal;
  Ref<AlligatorClip> clipConnectedHot, clipConnectedNeutral;
  std::vector<Ref<Battery>> hotConnectedBats, neutralConnectedBats;
  Ref<BatteryPort> port;

  // The object: battery.cpp.

  void Initialize();
  /// Free, unpowered and back where it started.
  void Reset();
  /// Forgets its power, links and clips.
  void ClearConnections();
  /// Shows or hides it together with its lead.
  void SetPresent(bool present);
  void PlugIn(BatteryPort& p, bool instant);
  void UnPlug();
  void OnFullyPluggedIn(bool initialSetup);
  bool WasRecentlyPluggedIn(float thresh) const;
  /// With `flip`, the opposite of `d`.
  void SetDirection(Direction d, bool flip);
  /// `dir` is as the battery itself sees it.
  void UpdateConnectionDirection(Direction dir);
  void UpdateBattery();
  void DrawElectricity();

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnVacuumIn(ShopVacTool& tool) override;
  void OnRoomChanged() override;

  // In the grid: battery_power.cpp.

  int GetRow() const;
  int GetColumn() const;
  bool IsPlugged() const { return port || sourceBattery || groundBattery; }
  void PopulateConnections(bool initialSetup, bool tryUnpower);
  static void ConnectUpBats(Battery& main, Direction dir, Battery& sub);
  /// Power arrives, having passed `currentChainDepth` batteries of the grid.
  void Jolt(int currentChainDepth, Trail ptList, bool initialSetup);
  void CancelJolt();
  /// Loses its power unless something still feeds it.
  void TryUnpower();
  void UnPower(bool recursive);
  void ShortCircuitBattery();
  /// Writes the port's entry of the live layout.
  void UpdatePGS(const BatteryPort& p, bool unplug) const;

  // What the others say: battery_dialogue.cpp. A speaker who is absent says nothing.

  bool IsRezovudovSpaBattery() const { return saveId == "rezovudovSpa_soccerHallwayBattery"; }
  bool RecentlyPlayedZozivoFireBark() const;
  void PlayBatteryDiscoveredDialogueIfFirstTime();
  void PlayBatteryVacuumedDialogueIfFirstTime();
  void PlayBatteryGrabbedDialogueIfFirstTime();
  void PlayerBatteryRoomEnteredWithNewBatteryDialogue();
  void PlayBatteryRoomFireStartedDialogue();

 private:
  VP_DESCRIBED(Battery);

  static constexpr float kLongAgo = -999.0f;

  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerStayed(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  Ref<BatteryPort> FindPortToEnter(const Collider& other) const;
  void SaveClips() const;
  void SetLight(Color emissive);
  void ThrowSparks(Vec3 position);

  /// Right, left, below and above; each may be absent.
  std::array<Ref<Battery>, 4> GetNeighbours() const;
  void Unlink(Battery& neighbour);
  Ref<Battery> GetLeadTarget();
  bool IsFed() const;
  bool HasWrongPolarity(const Battery& next) const;
  Routine JoltRoutine(int depth, Trail ptList, bool initialSetup);
  void PassPowerOn(int depth, const Trail& ptList, Ref<AlligatorClip> otherClip, bool wasPowered);

  void EveryFrame() override;
  Routine DialogueWhenBatteryDiscovered();
  Routine DialogueWhenBatteryTakenToBatteryRoom();
  Routine DialogueWhenFireStarted();
  Routine C_ZozivoComments(std::vector<Ref<VPDialogueData>> lines);

  Ref<SceneObject> electricityFXRoot;  // crackles while it is live
  Curve lightningArcWeight;            // how far the arc strays, along its length
  Ref<Transform> electricArcStart, electricArcEnd;
  Ref<Renderer> light;
  Ref<LineRenderer> l;  // the arc
  Ref<VPDialogueData> daverudDialogueOnBatteryDiscovered, roroDialogueOnBatteryDiscovered,
      daverudDialogueOnBatteryVacuumed, daverudDialogueDataOnBatteryGrabbedFromVacuumRoom;
  std::vector<Ref<VPDialogueData>> _zozivoDialogueDataOnSeeNewBattery,
      _zozivoDialogueDataOnFireStarted;

  Ref<Material> lightMat;
  Ref<BatteryPort> lastPort;
  float lastUnplugTime = kLongAgo;
  float lastZozivoFireBarkTS = -9999.0f;
  bool _initialized = false;
  bool _alreadySeenBattery = false;
  bool _shouldPlayInstallationLine = false;
  RoutineHandle safeJoltRoutine;
};
VP_ENUM(Battery::Direction, up, left, right, down);

}  // namespace vp
