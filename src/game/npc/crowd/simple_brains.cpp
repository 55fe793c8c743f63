/*
 * Holds two small brains that drive a character's locomotion directly. The wandering one runs in a
 * loop: it chooses a target, assigns a walk, and the walk's callback either assigns the next walk
 * at once or does so after a rest. The other one passes a look target on when its presence
 * changes.
 */
#include "game/npc/crowd/simple_brains.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(SimpleWanderingAIBrain, Component) {
  VP_FIELDS(shouldUseOrderedTargets, navigator, randomWanderTargets, orderedWanderTargets,
            baseRestChance, extendedRestChance, shortRestDurations, longRestDurations);
}

void SimpleWanderingAIBrain::AssignRecursiveTasksToNavigator(Ref<Transform> prevTarget) {
  const Ref<Transform> target = ChooseWanderTarget(prevTarget);
  // Without a target no walk is assigned, so no callback follows and the loop ends here.
  if (!target) return;
  // Ends the look at the player that a long rest may have begun.
  navigator->GetLookAt()->ClearTarget();
  navigator->AssignMovementTask(target->GetPosition(), false,
                                [self = Ref<SimpleWanderingAIBrain>(this), target](bool) {
                                  // The walk may outlast this brain, hence the check. The
                                  // callback's flag is ignored, so the loop goes on however the
                                  // walk ended.
                                  if (self) self->OnWalkEnded(target);
                                });
}

Ref<Transform> SimpleWanderingAIBrain::ChooseWanderTarget(Ref<Transform> prevTarget) {
  const std::vector<Ref<Transform>>& targets =
      shouldUseOrderedTargets ? orderedWanderTargets : randomWanderTargets;
  if (shouldUseOrderedTargets && !targets.empty()) {
    // The index starts at -1, so three targets are visited as 0, 1, 2, 0.
    orderedTargetIndex = (orderedTargetIndex + 1) % static_cast<int>(targets.size());
    return targets[orderedTargetIndex];
  }
  std::vector<Ref<Transform>> choices = targets;
  std::erase(choices, nullptr);
  // Counted before the previous target is removed: with two targets one choice is left, which is
  // enough. Two entries for the same transform pass this count but can leave nothing, hence the
  // second test below.
  const bool hasEnough = choices.size() >= 2;
  std::erase(choices, prevTarget);
  if (hasEnough && !choices.empty()) return choices[Random::Index(choices.size())];
  Log::Error("Error! Need more than 1 random wander target, have {}", targets.size());
  return nullptr;
}

void SimpleWanderingAIBrain::OnWalkEnded(Ref<Transform> target) {
  if (Random::Value() >= baseRestChance) return AssignRecursiveTasksToNavigator(target);
  // With the default chances about 67% of walks lead straight to the next, 23% to a short rest and
  // 10% to a long one.
  const bool isLong = Random::Value() < extendedRestChance;
  const float rest = (isLong ? longRestDurations : shortRestDurations).RandomInRange();
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  if (isLong && player) navigator->GetLookAt()->SetTarget(player->dataBodyRoot);
  ZoExtensions::delayedFunction(
      this, [this, target] { AssignRecursiveTasksToNavigator(target); }, rest);
}

VP_DESCRIBE(SimpleLookAtNpcBrain, Component) { VP_FIELDS(npc, lookAtTarget); }

void SimpleLookAtNpcBrain::EveryFrame() {
  const bool hasTarget = static_cast<bool>(lookAtTarget);
  if (hasTarget == lastAssignedLookAtTarget) return;
  lastAssignedLookAtTarget = hasTarget;
  npc->GetLookAt()->SetTarget(lookAtTarget);
}

}  // namespace vp
