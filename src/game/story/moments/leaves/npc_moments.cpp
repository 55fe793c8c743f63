/*
 * Gives story characters their orders: each moment is a coroutine that finds its targets as it
 * starts, hands a task, state or target to a brain, locomotion, head or larva body, and then ends.
 * Only the walk of a single named character can hold the story until the order is done. The crowd
 * moment may pause between sends, but it does not watch the walks.
 */
#include "game/story/moments/leaves/npc_moments.h"

#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/npc/attention/mech_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/moments/transform_provider.h"

namespace vp {

VP_DESCRIBE(SendNpcToTargetSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_identity, _targetLookupId, _waitForArrival, _projectTargetOnNav);
}

Routine SendNpcToTargetSequenceMoment::C_RunMoment() {
  Ref<LookupableObject> target;
  Ref<VPNpc> npc;
  // An unknown target or an absent character ends the moment here without any wait, so the story
  // does not hang on it.
  if (!LookupableObject::GetFromId(_targetLookupId, target) ||
      !VPDirectory::GetReference(_identity, npc))
    co_return;

  // Cleared before the order is given: if the callback came during the assignment, a later reset
  // would wipe it out and the loop below would not end.
  _hasReachedTarget = false;
  // The walk of an earlier run fails as this one replaces it, which must not count as arriving.
  const auto onFinish = [self = Ref<SendNpcToTargetSequenceMoment>(this),
                         run = ++runCount](bool success) {
    // On a second run `runCount` is 2, so a late callback that captured 1 is dropped.
    if (self && self->runCount == run) self->OnTaskFinishCallback(success);
  };
  npc->locomotion->AssignMovementTask(target->GetTransform(), _projectTargetOnNav, onFinish);
  while (_waitForArrival && !_hasReachedTarget) co_yield Wait::NextFrame();
}

VP_DESCRIBE(SendNpcCrowdToTargetsSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_npcs, _target, _delayBetweenSending, _delayRange, _setNewState, _newState);
}

Routine SendNpcCrowdToTargetsSequenceMoment::C_RunMoment() {
  if (!_target) co_return;
  // Loops over a copy, as the routine may be suspended between sends and a change to `_npcs` in
  // that time would invalidate the iterators.
  for (const Ref<GenericNPCBrain> brain : std::vector(_npcs)) {
    if (!brain) continue;
    if (_setNewState) brain->SetStateLoop(_newState);
    // With a `MultiTransformProvider` that uses each of its three places first, three characters
    // get three different homes. The result is dereferenced, so the provider must have a transform
    // to give.
    brain->SetGoToTarget(*_target->ProvideTransform(), true);
    // The pause also follows the last character, so the moment ends one delay after the final
    // send. Empty entries are skipped without a pause.
    if (_delayBetweenSending) co_yield Delay(ZoExtensions::GetRandomBetween(_delayRange));
  }
}

VP_DESCRIBE(SetNpcsToPanicSequenceMoment, BaseSequenceMoment) {}

Routine SetNpcsToPanicSequenceMoment::C_RunMoment() {
  for (const Ref<GenericNPCBrain> brain : FindAllInScenes<GenericNPCBrain>()) {
    brain->SetStateLoop({GenericNPCState::Panic});
  }
  co_yield Wait::NextFrame();
}

VP_DESCRIBE(SetRoroAttentionSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_mechAttention, _transformProvider);
}

Routine SetRoroAttentionSequenceMoment::C_RunMoment() {
  _mechAttention->SetTarget(_transformProvider ? _transformProvider->ProvideTransform() : nullptr);
  co_return;
}

VP_DESCRIBE(TellLarvaeToAttackSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_larvae, _target); }

Routine TellLarvaeToAttackSequenceMoment::C_RunMoment() {
  const Ref<Transform> target = _target->ProvideTransform();
  // The larva will chase the transform of this collider, which may sit on a child, and not the one
  // that the provider gave.
  const Ref<Collider> collider =
      target ? target->GetSceneObject()->FindInChildren<Collider>() : nullptr;
  if (!collider) {
    // Reached for an empty target as well, so `target` can be null here.
    Log::Info("No Collider found on {0}", ZoExtensions::GetNameSafe(target));
    co_return;
  }
  auto attack = MakePooledShared<LarvaeBody::MoveTask>();
  attack->goal = VPSpatialTarget(collider->GetTransform());
  attack->followIndefinitely = true;
  _larvae->AssignMovementTask(attack);
  co_return;
}

}  // namespace vp
