#pragma once

#include "engine/math/gradient.h"
#include "engine/scene/event.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_array_state.h"

namespace vp {

class EnvironmentProperties;
class JumperCable;
class KnifeSwitchObjBehavior;
class VPAudioEvent;
class VPRoom;

/// The mech's power grid. Its power is the number of batteries on the longest path from the source
/// to the ground; three run the mech, and each further one is a cell of its shield.
class BatteryManager final : public Component {
 public:
  using dialogueDelegate = Event<>;

  /// Empty without a player scene.
  static inline Ref<BatteryManager> instance;

  BatteryArrayState pgs;  ///< The live layout. It is saved whenever it powers the mech.
  bool on = false;        ///< The knife switch is up.
  /// Row and column, outside the ports.
  Vec2 sourceIndex, groundIndex;
  std::vector<Ref<BatteryPort>> portList;       ///< Row by row.
  std::vector<Ref<Battery>> interiorBatteries;  ///< A layout takes them from the front.
  Ref<JumperCable> jumper;
  Ref<KnifeSwitchObjBehavior> knifeSwitch;

  dialogueDelegate onShortCircuit;
  dialogueDelegate onConnectBattery;  ///< One was seated by hand with the grid on.
  dialogueDelegate onConnectLead;     ///< For the story to raise.
  dialogueDelegate onPoweredUp;       ///< The gauge starts up to three lights or more.
  dialogueDelegate needPower;         ///< It starts down to fewer.
  dialogueDelegate onTouchBattery;

  /// Builds the layout, switches the grid on, and answers how many batteries it seated.
  int InitializeFromPowerGridState(const BatteryArrayState& pg, bool needsReset);
  void BreakDownInHeap();
  void BreakDownForClimb();
  void SetUpForEscape();
  /// Just after a layout was built, when batteries ignore the ports that they enter and leave.
  bool SquashTriggersForReset() const;

  /// Empty for a free port and outside the grid.
  Ref<Battery> GetBatteryForPosition(int row, int column) const;
  int GetPortIndex(const BatteryPort& port) const;
  void Connect(Battery& b, bool initialSetup);
  void Unplug(Battery& b);
  void UpdateLightGridStatus(const Battery& b, bool pluggedIn);

  /// Sends power from the source anew, if the grid is on.
  void AttemptJoltChain(bool initialSetup);
  void CancelJolts();
  /// False when the battery is in the trail already.
  static bool AddToPowerTrail(Battery& b, std::vector<Ref<Battery>>& ptList);
  /// Also refills the shield. With `show`, the gauge follows.
  void UpdateTotalPower(int amount, bool increaseOnly, bool show);
  void GroundUnpowered() { UpdateTotalPower(0, false, true); }
  int GetDisplayedPower() const { return currentDisplayedPower; }

  void SwitchOn(bool initialSetup);
  void SwitchOff();
  void KnifeSwitchedOn() { SwitchOn(false); }
  /// Switches off, and throws the knife switch down.
  void KillPower();

 private:
  VP_DESCRIBED(BatteryManager);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  bool CanBuild(const BatteryArrayState& layout) const;
  void LoadLayout(BatteryArrayState layout);
  void ClearGrid();
  void RestoreClip(AlligatorClip& clip, Vec3 place) const;
  void ReturnStarterBatteries() const;
  Routine ShowPower(int amount);
  void FlickerLighting(Ref<EnvironmentProperties> from, Ref<EnvironmentProperties> to);
  Routine PlayVudavLineUponEnteringMainRoomAgain();

  int rows = 3;
  int columns = 3;
  BatteryArrayState escapePgs, heapPgs;
  Ref<Battery> powerSource, ground;
  Ref<VPRoom> batteryRoom;
  std::vector<Ref<Renderer>> displayLights;  // one for each port
  std::vector<Ref<Renderer>> powerLights;    // the gauge
  Ref<Renderer> powerLight;
  Gradient colorGradient;  // along the gauge
  Ref<EnvironmentProperties> LightProps, DarkProps, TargetProps;
  std::vector<Ref<Transform>> safetyPositions;  // where the first three batteries return to
  Ref<VPAudioEvent> indicatorBeep, powerDown, powerUp, shortCircuitSFX, connectBattery,
      disconnectBattery;
  Ref<VPDialogueData> _daverudLineUponUpgrade;

  std::vector<Ref<Battery>> batteriesOnGrid;
  Battery::Trail powerTrail = std::make_shared<std::vector<Ref<Battery>>>();
  std::vector<Ref<Material>> powerLightMatInsts, displayLightMatInsts;
  Ref<Material> powerLightMatInst;
  int highestEverPower = 0;
  float lastInitializeTime = -999.0f;  // pause-friendly
  bool safetyPositionResetNeeded = false;
  /// A rebuilt layout leaves the batteries that it puts in no port where they stood, as in a port
  /// that it gave to another: once the ports have taken what stands in them, those go to rest.
  bool isRestingLooseBatteries = false;
  RoutineHandle showPowerRoutine;
  int currentDisplayedPower = 0;
};

}  // namespace vp
