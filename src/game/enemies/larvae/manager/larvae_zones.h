#pragma once

#include "engine/scene/component.h"
#include "game/enemies/larvae/arena/larvae_arena_stats.h"
#include "game/enemies/larvae/body/larvae_body.h"

namespace vp {

class LarvaeArenaMetadata;
class OnTriggerEnterExitHelper;
class VPBehaviorTree;
class VPObject;

/// Bans larvae while the mech is inside it, or inside any of its child volumes: those outside the
/// mech die at once, silently, and ambient groups stop until it has left them all.
class LarvaeFreeZone final : public Component {
 public:
  void ForceExitLarvaeFreeZone();
  bool IsBanningLarvae() const { return _noLarvaeAllowed; }

 private:
  VP_DESCRIBED(LarvaeFreeZone);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override { OnEnter(other, this); }
  void WhenTriggerExited(Collider& other) override { OnExit(other, this); }
  void WhenDestroyed() override { LiftBan(); }

  void OnChildEnter(Collider& other, OnTriggerEnterExitHelper& reporter);
  void OnChildExit(Collider& other, OnTriggerEnterExitHelper& reporter);
  void OnEnter(Collider& other, Ref<Component> reporter);
  void OnExit(Collider& other, Ref<Component> reporter);
  bool IsMech(Collider& other) const;
  void LiftBan();

  bool _useChildColliders = true;
  bool _alsoDestroyDrones = true;

  bool _noLarvaeAllowed = false;
  /// The volumes that hold the mech now, in the order it entered them.
  std::vector<Ref<Component>> occupiedBounds;
};

/// Kills the larvae that enter it.
class LarvaeKillTrigger final : public Component {
 private:
  VP_DESCRIBED(LarvaeKillTrigger);

  void WhenTriggerEntered(Collider& other) override;

  bool larvaePlayKillFeedback = true;
};

/// Drives one larva's body by hand, for trying things out.
class LarvaePuppeteer final : public Component {
 public:
  void SpawnNewTarget();
  void MoveToTarget();
  void AbortBodytask();
  void JumpToTarget();
  void Teleport();
  void InfestTarget();
  void EatTarget(bool shouldEat);
  void ExitInfest();
  void Kill();
  void Reset();
  void SetAnimation(LarvaeBody::AnimState state);
  void StandAtAttention();
  void LeapToTarget();
  void SetBehaviorEnabled(bool isEnabled);
  /// 0 left, 1 right.
  void InfestPlayerTool(int side);

 private:
  VP_DESCRIBED(LarvaePuppeteer);

  Ref<LarvaeBody> larvae;
  Ref<VPObject> debugTargetObject;
  Ref<SceneObject> targetSpawnTemplate;
  Ref<VPBehaviorTree> behaviorTree;
  Ref<Transform> lastTargetParent;
  VPTransform lastTargetTrans;
};

/// A larva record to choose from, drawn at start.
class PlaceholderSelectableLarvae final : public Component {
 public:
  const LarvaeArenaStats& GetStats() const { return stats; }

 private:
  VP_DESCRIBED(PlaceholderSelectableLarvae);

  void WhenStarted() override;

  Ref<LarvaeArenaMetadata> metadata;
  LarvaeArenaStats stats;
};

/// Does nothing; older content still names it.
class VacuumableLarvaeSpawnBehavior final : public Component {
 private:
  VP_DESCRIBED(VacuumableLarvaeSpawnBehavior);
};

}  // namespace vp
