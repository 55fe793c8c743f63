/*
 * Turns a layout of batteries and clips into a live power grid and keeps lamps, gauge, shield and
 * save in step with it. Waking prepares the lamps and reads the saved layout; starting seats the
 * batteries, restores the clips and switches the grid on, and the story's breakdowns later repeat
 * that build after clearing the grid. While the grid is on, AttemptJoltChain sends a jolt from the
 * source with a trail that the batteries share, and UpdateTotalPower passes a power figure on to
 * the mech, the save and the gauge. The gauge follows in its own routine, so the displayed power
 * can lag behind the live one.
 */
#include "game/tools/batteries/battery_manager.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/controls/knob_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery_lights.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/batteries/jumper_cable.h"

namespace vp {

VP_DESCRIBE(BatteryManager, Component) {
  VP_FIELDS(escapePgs, heapPgs, rows, columns, sourceIndex, groundIndex, portList, displayLights,
            powerLights, powerLight, interiorBatteries, powerSource, batteryRoom, ground,
            colorGradient, knifeSwitch, jumper, LightProps, DarkProps, TargetProps, safetyPositions,
            _daverudLineUponUpgrade);
  VP_FIELDS(indicatorBeep, powerDown, powerUp, shortCircuitSFX, connectBattery, disconnectBattery);
  VP_OPERATIONS(BreakDownInHeap, BreakDownForClimb, SetUpForEscape, KnifeSwitchedOn, SwitchOff,
                KillPower);
  VP_READOUT("power", self.pgs.power);
}

namespace {

using PortConfig = BatteryArrayState::PortConfig;
using Runner = GlobalCoroutineContainer;

constexpr int kRunningPower = 3;
constexpr int kStarterBatteries = 3;
constexpr int kMaxBatteries = 12;
constexpr int kDirections = 4;
/// The last port before the ground, in the default layout.
constexpr int kClimbPort = 6;
/// The gauge is silent while the game starts.
constexpr int kQuietFrames = 180;

// Seconds.
constexpr float kSquashTime = 0.2f;
/// After a rebuild, how long the ports have to take again a battery that stands in one.
constexpr float kSettleTime = 0.5f;
constexpr float kGaugeStep = 0.2f;
constexpr float kFlickerTime = 0.35f;
constexpr float kOutageBarkCoolDown = 8.0f;

BatterySaveData& Save() { return *VPGameData::BATTERYSAVEDATA; }
Ref<VPRoom> PlayerRoom() { return VPRoomManager::GetInstance()->currentInsideRoom; }

// RestoreClip casts row and column to int, which is undefined for NaN or a float outside int's
// range; the limit stays a little below 2147483647.
bool FitsInts(Vec3 place) {
  constexpr float kLimit = 2e9f;
  return place.IsFinite() && Math::Abs(place.x) < kLimit && Math::Abs(place.y) < kLimit &&
         Math::Abs(place.z) < kLimit;
}

void PlayAt(VPAudioEvent& sound, const Battery& battery) {
  sound.PlayEvent(battery.GetTransform()->GetPosition(), VPSpaces::MechInterior);
}

}  // namespace

void BatteryManager::WhenWoken() {
  powerLightMatInst = BatteryLights::Prepare(powerLight, BatteryLights::kOff);
  BatteryLights::Set(powerLightMatInst, BatteryLights::kRed);
  for (Ref<Renderer> light : displayLights) {
    displayLightMatInsts.push_back(BatteryLights::Prepare(light, Color(0.1f, 0.1f, 0.1f, 0.1f)));
  }
  for (Ref<Renderer> light : powerLights) {
    powerLightMatInsts.push_back(BatteryLights::Prepare(light, BatteryLights::kOff));
  }
  instance = this;
  powerTrail->reserve(kMaxBatteries);
  // The inverse of GetPortIndex: with three columns, port 5 gets row 1 and column 2.
  for (int i = 0; i < rows * columns; ++i) {
    portList.at(i)->row = i / columns;
    portList.at(i)->column = i % columns;
  }
  knifeSwitch->SwitchUp.Add(*this, &BatteryManager::KnifeSwitchedOn);
  knifeSwitch->SwitchDown.Add(*this, &BatteryManager::SwitchOff);

  pgs = Save().GetPowerGridData();
  if (!CanBuild(pgs)) {
    Log::Error("The saved battery layout is damaged; using the default layout.");
    // The member defaults give power 3, both clips loose and three batteries linked left along the
    // bottom row.
    pgs = {};
  }
}

bool BatteryManager::CanBuild(const BatteryArrayState& layout) const {
  size_t filled = 0;
  // A saved number need not name an enumerator, and the build would turn a stray one into a
  // meaningless direction. The count matters as well, because each filled port takes one battery
  // from interiorBatteries.
  for (const PortConfig state : layout.portStates) {
    if (state < PortConfig::Empty || state > PortConfig::FlippedDown) return false;
    filled += state != PortConfig::Empty;
  }
  return filled <= interiorBatteries.size() && FitsInts(layout.clipA) && FitsInts(layout.clipB);
}

void BatteryManager::WhenStarted() {
  const int placed = InitializeFromPowerGridState(pgs, false);
  const int found = Math::Clamp(Save().GetBatteryFoundCount(), kStarterBatteries, kMaxBatteries);
  // Replaces the figure that the build above recorded: with five batteries found, only a power of
  // six or more counts as an upgrade from here on.
  highestEverPower = found;
  if (found < placed) {
    Log::Error(
        "Weird save state...Batteries Found less than Batteries on Grid. This shouldn't be "
        "possible");
    return;
  }
  // With three seated and five found, batteries 3 and 4 lie loose in the room, and those from 5 on
  // are absent.
  for (int i = placed; i < std::ssize(interiorBatteries); ++i) {
    interiorBatteries[i]->SetPresent(i < found);
    if (i < found) interiorBatteries[i]->Initialize();
  }
}

int BatteryManager::InitializeFromPowerGridState(const BatteryArrayState& pg, bool needsReset) {
  // Stamped before anything moves, so that SquashTriggersForReset already holds while batteries
  // leave and enter the ports.
  lastInitializeTime = VPTimeInfo::Now();
  if (needsReset) ClearGrid();
  isRestingLooseBatteries = needsReset;

  int placed = 0;
  for (size_t i = 0; i < pg.portStates.size(); ++i) {
    if (pg.portStates[i] == PortConfig::Empty) continue;
    const int state = static_cast<int>(pg.portStates[i]);
    // Batteries are dealt in port order, whatever stood there before: if only ports 6, 7 and 8 are
    // filled, they get batteries 0, 1 and 2.
    Battery& battery = *interiorBatteries.at(placed++);
    battery.SetPresent(true);
    battery.port = portList.at(i);
    // State 6 is at least 4, so the battery is flipped, and 6 % 4 leaves direction 2; state 1 is
    // direction 1, not flipped.
    battery.flipped = state >= kDirections;
    battery.linkDirection = static_cast<Battery::Direction>(state % kDirections);
  }
  for (Ref<Battery> battery : interiorBatteries) battery->Initialize();
  // The clips come after the batteries, since RestoreClip finds its terminal through the battery
  // seated in a port.
  RestoreClip(*jumper->clipA, pg.clipA);
  RestoreClip(*jumper->clipB, pg.clipB);
  // Sets the layout's own figure before the first jolt; the initial setup then keeps
  // AttemptJoltChain from putting it back to zero.
  UpdateTotalPower(pg.power, false, true);
  SwitchOn(true);
  return placed;
}

void BatteryManager::ClearGrid() {
  // Must precede the clearing of batteriesOnGrid, the list through which CancelJolts reaches the
  // seated batteries.
  CancelJolts();
  for (Ref<Material> light : displayLightMatInsts) BatteryLights::Set(light, BatteryLights::kOff);
  jumper->clipA->Reset();
  jumper->clipB->Reset();
  batteriesOnGrid.clear();
  for (Ref<Battery> battery : interiorBatteries) battery->Reset();
  powerSource->ClearConnections();
  ground->ClearConnections();
  for (Ref<BatteryPort> port : portList) port->Vacate();
}

void BatteryManager::RestoreClip(AlligatorClip& clip, Vec3 place) const {
  // The place holds row, column and terminal: a negative z means unattached, 0 the neutral
  // terminal and anything above it the hot one. So (2, 0, 1) is the hot terminal of the battery in
  // row 2, column 0. Source and ground are found by their own indices, and a clip whose port is
  // empty stays loose.
  if (place.z < 0.0f) return;
  const Ref<Battery> battery =
      GetBatteryForPosition(static_cast<int>(place.x), static_cast<int>(place.y));
  if (!battery) return;
  BatteryTerminal& terminal = *(place.z == 0.0f ? battery->neutralTerminal : battery->hotTerminal);
  clip.Initialize();
  clip.Attach(terminal, terminal.clampSetupAttachPoint->GetPosition(), true);
}

void BatteryManager::LoadLayout(BatteryArrayState layout) {
  // The build reads the parameter and not pgs, because UpdateTotalPower writes pgs.power while the
  // build runs.
  pgs = layout;
  InitializeFromPowerGridState(layout, true);
}

void BatteryManager::BreakDownInHeap() { LoadLayout(heapPgs); }

void BatteryManager::SetUpForEscape() { LoadLayout(escapePgs); }

void BatteryManager::BreakDownForClimb() {
  BatteryArrayState broken = pgs;
  // An empty port stays empty, so the climb never adds a battery that the player had not placed
  // there.
  if (broken.portStates[kClimbPort] != PortConfig::Empty) {
    broken.portStates[kClimbPort] = PortConfig::Down;
  }
  broken.clipA = broken.clipB = AlligatorClip::kUnattached;
  LoadLayout(broken);
  // Has to follow the build, which powers the mech again whenever the kept power figure is three
  // or more.
  Duzu9000::i->SetMechPowered(false);
}

bool BatteryManager::SquashTriggersForReset() const {
  return VPTimeInfo::Now() - lastInitializeTime < kSquashTime;
}

Ref<Battery> BatteryManager::GetBatteryForPosition(int row, int column) const {
  const Vec2 index(static_cast<float>(row), static_cast<float>(column));
  // Source and ground lie outside the ports, so they are matched before the bounds check would
  // reject them.
  if (index == sourceIndex) return powerSource;
  if (index == groundIndex) return ground;
  if (row < 0 || column < 0 || row >= rows || column >= columns) return nullptr;
  return portList.at(column + row * columns)->battery;
}

int BatteryManager::GetPortIndex(const BatteryPort& port) const {
  return port.column + port.row * columns;
}

void BatteryManager::Connect(Battery& b, bool initialSetup) {
  UpdateLightGridStatus(b, true);
  // A battery may be connected again while it is still listed; a second entry would update and
  // cancel it twice.
  if (std::ranges::count(batteriesOnGrid, Ref<Battery>(b)) == 0) batteriesOnGrid.push_back(b);
  if (!initialSetup) {
    PlayAt(*connectBattery, b);
    if (on) onConnectBattery.Raise();
  }
  b.baseObj->ungrabbable = false;
}

void BatteryManager::Unplug(Battery& b) {
  b.CancelJolt();
  std::erase(batteriesOnGrid, Ref<Battery>(b));
  // Needs b.port to be set still: without a port the call returns early and the display lamp stays
  // lit.
  UpdateLightGridStatus(b, false);
  PlayAt(*disconnectBattery, b);
}

void BatteryManager::UpdateLightGridStatus(const Battery& b, bool pluggedIn) {
  if (!b.port) return;
  const Color lit = b.poweredOn ? BatteryLights::kGreen : BatteryLights::kRed;
  BatteryLights::Set(displayLightMatInsts.at(GetPortIndex(*b.port)),
                     pluggedIn ? lit : BatteryLights::kOff);
}

void BatteryManager::AttemptJoltChain(bool initialSetup) {
  if (!on) return;
  // The old chain is stopped before the trail is emptied, since both chains share one vector and a
  // late jolt would add itself to the new path.
  CancelJolts();
  // Power drops to zero without the gauge, which would otherwise start to fall each time the chain
  // is sent anew.
  if (!initialSetup) UpdateTotalPower(0, false, false);
  powerTrail->clear();
  powerSource->Jolt(-1, powerTrail, initialSetup);
}

void BatteryManager::CancelJolts() {
  for (Ref<Battery> battery : batteriesOnGrid) battery->CancelJolt();
  powerSource->CancelJolt();
}

bool BatteryManager::AddToPowerTrail(Battery& b, std::vector<Ref<Battery>>& ptList) {
  // Refusing a battery that is already listed keeps links that form a ring from counting it twice.
  if (std::ranges::count(ptList, Ref<Battery>(b)) > 0) return false;
  ptList.push_back(b);
  return true;
}

void BatteryManager::UpdateTotalPower(int amount, bool increaseOnly, bool show) {
  Log::Info("UpdateTotalPower. old power: {} amount: {}increaseOnly: {}", pgs.power, amount,
            increaseOnly);
  // With increaseOnly the best figure stands: at power 4, an amount of 3 changes nothing and 5
  // raises it.
  if (!increaseOnly || amount > pgs.power) pgs.power = amount;
  const bool isPowered = pgs.power >= kRunningPower;
  Duzu9000::i->SetShield(static_cast<float>(Duzu9000::i->GetMaxBatShield()));
  Duzu9000::i->SetMechPowered(isPowered);
  // A grid too weak to run the mech is not written here, so the zero at the start of a chain can't
  // replace the last working layout.
  if (isPowered) Save().SaveBatteryArrayState(pgs);
  if (show) {
    // Two gauge routines would pull the lights in different directions. The new one carries on
    // from currentDisplayedPower, wherever the old one stopped.
    showPowerRoutine.StopIfActive();
    showPowerRoutine = Runner::AddThread(ShowPower(pgs.power), this);
  }

  if (amount <= highestEverPower) return;
  // Zero means that no figure was recorded yet, as during the first build, so loading a strong
  // grid is not taken for an upgrade.
  if (highestEverPower != 0 && !Save().HasUpgradedMech()) {
    Runner::AddGlobalThread(PlayVudavLineUponEnteringMainRoomAgain());
    Save().SetMechUpgradedForFirstTime();
  }
  highestEverPower = amount;
}

Routine BatteryManager::PlayVudavLineUponEnteringMainRoomAgain() {
  // The wait ends at once if the player is in the main room already.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  while (mech && PlayerRoom() != mech->MainRoom) co_yield Wait::NextFrame();
  Ref<VPNpc> daverud;
  if (mech && _daverudLineUponUpgrade && VPDirectory::GetReference(NpcIdentity::Daverud, daverud)) {
    daverud->dialogueSource->PlayDialogueImmediately(_daverudLineUponUpgrade);
  }
  co_yield Wait::NextFrame();
}

Routine BatteryManager::ShowPower(int amount) {
  const bool isLow = amount < kRunningPower;
  // Judged by what the gauge shows, not by the previous power figure. It starts at 0, so loading a
  // grid of three or more counts as powering up.
  const bool wasLow = currentDisplayedPower < kRunningPower;
  BatteryLights::Set(powerLightMatInst, isLow ? BatteryLights::kRed : BatteryLights::kGreen);
  if (wasLow && !isLow) {
    FlickerLighting(DarkProps, LightProps);
    onPoweredUp.Raise();
  } else if (isLow && !wasLow) {
    FlickerLighting(LightProps, DarkProps);
    needPower.Raise();
  }

  const int count = static_cast<int>(powerLightMatInsts.size());
  while (currentDisplayedPower != amount) {
    const bool isRising = amount > currentDisplayedPower;
    // Rising from 3 to 5 lights lamps 3 and 4; falling from 5 to 3 darkens 4, then 3. Hence the
    // increment after the read and the decrement before it.
    const int light = isRising ? currentDisplayedPower++ : --currentDisplayedPower;
    BatteryLights::Set(
        powerLightMatInsts.at(Math::Clamp(light, 0, count - 1)),
        isRising ? colorGradient.Evaluate(static_cast<float>(light) / count) : BatteryLights::kOff);
    // The beep climbs with the gauge: lamp 0 plays at pitch 1.0 and lamp 5 at 2.0.
    indicatorBeep->GetData().pitch = static_cast<float>(light) / 5.0f + 1.0f;
    if (Time::FrameCount() > kQuietFrames) indicatorBeep->PlayOnSelf();
    co_yield Runner::SafeWaitForSeconds(kGaugeStep, this);
  }
  if (isLow && !wasLow) Duzu9000::i->TryPlayBark(Duzu9000::i->bc_PowerOutage, kOutageBarkCoolDown);
  showPowerRoutine = nullptr;
}

void BatteryManager::FlickerLighting(Ref<EnvironmentProperties> from,
                                     Ref<EnvironmentProperties> to) {
  // Each step draws afresh: at t = 0.25 about one draw in four shows the new lighting, and towards
  // the end nearly all do.
  ZoExtensions::zoTween(
      this, [=, this](float t) { TargetProps->CopyFrom(*(Random::Value() < t ? to : from)); },
      kFlickerTime);
}

void BatteryManager::SwitchOn(bool initialSetup) {
  on = true;
  if (!initialSetup) powerUp->PlayOnSelf();
  // SwitchOff darkened the display, so the seated batteries get their lamps back before the jolt
  // runs.
  for (Ref<Battery> battery : batteriesOnGrid) UpdateLightGridStatus(*battery, true);
  AttemptJoltChain(initialSetup);
}

void BatteryManager::SwitchOff() {
  if (!std::exchange(on, false)) return;
  // Or a battery that is still charging would light up on a grid that is off.
  CancelJolts();
  powerDown->PlayOnSelf();
  for (Ref<Battery> battery : batteriesOnGrid) battery->UnPower(false);
  UpdateTotalPower(0, false, true);
  powerSource->UnPower(false);
  // Put out after the batteries lose power, because a seated battery without power otherwise shows
  // red.
  for (Ref<Material> light : displayLightMatInsts) BatteryLights::Set(light, BatteryLights::kOff);
  BatteryLights::Set(powerLightMatInst, BatteryLights::kOff);
}

void BatteryManager::KillPower() {
  if (!on) return;
  SwitchOff();
  // SwitchOff has cleared `on` by now, so if the moving switch raises SwitchDown, that second call
  // returns at once.
  knifeSwitch->ForceToPosition(true);
  shortCircuitSFX->PlayOnSelf();
}

void BatteryManager::EveryFrame() {
  if (on && batteryRoom->currentLOD != VPRoomLODs::Culled) {
    for (Ref<Battery> battery : batteriesOnGrid) battery->UpdateBattery();
    powerSource->UpdateBattery();
  }
  const bool isPlayerHere = PlayerRoom() == batteryRoom;
  // The flag holds whether the player was here last frame, so the return happens once, on the
  // frame after he leaves.
  if (std::exchange(safetyPositionResetNeeded, isPlayerHere) && !isPlayerHere) {
    ReturnStarterBatteries();
  }
  // The heap's layout seats a battery in the port of another, which it leaves standing upright
  // before the seated one, where a player took the two for one battery in its port.
  if (isRestingLooseBatteries && VPTimeInfo::Now() - lastInitializeTime >= kSettleTime) {
    isRestingLooseBatteries = false;
    ReturnStarterBatteries();
  }
}

/// So that the three that run the mech can never be lost.
void BatteryManager::ReturnStarterBatteries() const {
  for (int i = 0; i < kStarterBatteries; ++i) {
    const Battery& battery = *interiorBatteries.at(i);
    // A battery in a port or in the player's hand is not lost, and moving it would break the grid
    // or the grip.
    if (battery.IsPlugged() || battery.baseObj->IsGrabbedByPlayer()) continue;
    const Transform& rest = *safetyPositions.at(i);
    battery.GetTransform()->SetPose(rest.GetPosition(), rest.GetRotation());
    RigidBody& body = *battery.baseObj->rb;
    // Speed from before the move would carry the battery off its resting place, so it is cleared
    // before the body sleeps. The lead has a body of its own and is put to sleep too.
    body.SetVelocity(Vec3::Zero());
    body.SetAngularVelocity(Vec3::Zero());
    battery.lead->baseObj->rb->Sleep();
    body.Sleep();
  }
}

}  // namespace vp
