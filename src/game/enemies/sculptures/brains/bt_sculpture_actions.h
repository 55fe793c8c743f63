#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour/behavior_tree_task.h"
#include "game/enemies/framework/bt_body_work.h"
#include "game/enemies/sculptures/body/npc_base.h"

namespace vp {

class VPSculptureEnemyBase;

/// The base of the tasks that steer an older sculpture's body. Movement tasks and routines that a
/// task registers end with its run.
class BTNPCAction : public BehaviorTreeAction,
                    public BTBodyWork<std::shared_ptr<NPCBase::npcMoveTask>> {
 public:
  static constexpr std::string_view k_categoryName = "Sculpture & BTNpc";

  void OnAwake() override;
  void OnStart() override;
  void OnEnd() override;

 protected:
  Ref<NPCBase> npcBase;  // found at each start

 private:
  VP_DESCRIBED(BTNPCAction);
};

/// The base of the tasks that steer a newer sculpture enemy. Routines that a task registers end
/// with its run.
class BTSculptureAction : public BehaviorTreeAction {
 public:
  static constexpr std::string_view k_categoryName = "Sculpture & BTNpc";

  void OnAwake() override;
  void OnStart() override;
  void OnEnd() override;

  RoutineHandle RegisterCoroutine(RoutineHandle routine);

 protected:
  Ref<VPSculptureEnemyBase> sculptureBase;  // found at each start

 private:
  VP_DESCRIBED(BTSculptureAction);

  static constexpr size_t kListCapacity = 4;

  std::vector<RoutineHandle> activeCoroutines;
};

/// Succeeds while the mech stands within `radius` of the body; nothing blocks the view.
class BTNPCCanSeeMech final : public BehaviorTreeConditional {
 public:
  static constexpr std::string_view k_categoryName = "Sculpture & BTNpc";

  void OnAwake() override;
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BTNPCCanSeeMech);

  float radius = 10.0f;  // metres
  Ref<Transform> mechRoot;
  Ref<NPCBase> npcBase;
};

}  // namespace vp
