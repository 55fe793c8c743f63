#pragma once

#include <vector>

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Joint;
class ObjectTrigger;
class PlugGun;
class SmashObject;

/// A boxer's two gloves on cords and what they are fired at.
class BoxingEnemy final : public Component {
 public:
  enum class State { targeting = 0, punch = 1, idle = 2 };

  static constexpr float k_punchTime = 0.5f;  // seconds a punch routine lasts after firing

  Ref<PlugGun> rightGlove;
  Ref<PlugGun> leftGlove;
  Ref<SceneObject> punchTarget;
  State state = State::idle;

  /// With none, the mech's interior root.
  void SetTarget(Ref<SceneObject> target);
  /// Fires the glove at the target; a glove that is not at rest fires nothing.
  Routine PunchTarget(Ref<PlugGun> gunToFire);
  void SwitchState(State s);
  /// About a second of turning to face the target.
  Routine LockOnTarget();

 private:
  VP_DESCRIBED(BoxingEnemy);

  void WhenStarted() override { SwitchState(State::targeting); }

  float _targetingTimer = 0.0f;
};
VP_ENUM(BoxingEnemy::State, targeting, punch, idle);

/// A wall of gloves that punch one after another at random intervals while it is active.
class BoxingGloveWall final : public Component {
 public:
  void ActivateWall();
  void DisableWall() { _wallActive = false; }
  bool IsWallActive() const { return _wallActive; }
  int GetCurrentGlove() const { return _currentGlove; }

 private:
  VP_DESCRIBED(BoxingGloveWall);

  Routine C_Wall();

  std::vector<Ref<PlugGun>> WallOfPlugGuns;
  int _currentGlove = 0;
  bool _wallActive = false;
};

/// Gloves that all punch once when something enters the trigger volume.
class TriggerBoxingGlove final : public Component {
 private:
  VP_DESCRIBED(TriggerBoxingGlove);

  void WhenTriggerEntered(Collider& other) override;

  std::vector<Ref<PlugGun>> _boxGlove;
};

/// The hanging bag that Rezovudov spars with: it drops when smashed or vacuumed.
class PunchingBag final : public VPObjectBehavior {
 public:
  bool hanging = true;

  void Initialize();
  void OnVacuumIn(ShopVacTool& tool) override;
  void DetachFromJoint(const Collision& collision);

 private:
  VP_DESCRIBED(PunchingBag);

  void Detach();

  Ref<SmashObject> smashScript;
  Ref<Joint> joint;
  Ref<ObjectTrigger> collisions;
};

/// A platform of the destroyed gym; it only carries its setting.
class DestroyedGymPlatform final : public Component {
 public:
  float TimeAllowedOnPlatform = 5.0f;  // seconds
  bool ResetIgnoresCheckpoints() const { return true; }

 private:
  VP_DESCRIBED(DestroyedGymPlatform);
};

}  // namespace vp
