#pragma once

#include <vector>

#include "engine/scene/transform.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class NpcLocomotion;

/// Walks from target to target for ever, and sometimes rests. In a long rest it watches the player.
class SimpleWanderingAIBrain final : public Component {
 public:
  void AssignRecursiveTasksToNavigator(Ref<Transform> prevTarget);
  /// Logs an error and answers nothing when there is no choice.
  Ref<Transform> ChooseWanderTarget(Ref<Transform> prevTarget);

 private:
  VP_DESCRIBED(SimpleWanderingAIBrain);

  void WhenStarted() override { AssignRecursiveTasksToNavigator(nullptr); }
  void OnWalkEnded(Ref<Transform> target);

  bool shouldUseOrderedTargets = false;
  Ref<NpcLocomotion> navigator;
  std::vector<Ref<Transform>> randomWanderTargets;
  std::vector<Ref<Transform>> orderedWanderTargets;
  float baseRestChance = 0.33f;
  float extendedRestChance = 0.3f;  // that a rest is a long one
  MinMaxRange shortRestDurations{0.2f, 2.0f};
  MinMaxRange longRestDurations{7.5f, 15.0f};

  int orderedTargetIndex = -1;
};

/// Keeps a character looking at a transform. It notices only that one comes or goes.
class SimpleLookAtNpcBrain final : public Component {
 public:
  Ref<Transform> lookAtTarget;

 private:
  VP_DESCRIBED(SimpleLookAtNpcBrain);

  void EveryFrame() override;

  Ref<NpcLocomotion> npc;

  bool lastAssignedLookAtTarget = false;
};

}  // namespace vp
