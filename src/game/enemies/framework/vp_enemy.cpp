/*
 * Keeps one table from colliders to enemies, shared by all of them, so that code holding a
 * collider can find its enemy. An enemy enters its body colliders as it wakes and takes out
 * whatever leads to it as it is destroyed. A frame after its start, one that no group has claimed
 * shows itself and joins the manager's groupless list; a group that claims it later takes it off
 * that list. Aggroing uses the same table to find the neighbours to stir up.
 */
#include "game/enemies/framework/vp_enemy.h"

#include <unordered_map>

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/game_layers.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(VPEnemy, Component) {
  VP_FIELDS(bodyColliders, aggroChainRadius, ignoreGrouplessCulling, useCombatMusic, startHidden,
            startAngry, ElectricEnemy);
  VP_OPERATIONS(Aggro, Charm, Kill, DoReset);
  VP_READOUT("IsDefeated", self.IsDefeated());
  VP_READOUT("IsAggroed", self.IsAggroed());
}

namespace {

constexpr float kLethalDamage = 1000.0f;
constexpr float kAggroChainInterval = 0.4f;  // seconds
constexpr size_t kMaxAggroColliders = 64;

std::unordered_map<Ref<Collider>, Ref<VPEnemy>> colliderToVPEnemyDict;
// Starts well before time zero, so that a chain at time 0 is let through: 0 - (-1) = 1, more than
// 0.4.
float lastGlobalAggroChainTime = -1.0f;

}  // namespace

Ref<VPEnemy> VPEnemy::GetEnemyFromCollider(Ref<Collider> collider) {
  const auto found = colliderToVPEnemyDict.find(collider);
  return found == colliderToVPEnemyDict.end() ? nullptr : found->second;
}

bool VPEnemy::TryGetEnemyFromCollider(Ref<Collider> collider, Ref<VPEnemy>& enemy) {
  enemy = GetEnemyFromCollider(collider);
  return static_cast<bool>(enemy);
}

Ref<VPEnemy> VPEnemy::GetEnemyFromVPObject(Ref<VPObject> obj) {
  if (!obj) return nullptr;
  // Empty entries are passed over. The first real collider decides, even when no enemy is
  // registered for it.
  for (Ref<Collider> collider : obj->colliders) {
    if (collider) return GetEnemyFromCollider(collider);
  }
  return nullptr;
}

void VPEnemy::RegisterCollider(Ref<Collider> collider) {
  if (collider) colliderToVPEnemyDict[collider] = this;
}

void VPEnemy::WhenWoken() {
  for (Ref<Collider> collider : bodyColliders) RegisterCollider(collider);
}

// A frame later, so that a group has the chance to claim it.
void VPEnemy::WhenStarted() {
  ZoExtensions::delayedFunction(this, [this] { SpawnIfGroupless(); }, /*framesDelay=*/1);
}

void VPEnemy::SpawnIfGroupless() {
  if (ownerGroup) return;
  SetSpawned(true);
  VPEnemyManager::Find()->RegisterGrouplessEnemy(this);
}

void VPEnemy::WhenDestroyed() {
  // Searches by enemy rather than through `bodyColliders`, so that colliders registered separately
  // go too.
  std::erase_if(colliderToVPEnemyDict, [this](const auto& entry) { return entry.second == this; });
  // The global services can be gone before the enemy is, and then there is no list to leave.
  if (const auto manager = VPEnemyManager::Find()) manager->DeregisterGrouplessEnemy(this);
}

void VPEnemy::AssignOwnerGroup(Ref<BaseEnemyGroup> newOwner) {
  if (newOwner == ownerGroup) return;
  ownerGroup = newOwner;
  // Matters for an enemy claimed after `SpawnIfGroupless` has listed it. For one that is not
  // listed it does nothing.
  VPEnemyManager::Find()->DeregisterGrouplessEnemy(this);
}

bool VPEnemy::SetSpawned(bool shouldBeSpawned, bool forceRedundantSets) {
  // Culling switches the object without touching `hasBeenSpawned`, so the two can differ. Forcing
  // applies the active state again although the flag already matches.
  if (hasBeenSpawned == shouldBeSpawned && !forceRedundantSets) return false;
  hasBeenSpawned = shouldBeSpawned;
  GetSceneObject()->SetActive(shouldBeSpawned);
  return true;
}

void VPEnemy::Kill() { TakeDamage(kLethalDamage, nullptr); }

void VPEnemy::Aggro() {
  if (useCombatMusic) {
    VPMusicManager::Find()->StartCombatMusic(GetSceneObject(),
                                             VPMusicManager::CombatMusicIntensity::Low,
                                             VPEnemyManager::kCombatMusicFadeIn);
  }
  // Runs ahead of the event, so neighbours are aggroed before this enemy's own listeners hear of
  // it.
  PromptAggroChain();
  OnAggroed().Raise(*this);
}

void VPEnemy::PromptAggroChain() {
  const float now = VPTimeInfo::Now();
  // After a chain at 10.0 s, a call at 10.3 s is refused and one at 10.5 s runs, whichever enemy
  // makes it.
  if (now - lastGlobalAggroChainTime <= kAggroChainInterval) return;
  // Stamped first, so that the chain stops at the direct neighbours.
  lastGlobalAggroChainTime = now;

  std::array<Ref<Collider>, kMaxAggroColliders> aggroColliders;
  const int count =
      Physics::OverlapSphere(GetBodyTrans().position, aggroChainRadius, aggroColliders,
                             LayerMask::Of(GameLayers::kExteriorDynamic));
  for (Ref<Collider> collider : std::span(aggroColliders).first(count)) {
    const Ref<VPEnemy> other = GetEnemyFromCollider(collider);
    // A collider that belongs to no enemy gives null, which is dropped here together with the
    // defeated.
    if (other == this || VPEnemyExtensions::IsDefeatedOrNull(other)) continue;
    if (!other->IsAggroed()) other->Aggro();
  }
}

bool VPEnemy::CanChargeShock() const {
  return ElectricEnemy && !_isElectrified && VPTimeInfo::Now() > shockCoolDownUntil;
}

void VPEnemy::attachDogGlob(Ref<PuppetProjectile> glob) {
  ExtensionMethods::SafeAdd(attachedGlobs, glob);
}

void VPEnemy::UpdateRoom(bool useRespawnTransInsteadOfCurrent) {
  const VPTransform pose = useRespawnTransInsteadOfCurrent ? GetRespawnTrans() : GetBodyTrans();
  lastRoom = VPRoomManager::GetInstance()->GetRoomForPosition(pose.position, VPSpaces::World);
  lastRoomCheckTs = VPTimeInfo::Now();
  // The time out of sight is the gap between the two stamps, so it grows only with further checks.
  // Last seen at 20 s and checked again, hidden, at 65 s, an enemy has been unseen for 45 s.
  if (VPEnemyManager::IsRoomVisible(lastRoom)) lastVisibleRoomCheckTs = lastRoomCheckTs;
}

}  // namespace vp
