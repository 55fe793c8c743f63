/*
 * Behaviour-tree tasks that link a larva's tree to its ContestLarvaeBrain: one sits out a stun,
 * one drops a chased glob, one chooses what to eat. The first two use the brain fetched in
 * OnAwake, while the third looks it up for each target it locks in.
 */
#include "game/enemies/larvae/arena/arena_larvae_tasks.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_eat_target.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_bomb.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(BTArenaLarvaeAction, BTLarvaeAction) {}
VP_DESCRIBE(BtlTask_ArenaStunned, BTArenaLarvaeAction) { VP_FIELDS(stunFlag, stunDuration); }
VP_DESCRIBE(BtlTask_ArenaClearPupTarget, BTArenaLarvaeAction) {}
VP_DESCRIBE(BtlTask_ArenaFindEatTarget, BtlTask_FindEatTarget) {}

void BTArenaLarvaeAction::OnAwake() {
  arenaBrain = GetComponent<ContestLarvaeBrain>();
  BTLarvaeAction::OnAwake();
}

void BtlTask_ArenaStunned::OnStart() {
  BTArenaLarvaeAction::OnStart();
  taskStartTime = Time::Now();
  // Lowered at the start and not in OnEnd, so a stun raised while this one runs isn't wiped when
  // the task ends.
  stunFlag.SetValue(false);
  larvae->SetAnimation(LarvaeBody::AnimState::Idle);
  if (arenaBrain->fx_stunnedParticles) arenaBrain->fx_stunnedParticles->Play();
}

BehaviorTreeStatus BtlTask_ArenaStunned::OnUpdate() {
  // The comparison is strict: started at 12 with a duration of 5, the task still runs at 17 and
  // succeeds on the first update after it.
  return Time::Now() - taskStartTime > stunDuration ? BehaviorTreeStatus::Success
                                                    : BehaviorTreeStatus::Running;
}

void BtlTask_ArenaStunned::OnEnd() {
  BTArenaLarvaeAction::OnEnd();
  if (arenaBrain && arenaBrain->fx_stunnedParticles) arenaBrain->fx_stunnedParticles->Stop();
}

BehaviorTreeStatus BtlTask_ArenaClearPupTarget::OnUpdate() {
  arenaBrain->ClearPursuedProjectile();
  return BehaviorTreeStatus::Success;
}

bool BtlTask_ArenaFindEatTarget::ShouldConsiderInfestTarget(Ref<VPObject> obj) {
  // The base's own filter goes first, so the arena can only narrow the choice.
  if (!BtlTask_FindEatTarget::ShouldConsiderInfestTarget(obj)) return false;
  return obj->FindComponent<LarvaeArenaEatTarget>() || obj->FindComponent<LarvaeArenaFrenzyBomb>();
}

void BtlTask_ArenaFindEatTarget::LockInTarget(Ref<VPObject> found) {
  BtlTask_FindEatTarget::LockInTarget(found);
  if (!found) return;
  if (const Ref<ContestLarvaeBrain> contestant = GetComponent<ContestLarvaeBrain>()) {
    contestant->NotifyChooseFrenzyTarget(found);
  }
}

}  // namespace vp
