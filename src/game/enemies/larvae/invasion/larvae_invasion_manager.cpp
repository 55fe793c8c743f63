#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(LarvaeInvasionManager, Component) {
  VP_FIELDS(invaderSpawnChance, maxInvadersPerRoom, maxTotalInvaders, invaderLockdownThreshold,
            invaderEndLockdownThreshold, larvaePool, sfx_lockdownBegin, sfx_roomCleared,
            sfx_lockdownEnded, invaderSpawningEnabled, onStartLockDown, onEndLockDown);
  VP_OPERATIONS(EnableInteriorInvasion, DisableInteriorInvasion, DebugSpawnInvaderLarvae,
                KillAllInvadingLarvae, SetLockedDown);
}

namespace {

// Above the pot's centre.
constexpr float kPotPlacementRise = 0.2f;  // metres
// A restored game keeps this many fewer than a lockdown needs, so it never opens in one.
constexpr int kRestoredBelowLockdown = 3;

bool Contains(const std::vector<Ref<InteriorLarvaeBrain>>& list,
              const Ref<InteriorLarvaeBrain>& x) {
  return std::ranges::count(list, x) > 0;
}

const std::vector<Ref<InteriorLarvaeBrain>> kNoInvaders;

}  // namespace

void LarvaeInvasionManager::WhenWoken() {
  if (VPPlayerGlobals::Mech) propManager = VPPlayerGlobals::Mech->propManager;
  roomsToLarvae.clear();
  if (propManager) {
    for (const Ref<MechRoomPropManager>& room : propManager->roomManagers) {
      if (room) roomsToLarvae.push_back({room, {}});
    }
  }
  // TODO(larvae): the invader display's set-up and readout, and the invaded look on the room
  // manager's environment stack.
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    if (!larva || !larva->baseBrain || !larva->body) continue;
    larva->baseBrain->OnDefeated().Add(*this, &LarvaeInvasionManager::OnPooledLarvaeDefeated);
    larva->body->onEnterInfest.Add(*this, &LarvaeInvasionManager::OnPooledLarvaeEnterInfest);
    if (larva->body->perception) {
      larva->body->perception->onDropped.Add(*this, &LarvaeInvasionManager::OnPooledLarvaeDropped);
    }
  }
}

void LarvaeInvasionManager::WhenStarted() {
  const int saved = VPGameData::LARVAEARENADATA->numInvaderLarvae;
  const int restored = std::min(saved, invaderLockdownThreshold - kRestoredBelowLockdown);
  for (int i = 0; i < restored; ++i) SpawnInvaderLarvae(/*applyToSave=*/false);
}

void LarvaeInvasionManager::WhenEnabled() { VPAbilityPermission::Instance().AddRestricter(this); }

void LarvaeInvasionManager::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

bool LarvaeInvasionManager::IsPermitted(VPRestrictableAbility ability) const {
  if (!isLockedDown) return true;
  switch (ability) {
    case VPRestrictableAbility::SwapPerspective:
    case VPRestrictableAbility::MechTurnPulleys:
    case VPRestrictableAbility::MechArmLevers:
    case VPRestrictableAbility::MechThrottle:
    case VPRestrictableAbility::MechJump:
    case VPRestrictableAbility::ScrunchBud:
      return false;
    default:
      return true;
  }
}

float LarvaeInvasionManager::TimeSinceLastInvasion() {
  return VPTimeInfo::Now() - lastLarvaeInvasionTS;
}

void LarvaeInvasionManager::SaveInvaderCount() const {
  VPGameData::LARVAEARENADATA->UpdateInvaderLarvaeCount(NumInvaderLarvae());
}

void LarvaeInvasionManager::ExecuteInvasionConsequences(bool prioritySpawnInterior,
                                                        Ref<LarvaeBody> triggeringInvader) {
  const bool wanted =
      invaderLarvae.empty() || prioritySpawnInterior || Random::Value() < invaderSpawnChance;
  if (NumInvaderLarvae() >= maxTotalInvaders || !invaderSpawningEnabled || !wanted) return;
  const Ref<InteriorLarvaeBrain> invader = SpawnInvaderLarvae(/*applyToSave=*/true);
  if (!invader) return;
  if (triggeringInvader) invader->body->arenaStats = triggeringInvader->arenaStats;
  const Ref<EnemyLarvaeBrain> cause =
      triggeringInvader ? triggeringInvader->FindComponent<EnemyLarvaeBrain>() : nullptr;
  onLarvaeInvades.Raise(*invader, cause ? cause.Get() : nullptr);
}

void LarvaeInvasionManager::DisableInteriorInvasion(bool killPreexisting) {
  if (killPreexisting) KillAllInvadingLarvae();
  invaderSpawningEnabled = false;
}

