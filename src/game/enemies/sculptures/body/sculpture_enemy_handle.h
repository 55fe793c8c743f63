#pragma once

#include "game/enemies/framework/vp_enemy.h"

namespace vp {

class BehaviorTreeComponent;
class SculptureBase;

/// What the enemy groups see of an older sculpture: it sits on the sculpture's parent, forwards
/// aggro, damage and defeat to it, and resets it by making a fresh one from its template.
class SculptureEnemyHandle : public VPEnemy {
 public:
  static constexpr std::string_view k_btVarIsAggroed = "IsAggroed";

  Ref<SculptureBase> sculpture;
  Ref<BehaviorTreeComponent> behaviorRunner;
  Ref<SceneObject> sculpturePrefab;
  bool forceAggroFlag = false;
  bool dieOnFall = false;
  bool wasAggroed = false;  // once set, every later reset aggroes the new sculpture

  void DoReset() override;
  float GetRemainingHealth() const override;
  float GetMaxHealth() const override { return kMaxHealth; }
  bool IsDefeated() const override;
  VPTransform GetBodyTrans() const override;
  VPTransform GetRespawnTrans() const override;
  /// The force flag, else the tree's "IsAggroed"; a tree without it is not aggroed.
  bool IsAggroed() const override;
  /// Enables the tree and wakes the sculpture half a second later.
  void Aggro() override;
  /// Lowers the health only: a handle's damage never kills.
  void TakeDamage(float damage, Ref<Transform> perpetrator) override;
  /// The group's kill-all kills the sculpture itself.
  void Kill() override;

  void StopAggro();
  /// Raises the defeat event.
  void Waskilled();

 protected:
  void WhenStarted() override;
  void EveryFrame() override;
  virtual void DelaysCanBeHere() {}

 private:
  VP_DESCRIBED(SculptureEnemyHandle);

  static constexpr float kMaxHealth = 10.0f;
  static constexpr float kWakeDelay = 0.5f;  // seconds from aggro to waking

  Routine DelayActivationAwake(float secDelay);

  Ref<Transform> ogTransform;  // the sculpture's own, so a reset happens where it stands
};

}  // namespace vp
