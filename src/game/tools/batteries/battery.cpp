/*
 * Runs a battery as an object: how it starts, enters and leaves ports, is grabbed or vacuumed, and
 * shows its state with a light and an arc. Port triggers lead through FindPortToEnter to PlugIn,
 * and OnFullyPluggedIn has the links to the neighbours made. UnPlug takes the links, the power and
 * the layout entry apart again while the port is still known. The lead's ungrabbable flag follows
 * along: set while the battery lies loose, cleared while it is held or seated.
 */
#include "game/tools/batteries/battery.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/controls/knob_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery_lights.h"
#include "game/tools/batteries/battery_manager.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/tools/vacuum_room/vacuum_valve.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_hand_control.h"

namespace vp {

VP_DESCRIBE(Battery, VPObjectBehavior) {
  VP_FIELDS(flipped, linkDirection, sourceBattery, groundBattery, shockIfGrabbed, saveId, lead,
            hotTerminal, neutralTerminal, electricityFXRoot, lightningArcWeight, electricArcStart,
            electricArcEnd, light, l);
  VP_FIELDS(daverudDialogueOnBatteryDiscovered, roroDialogueOnBatteryDiscovered,
            daverudDialogueOnBatteryVacuumed, daverudDialogueDataOnBatteryGrabbedFromVacuumRoom,
            _zozivoDialogueDataOnSeeNewBattery, _zozivoDialogueDataOnFireStarted);
  VP_OPERATIONS(Initialize, Reset, ShortCircuitBattery);
  VP_READOUT("poweredOn", self.poweredOn);
}

namespace {

// Seconds after leaving a port before another takes it, and before the same one does.
constexpr float kReplugDelay = 0.8f;
constexpr float kSamePortDelay = 1.5f;

constexpr float kShockSeconds = 0.7f;
constexpr float kShockDamageMultiplier = 6.0f;
constexpr int kArcPoints = 10;
constexpr Color kDullLight(0.2f, 0.2f, 0.2f, 1.0f);

// Looks on the body, not on the collider, so any collider of a port's body stands for the port.
Ref<BatteryPort> PortOf(const Collider& collider) {
  const Ref<RigidBody> body = collider.GetBody();
  return body ? body->FindComponent<BatteryPort>() : nullptr;
}

// The drum's room goes by "ROOM_TUMBLER" in some scenes; the valve names it in every one.
bool IsInVacuumRooms(const VPObject& object) {
  const Ref<VPRoom> room = object.GetCurrentRoom();
  return object.isInside && room &&
         (room == VPGlobals::GetMech()->VacuumRoom || room->GetName() == "ROOM_TUMBLER" ||
          (VacuumValve::I && room == VacuumValve::I->GetTumblerRoom()));
}

}  // namespace

void Battery::WhenStarted() {
  const BatterySaveData& save = *VPGameData::BATTERYSAVEDATA;
  electricityFXRoot->SetActive(!baseObj->isInside);
  if (!baseObj->isInside) {
    // A battery that the save holds as vacuumed or installed is hidden in the world. Otherwise
    // Initialize has to run before the lead is hidden, since it makes only an active lead
    // ungrabbable. The lead then stays hidden until OnVacuumIn shows it.
    save.BatteryInVacuumOrInstalled(saveId) ? SetPresent(false) : Initialize();
    lead->GetSceneObject()->SetActive(false);
  }
  _alreadySeenBattery = save.HasDiscoveredBattery();
}

void Battery::SetPresent(bool present) {
  GetTransform()->GetParent()->GetSceneObject()->SetActive(present);
}

void Battery::Initialize() {
  if (!_initialized) lightMat = BatteryLights::Prepare(light, kDullLight);
  lead->GetTransform()->SetParent(GetTransform());
  lead->SetImmediate(static_cast<int>(linkDirection), flipped);
  SetLight(BatteryLights::kOff);
  if (port) PlugIn(*port, true);
  if (!IsPlugged() && lead->GetSceneObject()->IsActiveSelf()) {
    lead->GetBaseObjSafe()->ungrabbable = true;
  }
  _initialized = true;
}

void Battery::ClearConnections() {
  poweredOn = false;
  hotConnectedBats.clear();
  neutralConnectedBats.clear();
  // AlligatorClip::Reset leaves its terminal marked as occupied, so resetting both relies on this
  // line to free it.
  hotTerminal->occupied = neutralTerminal->occupied = false;
  clipConnectedHot = clipConnectedNeutral = nullptr;
}

void Battery::Reset() {
  flipped = false;
  ClearConnections();
  port = lastPort = nullptr;
  lastUnplugTime = kLongAgo;
  lead->GetBaseObjSafe()->ungrabbable = true;
  GetBaseObjSafe()->DoReset();
  l->SetPositionCount(0);
}

bool Battery::WasRecentlyPluggedIn(float thresh) const {
  // Counts from the last unplugging. Reset puts that time far back, so that no delay applies
  // afterwards.
  return VPTimeInfo::Now() - lastUnplugTime < thresh;
}

Ref<BatteryPort> Battery::FindPortToEnter(const Collider& other) const {
  if (IsPlugged() || WasRecentlyPluggedIn(kReplugDelay)) return nullptr;
  const Ref<BatteryPort> found = PortOf(other);
  return found && !found->occupied ? found : nullptr;
}

void Battery::WhenTriggerEntered(Collider& other) {
  const Ref<BatteryPort> free = FindPortToEnter(other);
  if (free && !BatteryManager::instance->SquashTriggersForReset()) PlugIn(*free, false);
}

void Battery::WhenTriggerStayed(Collider& other) {
  const Ref<BatteryPort> free = FindPortToEnter(other);
  // Unplugged at 10.0 and still overlapping, the battery can enter another port from 10.8 but its
  // last one only from 11.5. A fresh entry into the last port, which goes through
  // WhenTriggerEntered, waits just the 0.8.
  if (free && !(free == lastPort && WasRecentlyPluggedIn(kSamePortDelay))) PlugIn(*free, false);
}

void Battery::WhenTriggerExited(Collider& other) {
  // PlugIn makes the battery ungrabbable, so leaving the port's trigger does not unplug it while
  // that lasts.
  if (!port || baseObj->ungrabbable || BatteryManager::instance->SquashTriggersForReset()) return;
  if (PortOf(other) == port) UnPlug();
}

void Battery::PlugIn(BatteryPort& p, bool instant) {
  VPGameData::BATTERYSAVEDATA->SetBatteryInstalled(saveId);
  // Dropped first, because the release runs OnGrabRelease, which makes the lead ungrabbable while
  // no port is set; the next line then frees the lead.
  baseObj->DropMe();
  lead->baseObj->ungrabbable = false;
  baseObj->ungrabbable = true;
  baseObj->rb->SetKinematic(true);
  p.Connect(*this, instant);
  if (!instant) UpdatePGS(p, false);
}

void Battery::OnFullyPluggedIn(bool initialSetup) {
  PopulateConnections(initialSetup, false);
  // A clip attached while the battery was loose was saved as unattached. Now that the battery has
  // a row and a column, the clip's place can be written.
  SaveClips();
}

void Battery::SaveClips() const {
  if (clipConnectedHot) clipConnectedHot->UpdateTerminalSave();
  if (clipConnectedNeutral) clipConnectedNeutral->UpdateTerminalSave();
}

void Battery::UnPlug() {
  BatteryManager& grid = *BatteryManager::instance;
  lastUnplugTime = VPTimeInfo::Now();
  for (Ref<Battery> neighbour : GetNeighbours()) {
    if (!neighbour) continue;
    // Unlinked before TryUnpower, so that a link to the departing battery does not count as
    // something that still feeds the neighbour.
    Unlink(*neighbour);
    neighbour->TryUnpower();
  }
  UnPower(false);
  hotConnectedBats.clear();
  grid.Unplug(*this);

  // Needs the port, so it comes before the port is forgotten. SaveClips comes after, when the
  // battery no longer counts as plugged and its clips are saved as unattached.
  UpdatePGS(*port, true);
  port->Vacate();
  lastPort = std::exchange(port, nullptr);
  SetLight(BatteryLights::kOff);
  lead->baseObj->ungrabbable = false;
  grid.AttemptJoltChain(false);
  SaveClips();
}

void Battery::SetDirection(Direction d, bool flip) {
  constexpr int kLast = static_cast<int>(Direction::down);
  const int number = static_cast<int>(d);
  if (!flip) {
    linkDirection = d;
  } else if (number >= 0 && number <= kLast) {
    // Up is 0, left 1, right 2 and down 3, so taking the number from 3 gives the opposite: left
    // becomes 3 - 1 = 2, which is right. A number out of range leaves the direction as it was.
    linkDirection = static_cast<Direction>(kLast - number);
  }
}

void Battery::UpdateConnectionDirection(Direction dir) {
  SetDirection(dir, flipped);
  // First, since a grid that is already charged saves its layout as the power arrives.
  if (port) UpdatePGS(*port, false);
  PopulateConnections(false, true);
}

void Battery::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  // A live battery shocks a claw and returns early, so the grab neither frees its body and lead
  // nor raises onTouchBattery.
  if (shockIfGrabbed) {
    if (const auto claw = newGrabber.GetMb().As<ClawManipulator>()) {
      claw->TryShockTool(kShockSeconds, kShockDamageMultiplier);
    }
    return;
  }
  // A desk's hand carries what it takes with its colliders off, which no port's trigger sees
  // leave: taken by it, the battery leaves its port at once, free to go in again.
  if (port && newGrabber.GetMb().As<VP2DDataMindHandControl>()) UnPlug();
  baseObj->rb->SetKinematic(false);
  lead->baseObj->ungrabbable = false;
  BatteryManager::instance->onTouchBattery.Raise();
  if (poweredOn) ThrowSparks(electricArcEnd->GetPosition());
  if (IsInVacuumRooms(*baseObj)) PlayBatteryGrabbedDialogueIfFirstTime();
}

