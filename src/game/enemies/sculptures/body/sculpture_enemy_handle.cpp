/*
 * Connects a sculpture and its behaviour tree to the enemy interface, and replaces both on a
 * reset. Aggro switches the tree on at once and wakes the sculpture after a delay. A death comes
 * back from SculptureBase::Dead through Waskilled, which raises the defeat event, while EveryFrame
 * watches for sculptures that fall. The sculpture has to be assigned before WhenStarted, which
 * reads its transform.
 */
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/objects/behaviors/move_with_physics.h"

namespace vp {
namespace {

/// Below this the physics mover of a falling sculpture lets go.
constexpr float kFallStopHeight = -150.0f;
/// Below this a sculpture has fallen out of the world.
constexpr float kLostHeight = -1000.0f;
constexpr float kLostDamage = 1e8f;

}  // namespace

VP_DESCRIBE(SculptureEnemyHandle, VPEnemy) {
  VP_FIELDS(sculpture, behaviorRunner, sculpturePrefab, forceAggroFlag, dieOnFall);
  VP_OPERATIONS(Aggro, StopAggro, DoReset);
  VP_READOUT("isAggroed", self.IsAggroed());
  VP_READOUT("isDefeated", self.IsDefeated());
}

void SculptureEnemyHandle::WhenStarted() {
  VPEnemy::WhenStarted();
  ogTransform = sculpture->GetTransform();
  // Lets the sculpture report its death here; a handle it already has is kept.
  if (!sculpture->enemyHandle) sculpture->enemyHandle = this;
}

void SculptureEnemyHandle::EveryFrame() {
  if (!sculpture) return;
  SculptureBase& body = *sculpture;
  // The small wander sphere's height decides here, not the body's, and only with dieOnFall set.
  if (body._movesWithPhysics && body.moveWithPhysics && dieOnFall && body.smallWanderSphere &&
      body.smallWanderSphere->GetTransform()->GetPosition().y < kFallStopHeight) {
    body.moveWithPhysics->SetEnabled(false);
  }
  if (body.body && body.body->GetPosition().y < kLostHeight) {
    TakeDamage(kLostDamage, GetTransform());
    body.GetSceneObject()->SetActive(false);
  }
}

bool SculptureEnemyHandle::IsAggroed() const {
  if (forceAggroFlag) return true;
  if (!behaviorRunner) return false;
  const auto variable = behaviorRunner->GetVariable(k_btVarIsAggroed);
  return variable && variable->Get<bool>();
}

void SculptureEnemyHandle::Aggro() {
  behaviorRunner->SetEnabled(true);
  behaviorRunner->EnableBehavior();
  GlobalCoroutineContainer::AddThread(DelayActivationAwake(kWakeDelay), this);
  // The flag is needed only when the tree's own variable does not already say that it is aggroed.
  if (!IsAggroed()) forceAggroFlag = true;
}

Routine SculptureEnemyHandle::DelayActivationAwake(float secDelay) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(secDelay, this);
  // The field is read after the wait, so a reset in between gets its new sculpture woken.
  // SculptureBase::WhenStarted puts a sculpture to sleep, which would undo a wake that came before
  // it.
  sculpture->WakeUp();
  DelaysCanBeHere();
}

void SculptureEnemyHandle::StopAggro() {
  if (IsAggroed()) forceAggroFlag = false;
  behaviorRunner->SetEnabled(false);
}

void SculptureEnemyHandle::TakeDamage(float damage, Ref<Transform>) { sculpture->DoDamage(damage); }

void SculptureEnemyHandle::Kill() { sculpture->Dead(); }

bool SculptureEnemyHandle::IsDefeated() const { return sculpture && sculpture->isDead; }

float SculptureEnemyHandle::GetRemainingHealth() const {
  return sculpture ? sculpture->sculptHealth : 0.0f;
}

VPTransform SculptureEnemyHandle::GetBodyTrans() const { return VPTransform(*GetTransform()); }

VPTransform SculptureEnemyHandle::GetRespawnTrans() const { return VPTransform(*GetTransform()); }

void SculptureEnemyHandle::Waskilled() { OnDefeated().Raise(*this); }

void SculptureEnemyHandle::DoReset() {
  // Asked while the old tree still exists, since its variable may be the only sign of aggro.
  if (IsAggroed()) wasAggroed = true;
  // Position and rotation are read before the old sculpture is destroyed, as ogTransform belongs
  // to it. Without one, the handle's own place is used.
  const Vec3 position = ogTransform ? ogTransform->GetPosition() : GetTransform()->GetPosition();
  const Quat rotation = ogTransform ? ogTransform->GetRotation() : GetTransform()->GetRotation();
  if (sculpture) Destroy(sculpture->GetSceneObject());
  const Ref<SceneObject> made = Instantiate(sculpturePrefab, position, rotation, GetTransform());
  sculpture = made->FindComponent<SculptureBase>();
  behaviorRunner = made->FindInChildren<BehaviorTreeComponent>();
  // Follows the fresh sculpture, so that the next reset happens where that one then stands.
  ogTransform = sculpture->GetTransform();
  sculpture->enemyHandle = this;
  if (wasAggroed) Aggro();
}

}  // namespace vp
