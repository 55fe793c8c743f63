/*
 * Links batteries that lie side by side in the grid and carries power along those links.
 * PopulateConnections rebuilds the hot and neutral lists, which the rest reads: Jolt charges a
 * battery and PassPowerOn sends the jolt through its hot list and its hot clip, while IsFed looks
 * back through the neutral side to decide whether a battery may stay on. UnPower spreads the loss
 * of power the same way as the jolt went. A wrong link, a burning battery or a refused trail ends
 * in ShortCircuitBattery, which cancels all jolts and kills the grid's power.
 */
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/fire/fire_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_lights.h"
#include "game/tools/batteries/battery_manager.h"
#include "game/tools/batteries/battery_port.h"

namespace vp {
namespace {

using Batteries = std::vector<Ref<Battery>>;
using Direction = Battery::Direction;

constexpr float kChargeSeconds = 0.2f;
/// Where each of `GetNeighbours` points when it points back.
constexpr std::array kPointingBack = {Direction::left, Direction::right, Direction::up,
                                      Direction::down};

BatteryManager& Grid() { return *BatteryManager::instance; }

bool Has(const Batteries& list, const Battery& battery) {
  return std::ranges::any_of(list, [&](Ref<Battery> b) { return b.Get() == &battery; });
}

void AddOnce(Batteries& list, Battery& battery) {
  if (!Has(list, battery)) list.push_back(battery);
}

}  // namespace

// The ground and the source take their cell from the grid, not from a port; other batteries
// without a port are at kNowhere.
int Battery::GetRow() const {
  if (groundBattery) return static_cast<int>(Grid().groundIndex.x);
  if (sourceBattery) return static_cast<int>(Grid().sourceIndex.x);
  return port ? port->row : kNowhere;
}

int Battery::GetColumn() const {
  if (groundBattery) return static_cast<int>(Grid().groundIndex.y);
  if (sourceBattery) return static_cast<int>(Grid().sourceIndex.y);
  return port ? port->column : kNowhere;
}

// The order is right, left, below, above. GetLeadTarget unpacks it in that order and kPointingBack
// is matched to it by index, so all three must change together.
std::array<Ref<Battery>, 4> Battery::GetNeighbours() const {
  const auto at = [this](int down, int right) {
    return Grid().GetBatteryForPosition(GetRow() + down, GetColumn() + right);
  };
  return {at(0, 1), at(0, -1), at(1, 0), at(-1, 0)};
}

void Battery::UpdatePGS(const BatteryPort& p, bool unplug) const {
  using PortConfig = BatteryArrayState::PortConfig;
  const PortConfig up = flipped ? PortConfig::FlippedUp : PortConfig::Up;
  // The link direction is added to the upright or flipped base value, so PortConfig must list its
  // directions after each base in the order of Direction.
  Grid().pgs.portStates.at(Grid().GetPortIndex(p)) =
      unplug ? PortConfig::Empty
             : static_cast<PortConfig>(static_cast<int>(up) + static_cast<int>(linkDirection));
}

void Battery::Unlink(Battery& neighbour) {
  std::erase(neighbour.hotConnectedBats, Ref<Battery>(this));
  std::erase(neighbour.neutralConnectedBats, Ref<Battery>(this));
}

/// The lead is at the hot end, so one of its four ways leads back along the battery's own body.
Ref<Battery> Battery::GetLeadTarget() {
  const auto [right, left, below, above] = GetNeighbours();
  switch (linkDirection) {
    case Direction::up:
      return above;
    case Direction::down:
      return below;
    // An unflipped battery has its hot end on the left: a lead to the left reaches the neighbour,
    // and one to the right lies across the battery itself. Flipping swaps the two.
    case Direction::left:
      return flipped ? Ref<Battery>(this) : left;
    case Direction::right:
      return flipped ? right : Ref<Battery>(this);
  }
  return nullptr;
}

// Starts from empty lists and also removes this battery from its neighbours' lists, or links from
// its earlier direction would linger there. Neighbours whose leads point here are joined first,
// then its own lead. Only when all links are in place may neighbours be tested for power, since
// IsFed reads them.
void Battery::PopulateConnections(bool initialSetup, bool tryUnpower) {
  hotConnectedBats.clear();
  neutralConnectedBats.clear();
  const std::array<Ref<Battery>, 4> neighbours = GetNeighbours();
  for (size_t i = 0; i < neighbours.size(); ++i) {
    if (!neighbours[i]) continue;
    Unlink(*neighbours[i]);
    if (neighbours[i]->linkDirection == kPointingBack[i]) {
      ConnectUpBats(*neighbours[i], kPointingBack[i], *this);
    }
  }
  if (const Ref<Battery> target = GetLeadTarget()) ConnectUpBats(*this, linkDirection, *target);

  for (Ref<Battery> neighbour : neighbours) {
    if (tryUnpower && neighbour) neighbour->TryUnpower();
  }
  if (!initialSetup) Grid().AttemptJoltChain(false);
}

void Battery::ConnectUpBats(Battery& main, Direction dir, Battery& sub) {
  const bool isVertical = dir == Direction::up || dir == Direction::down;
  if (!isVertical && dir != Direction::left && dir != Direction::right) return;
  // This lead runs back over its own body, so the battery is listed as its own hot neighbour,
  // which PassPowerOn recognises as a short circuit.
  if (!isVertical && main.flipped == (dir == Direction::left)) {
    AddOnce(main.hotConnectedBats, main);
    return;
  }
  AddOnce(main.hotConnectedBats, sub);
  // Side by side, two batteries meet hot to neutral if both are the same way up; one above the
  // other, if they are opposite ways up. Otherwise hot meets hot, and each lands in the other's
  // hot list.
  const bool meetsNeutral = isVertical == (main.flipped != sub.flipped);
  AddOnce(meetsNeutral ? sub.neutralConnectedBats : sub.hotConnectedBats, main);
}

// Applies the same rule as ConnectUpBats, from the grid positions. For the battery itself both
// comparisons are true, so a lead to itself counts as wrong too.
bool Battery::HasWrongPolarity(const Battery& next) const {
  return (next.GetColumn() == GetColumn()) == (next.flipped == flipped);
}

void Battery::Jolt(int currentChainDepth, Trail ptList, bool initialSetup) {
  // A short circuit further down one branch switches the grid off before the next branch is fed.
  if (!IsPlugged() || !Grid().on) return;
  if (groundBattery) {
    poweredOn = true;
    // The ground reports the depth it was given without adding itself: if the last battery runs at
    // depth 3, the ground reports 3.
    Grid().UpdateTotalPower(currentChainDepth, true, true);
  } else if (baseObj->isBurning) {
    ShortCircuitBattery();
  } else {
    // A battery runs one jolt at a time, so a second one arriving during the charge replaces the
    // first.
    CancelJolt();
    safeJoltRoutine = GlobalCoroutineContainer::AddThread(
        JoltRoutine(currentChainDepth + 1, ptList, initialSetup), this);
  }
}

void Battery::CancelJolt() { std::exchange(safeJoltRoutine, nullptr).StopIfActive(); }

Routine Battery::JoltRoutine(int depth, Trail ptList, bool initialSetup) {
  const Ref<AlligatorClip> otherClip =
      clipConnectedHot ? clipConnectedHot->TryGetOtherClip() : nullptr;
  const bool wasPowered = poweredOn;
  if (!wasPowered) {
    // Charging takes about 0.2 seconds, or some ten frames at 0.02 seconds each. It is skipped on
    // set-up and for a battery that is already on. PassPowerOn hands on false for initialSetup, so
    // batteries further along do charge.
    for (float charge = 0.0f; !initialSetup && charge < 1.0f;) {
      charge += Time::Delta() / kChargeSeconds;
      DrawElectricity();
      co_yield Wait::NextFrame();
    }
    poweredOn = true;
    Grid().UpdateLightGridStatus(*this, true);
  }

  if (BatteryManager::AddToPowerTrail(*this, *ptList)) {
    PassPowerOn(depth, ptList, otherClip, wasPowered);
  } else {
    ShortCircuitBattery();
  }
}

void Battery::PassPowerOn(int depth, const Trail& ptList, Ref<AlligatorClip> otherClip,
                          bool wasPowered) {
  // The first branch goes on with the trail itself, and the others with it as it is now.
  const bool branches = hotConnectedBats.size() + (otherClip ? 1 : 0) > 1;
  // Copied before any branch is fed, because the first one shares the live list and may lengthen
  // it. Without the copy, the second branch could find batteries in its trail that only the first
  // had passed.
  const Batteries frozen = branches ? *ptList : Batteries();
  int passes = 0;
  const auto passTo = [&](Battery& next) {
    next.Jolt(depth, passes++ == 0 ? ptList : std::make_shared<Batteries>(frozen), false);
  };

  for (size_t i = 0; i < hotConnectedBats.size(); ++i) {
    Battery& next = *hotConnectedBats[i];
    // A source that was already on may have a lead to itself without shorting; the skipped link
    // still counts as a pass.
    if (wasPowered && &next == this && sourceBattery) {
      ++passes;
    } else if (wasPowered ? &next == this : HasWrongPolarity(next)) {
      return next.ShortCircuitBattery();
    } else {
      passTo(next);
    }
  }
  // A branch may have shorted the grid during the loop, and then neither the clip nor the sparks
  // should follow.
  if (!Grid().on) return;

  const Ref<BatteryTerminal> bitten = otherClip ? otherClip->GetAttachedTerminal() : nullptr;
  if (bitten && bitten->battery) {
    // A cable from this hot side to another hot terminal is a short circuit. A terminal without a
    // battery leads nowhere, so the lead sparks if nothing else was fed.
    bitten->hot ? bitten->battery->ShortCircuitBattery() : passTo(*bitten->battery);
  } else if (!wasPowered && passes == 0) {
    ThrowSparks(electricArcEnd->GetPosition());
  }
}

// A feeder counts only if it is on and has this battery in its hot list. Links of hot to hot never
// enter the neutral list and so feed nothing.
bool Battery::IsFed() const {
  const bool isFedByLead = std::ranges::any_of(neutralConnectedBats, [this](Ref<Battery> feeder) {
    return feeder->poweredOn && Has(feeder->hotConnectedBats, *this);
  });
  const Ref<AlligatorClip> otherClip =
      clipConnectedNeutral ? clipConnectedNeutral->TryGetOtherClip() : nullptr;
  return isFedByLead || (otherClip && otherClip->IsPowered());
}

void Battery::TryUnpower() {
  if (poweredOn && !IsFed()) UnPower(true);
}

void Battery::UnPower(bool recursive) {
  // Cleared before the neighbours are asked, so that they no longer see this battery as a live
  // feeder and a ring of links cannot recurse forever. A neighbour with another live feeder stays
  // on, and the spread stops there.
  poweredOn = false;
  Grid().UpdateLightGridStatus(*this, true);
  l->SetPositionCount(0);
  SetLight(Grid().on ? BatteryLights::kRed : BatteryLights::kOff);
  if (groundBattery) return Grid().GroundUnpowered();
  if (!recursive) return;

  for (Ref<Battery> next : hotConnectedBats) next->TryUnpower();
  const Ref<Battery> bridged = clipConnectedHot ? clipConnectedHot->TryGetOtherBattery() : nullptr;
  if (bridged) bridged->TryUnpower();
}

void Battery::ShortCircuitBattery() {
  // Pending jolts go first, so that no battery still charging comes on after the power is killed.
  // The event is raised last, once KillPower has run.
  Grid().CancelJolts();
  // The source and the ground are part of the wall.
  if (!sourceBattery && !groundBattery) baseObj->ungrabbable = false;
  FireManager::GetInstance()->StartFireAtObject(*baseObj, /*autoExtinguish=*/true);
  PlayBatteryRoomFireStartedDialogue();

  const auto play = [this](ParticleTypes type, Ref<Transform> at, float emission) {
    VPParticleManager::PlayParticle(this, type, at, VPSpaces::MechInterior, 1.0f, emission);
  };
  play(ParticleTypes::FireSmoke, electricArcEnd, 1.0f);
  play(ParticleTypes::Sparks, electricArcStart, 3.0f);
  play(ParticleTypes::Electricity, electricArcStart, 1.0f);
  Grid().KillPower();
  Grid().onShortCircuit.Raise();
}

}  // namespace vp