void Battery::OnGrabRelease(IGrabber& releasingGrabber) {
  VPObjectBehavior::OnGrabRelease(releasingGrabber);
  if (!IsPlugged()) lead->baseObj->ungrabbable = true;
}

void Battery::OnVacuumIn(ShopVacTool& tool) {
  VPObjectBehavior::OnVacuumIn(tool);
  tool.RemoveObjectFromAllLists(*baseObj);
  electricityFXRoot->SetActive(false);
  shockIfGrabbed = false;
  VacuumValve::PlaceObjectIntoTumblerImmediate(*baseObj, false);

  lead->GetSceneObject()->SetActive(true);
  baseObj->isConsumable = lead->baseObj->isConsumable = false;
  // The lead is an object of its own, so entering the mech and taking on the room have to be
  // passed to it here.
  lead->baseObj->OnEnterMech();
  lead->baseObj->SetCurrentRoom(baseObj->GetCurrentRoom());
  // Holds for a battery brought in from the world. Saving it as vacuumed makes WhenStarted hide
  // the one in the world next time.
  if (baseObj->isInside && !baseObj->StartedInside()) {
    PlayBatteryVacuumedDialogueIfFirstTime();
    _shouldPlayInstallationLine = true;
    VPGameData::BATTERYSAVEDATA->SetBatteryVacuumed(saveId);
  }
}

