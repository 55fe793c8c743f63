#pragma once

#include <vector>

#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"

namespace vp {

class BehaviorTreeComponent;
class MechHitter;
class RigidBody;

/// A trigger zone of a Tresk leg that follows an object and says when the mech comes and goes.
class PlayerTriggerTreskLeg final : public Component {
 public:
  Event<> playerInRangeEvent;
  Event<> playerOutOfRangeEvent;

  void PlayerInsideAttack() { playerInRangeEvent.Raise(); }
  void PlayerOutsideStopAttack() { playerOutOfRangeEvent.Raise(); }

 private:
  VP_DESCRIBED(PlayerTriggerTreskLeg);

  void EveryFrame() override;

  Ref<Transform> followThisObject;
};

/// Lowers the Tresk's root one place at each hit, easing out.
class MoveDownRootTresk final : public Component {
 public:
  void GotDamage();
  void MoveOnce();
  void MoveBackOnce();

 private:
  VP_DESCRIBED(MoveDownRootTresk);

  Routine MoveOnePlace(int place, float time);

  bool moveNow = false;
  float moveTime = 2.5f;  // seconds
  Ref<Transform> initialPos;
  Ref<VPAudioEvent> airPressureSound;
  int count = 0;
  std::vector<Ref<Transform>> positionsToMove;
  RoutineHandle moveTresk;
};

/// Marks the Tresk's eye for the scene; it does nothing itself.
class TreskDeathEvent final : public Component {
 public:
  Ref<SceneObject> eyeVulnerable;

 private:
  VP_DESCRIBED(TreskDeathEvent);
};

/// Marks a floor that a Tresk touches; it does nothing itself.
class FloorTouchTresk final : public Component {
 private:
  VP_DESCRIBED(FloorTouchTresk);
};

/// A hanging, many-legged older sculpture that kicks at the mech and comes apart when it dies.
class TreskSculpture final : public SculptureBase {
 public:
  void OnDamageReceived(float damage, Ref<SceneObject> part) override;
  void Dead() override;
  void WakeUp() override;
  void activateTriggers(bool activate);

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(TreskSculpture);

  static constexpr float kCollapseTime = 1.0f;  // seconds the root mesh falls before it freezes

  Routine C_Collapse();

  Ref<BehaviorTreeComponent> myBrain;
  std::vector<Ref<SceneObject>> rootLegControllers;
  Ref<SceneObject> Rivet;
  Ref<SceneObject> rootMesh;
  Ref<RigidBody> rootMeshRB;
  Ref<SceneObject> legs;
  std::vector<Ref<PlayerTriggerTreskLeg>> attackTriggers;
  std::vector<Ref<MechHitter>> mechHitters;
  Ref<MoveDownRootTresk> rootTresk;
};

/// The Tresk's handle. In place of the fall checks it has a developer key that aggroes it.
class SculptureEnemyHandleTresk final : public SculptureEnemyHandle {
 protected:
  void EveryFrame() override;

 private:
  VP_DESCRIBED(SculptureEnemyHandleTresk);

  Ref<TreskSculpture> treskSculpture;
};

}  // namespace vp
