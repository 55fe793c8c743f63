#pragma once

#include <optional>

#include "engine/math/curve.h"
#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class ScrunchBud;
class VPAudioEvent;

/// The bud as a thing in the world. It sticks to the ground that it landed on, and grabbing it
/// folds space and carries the player there in one jump.
class HookTargetObjBehavior final : public VPObjectBehavior, public IAbilityRestricter {
 public:
  /// With the collider that the target is deployed to.
  using HookTargetEvent = Event<Ref<Collider>>;

  /// How high above the ground it hovers, in metres.
  static constexpr float kHoverHeight = 1.5f;

  static inline HookTargetEvent OnHookDeployedEvent, OnHoverHookEvent, OnGrabHookEvent;
  static inline Event<Vec3> OnScrunchBeginEvent;  ///< With where the scrunch ends.

  Ref<Collider> LastScrunchedToCollider;
  bool isDummyScrunch = false;  ///< Grabbing it starts nothing.

  /// The point and the normal are in the collider's space. A spawn count of -1 means the present
  /// one, and no normal means straight up.
  void SetDeployedTarget(Collider& collider, Vec3 localTarget, int groundSpawnCount = -1,
                         std::optional<Vec3> localNormal = {});
  void ClearDeployedTarget() { deployedToCollider = nullptr; }
  Ref<Collider> GetDeployedToCollider() const { return deployedToCollider; }

  bool IsScrunchRoutineActive() const { return isScrunchRoutineActive; }
  bool IsPastScrunchRoutinePause() const;
  /// The locomotion calls this in every physics step of a scrunch.
  void TickScrunch();
  /// Refuses the body switch; it is asked only during a scrunch.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnHoverEnter(IGrabber& grabber) override;
  void OnHoverExit(IGrabber& grabber) override;

 private:
  VP_DESCRIBED(HookTargetObjBehavior);

  /// The way that the player's root has to go, as things stand now.
  struct Route {
    Vec3 start, end, target, direction;
    float length = 0.0f;
  };

  void EveryPhysicsStep() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenDestroyed() override;

  bool IsGroundSound() const;
  void AnimateShells(bool start, bool playStartSound);
  Routine HoverAnim(bool start, bool playStartSound);

  Route GetRoute() const;
  /// Seconds since the opening pause ended; negative during it.
  float GetElapsed() const;
  void StartScrunch();
  Routine C_Blink(float fadeOutSeconds);
  Quat GetTurnTowardsTarget() const;
  void Compress(float elapsed);
  void Jump(const Route& route);
  void AbandonScrunch();
  void EndScrunch();

  std::vector<Ref<Transform>> shells;
  Ref<VPAudioEvent> open, close, interact;
  Ref<ScrunchBud> BudTool;
  Curve ScrunchProgressCurve, ScrunchCompleteCurve, OpenAnimCurve, ScrunchRotCurve;
  float ScrunchSpeed = 10.0f;       // m/s
  float ScrunchCompleteDur = 0.5f;  // of the release; also the shortest compression
  float OpenAnimDur = 0.25f;

  Ref<Collider> deployedToCollider;
  int deployedToColSpawnCount = 0;
  Vec3 deployedToColOffset;
  Vec3 deployedToColNormal;
  bool handledMove = false;  // this step placed it
  RoutineHandle hoverAnim;
  std::vector<Vec3> shellInitPos, shellCurPos;

  bool isScrunchRoutineActive = false;
  Ref<Transform> scrunchStartMotionRoot;
  bool completedScrunch = false;
  bool retracted = false;
  float scrunchStartTime = 0.0f;
  float scrunchDur = 0.0f;
  float lastRotT = 0.0f;
  Quat rotToApply;
  Vec3 unscrunchStartPos, unscrunchEndPos;
};

/// Lets a scripted scene deploy a hook target where a placeholder stands.
class DummyHookTargetSetUp final : public Component {
 public:
  void TheSwap(Ref<HookTargetObjBehavior> target);

 private:
  VP_DESCRIBED(DummyHookTargetSetUp);

  Ref<HookTargetObjBehavior> hookTarget;  // the placeholder
  Ref<Collider> floorColToGo;
};

}  // namespace vp