Ref<InteriorLarvaeBrain> LarvaeInvasionManager::SpawnInvaderLarvae(bool applyToSave) {
  const Ref<InteriorLarvaeBrain> larva = TakeLarvaeFromPool();
  if (larva) invaderLarvae.push_back(larva);
  if (applyToSave) SaveInvaderCount();
  // TODO(larvae): the interior tree that places the new invader in its room and prop.
  return larva;
}

Ref<InteriorLarvaeBrain> LarvaeInvasionManager::TakeLarvaeFromPool() {
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    if (!larva || !larva->baseBrain) continue;
    EnemyLarvaeBrain& brain = *larva->baseBrain;
    if (brain.hasBeenSpawned && !brain.IsDefeated()) continue;
    if (brain.hasBeenSpawned) brain.DoReset();
    brain.SetSpawned(true, false);
    return larva;
  }
  return nullptr;
}

Ref<InteriorLarvaeBrain> LarvaeInvasionManager::FindPooled(const LarvaeBody& body) const {
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    if (larva && larva->body.Get() == &body) return larva;
  }
  return nullptr;
}

void LarvaeInvasionManager::KillAllInvadingLarvae() {
  // Each kill takes the larva off the list through the defeat handler.
  const std::vector<Ref<InteriorLarvaeBrain>> invaders = invaderLarvae;
  for (auto it = invaders.rbegin(); it != invaders.rend(); ++it) {
    const Ref<InteriorLarvaeBrain>& larva = *it;
    if (larva && larva->baseBrain && !larva->baseBrain->IsDefeated()) {
      larva->body->Kill(false, false);
    }
  }
}

void LarvaeInvasionManager::SetLockedDown(bool shouldBeLockedDown) {
  // A second start would play the start twice and lose track of the first music.
  if (isLockedDown == shouldBeLockedDown) return;
  isLockedDown = shouldBeLockedDown;
  if (shouldBeLockedDown) {
    if (sfx_lockdownBegin) sfx_lockdownBegin->PlayEvent(GetTransform());
    // TODO(larvae): the switch back to the data body, the music, the roommates' choreography and
    // the begin conversation.
    onStartLockDown.Raise();
    return;
  }
  lastLarvaeInvasionTS = VPTimeInfo::Now();
  if (sfx_lockdownEnded) sfx_lockdownEnded->PlayEvent(GetTransform());
  // TODO(larvae): the end conversation, the music, the scheduler's next request and the override
  // button.
  onEndLockDown.Raise();
}

LarvaeInvasionManager::RoomInvaders* LarvaeInvasionManager::FindRoom(
    const MechRoomPropManager& room) {
  for (RoomInvaders& entry : roomsToLarvae) {
    if (entry.room.Get() == &room) return &entry;
  }
  return nullptr;
}

const std::vector<Ref<InteriorLarvaeBrain>>& LarvaeInvasionManager::GetRoomInvaders(
    const MechRoomPropManager& room) const {
  for (const RoomInvaders& entry : roomsToLarvae) {
    if (entry.room.Get() == &room) return entry.larvae;
  }
  return kNoInvaders;
}

int LarvaeInvasionManager::GetMaxLarvaeForRoom(const MechRoomPropManager& room) const {
  return std::min(maxInvadersPerRoom, static_cast<int>(room.infestableProps.size()));
}

bool LarvaeInvasionManager::ChooseNewTargetRoom(const MechRoomPropManager& mainRoom) {
  const size_t count = roomsToLarvae.size();
  if (count == 0) return false;
  const size_t start = Random::Index(count);
  for (size_t step = 0; step < count; ++step) {
    const RoomInvaders& entry = roomsToLarvae[(start + step) % count];
    if (entry.room == targetInvasionRoom || entry.room.Get() == &mainRoom) continue;
    if (static_cast<int>(entry.larvae.size()) >= GetMaxLarvaeForRoom(*entry.room)) continue;
    targetInvasionRoom = entry.room;
    return true;
  }
  targetInvasionRoom = nullptr;
  return false;
}

bool LarvaeInvasionManager::GetStartingMechInfestProp(Ref<VPObject>& startingProp,
                                                      Ref<MechRoomPropManager>& propRoom) {
  startingProp = nullptr;
  propRoom = nullptr;
  const Ref<MechRoomPropManager> mainRoom = propManager ? propManager->mainRoomProps : nullptr;
  if (!mainRoom) return false;
  if (static_cast<int>(GetRoomInvaders(*mainRoom).size()) < GetMaxLarvaeForRoom(*mainRoom)) {
    startingProp = mainRoom->GetRandomInfestableProp(false);
    if (!startingProp) return false;
    propRoom = mainRoom;
    return true;
  }
  const bool targetFull =
      !targetInvasionRoom || static_cast<int>(GetRoomInvaders(*targetInvasionRoom).size()) >=
                                 GetMaxLarvaeForRoom(*targetInvasionRoom);
  if (targetFull) ChooseNewTargetRoom(*mainRoom);
  if (!targetInvasionRoom) return false;
  startingProp = targetInvasionRoom->GetRandomInfestableProp(false);
  if (!startingProp) return false;
  propRoom = targetInvasionRoom;
  return true;
}