void Battery::OnRoomChanged() {
  const Ref<VPRoom> room = baseObj->GetCurrentRoom();
  lead->GetBaseObjSafe()->SetCurrentRoom(room);
  if (_shouldPlayInstallationLine && room == VPGlobals::GetMech()->BatteryRoom) {
    PlayerBatteryRoomEnteredWithNewBatteryDialogue();
  }
}

void Battery::SetLight(Color emissive) {
  // Nobody initialises the source and the ground.
  if (!lightMat) lightMat = BatteryLights::Prepare(light, kDullLight);
  BatteryLights::Set(lightMat, emissive);
}

void Battery::ThrowSparks(Vec3 position) {
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, position, Quat::Identity(),
                                  VPSpaces::MechInterior, 1.0f, 3.0f);
}

void Battery::UpdateBattery() {
  SetLight(poweredOn ? BatteryLights::kGreen : BatteryLights::kRed);
  // Each call draws the arc anew with fresh jitter, so it flickers only while calls keep coming.
  // Zero points hide it.
  poweredOn ? DrawElectricity() : l->SetPositionCount(0);
}

void Battery::DrawElectricity() {
  const Ref<Transform> space = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  const Vec3 aside = electricArcStart->GetRight() * GetTransform()->GetLossyScale().x;
  l->SetPositionCount(kArcPoints);
  for (int i = 0; i < kArcPoints; ++i) {
    const float t = static_cast<float>(i) / (kArcPoints - 1);
    const float jitter = Math::Sin(Random::Range(0.0f, Math::kTwoPi));
    const float wave =
        lightningArcWeight.Evaluate(Math::PingPong(Math::Sin(5.0f * Time::Now() + i), 1.0f));
    // The curve sets how far the arc may stray at this point. With weight, jitter and wave all 1
    // the result is 0.15; with jitter -1 and wave 0 it is -0.025, so the arc leans to one side.
    const float stray = lightningArcWeight.Evaluate(t) * (0.025f + jitter * 0.05f + wave * 0.075f);
    const Vec3 point =
        Lerp(electricArcStart->GetPosition(), electricArcEnd->GetPosition(), t) + aside * stray;
    l->SetPosition(i, space ? space->TransformPoint(point) : point);
  }
}

}  // namespace vp