void LarvaeInvasionManager::SetLarvaeAssignedRoom(Ref<InteriorLarvaeBrain> larvae,
                                                  Ref<MechRoomPropManager> newRoom) {
  for (RoomInvaders& entry : roomsToLarvae) {
    if (!Contains(entry.larvae, larvae)) continue;
    if (entry.room == newRoom) return;
    std::erase(entry.larvae, larvae);
    if (entry.room == targetInvasionRoom && entry.larvae.empty()) targetInvasionRoom = nullptr;
    break;
  }
  if (newRoom) {
    if (RoomInvaders* entry = FindRoom(*newRoom)) entry->larvae.push_back(larvae);
  }
  if (larvae->baseBrain && !larvae->baseBrain->IsDefeated()) larvae->assignedRoom = newRoom;
  // TODO(larvae): refresh the invader display.
}

void LarvaeInvasionManager::OnPooledLarvaeEnterInfest(LarvaeBody& larva, IInfestable& infested) {
  const Ref<VPObject> object = infested.GetMb().As<VPObject>();
  if (!object) return;
  const auto room = MechRoomPropManager::propsToManagers.find(object);
  if (room == MechRoomPropManager::propsToManagers.end()) return;
  if (const Ref<InteriorLarvaeBrain> pooled = FindPooled(larva)) {
    SetLarvaeAssignedRoom(pooled, room->second);
  }
}

void LarvaeInvasionManager::OnPooledLarvaeDropped(LarvaeBody& larva) {
  if (larva.isMarkedForKill) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  const Ref<VPRoom> room =
      rooms->GetRoomForPosition(larva.GetHeadPosition(), VPSpaces::MechInterior);
  if (!room) return;
  const auto manager = MechRoomPropManager::roomsToPropManagers.find(room);
  if (manager == MechRoomPropManager::roomsToPropManagers.end()) return;
  if (const Ref<InteriorLarvaeBrain> pooled = FindPooled(larva)) {
    SetLarvaeAssignedRoom(pooled, manager->second);
  }
}

void LarvaeInvasionManager::OnPooledLarvaeDefeated(VPEnemy& enemy) {
  const Ref<EnemyLarvaeBrain> brain = Ref<VPEnemy>(&enemy).As<EnemyLarvaeBrain>();
  if (!brain) return;
  const Ref<InteriorLarvaeBrain> larva = FindPooled(*brain->body);
  if (!larva) return;
  if (Contains(invaderLarvae, larva)) {
    std::erase(invaderLarvae, larva);
  } else {
    std::erase(capturedArenaLarvae, larva);
  }
  const Ref<MechRoomPropManager> room = larva->assignedRoom;
  SetLarvaeAssignedRoom(larva, nullptr);
  if (isLockedDown && NumInvaderLarvae() <= invaderEndLockdownThreshold) {
    SetLockedDown(false);
  } else if (room && GetRoomInvaders(*room).empty() && sfx_roomCleared) {
    sfx_roomCleared->PlayEvent(GetTransform());
  }
  SaveInvaderCount();
  onInvaderKilled.Raise(NumInvaderLarvae());
  // TODO(larvae): the invader display's override button once 4 or fewer are left.
}

void LarvaeInvasionManager::MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> brain) {
  if (!brain) return;
  std::erase(invaderLarvae, brain);
  if (!Contains(capturedArenaLarvae, brain)) capturedArenaLarvae.push_back(brain);
  SetLarvaeAssignedRoom(brain, nullptr);
  if (isLockedDown && invaderLarvae.empty()) SetLockedDown(false);
  SaveInvaderCount();
}

void LarvaeInvasionManager::MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> brain) {
  if (!brain) return;
  std::erase(capturedArenaLarvae, brain);
  if (!Contains(invaderLarvae, brain)) invaderLarvae.push_back(brain);
  SetLarvaeAssignedRoom(brain, propManager ? propManager->bushUpperProps : nullptr);
  SaveInvaderCount();
}

void LarvaeInvasionManager::SpawnSavedLarvaeInPot(Ref<LarvaeStoragePot> pot,
                                                  const LarvaeArenaStats& stats) {
  const Ref<InteriorLarvaeBrain> larva = TakeLarvaeFromPool();
  if (!larva) {
    // The later pots are still restored; this one stays as it was saved.
    Log::Warning("{}: no interior larva left for the saved larva of {}", GetName(), pot->GetName());
    return;
  }
  const Vec3 above = pot->potCenter->GetPosition() + Vec3::Up() * kPotPlacementRise;
  larva->body->Teleport(VPTransform(above, Quat::Identity()), /*resetVelocity=*/true);
  larva->body->arenaStats = stats;
  capturedArenaLarvae.push_back(larva);
  pot->AttachLarvae(larva->baseBrain);
}

}  // namespace vp
