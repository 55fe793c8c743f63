#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class IGrabber;
class LarvaeBody;
class MindHandTool;
class ShopVacTool;
class VPObject;

enum class RegurgitationDestination { Default = 0, InnerWorld = 1, OuterWorld = 2 };
VP_ENUM(RegurgitationDestination, Default, InnerWorld, OuterWorld);

/// What makes a `VPObject` a battery, a lever or a pot. It stands on the object or below it, and
/// gets every hook whether it is enabled or not.
class VPObjectBehavior : public Component {
 public:
  /// Set by `OnAwake`.
  Ref<VPObject> baseObj;

  /// `baseObj`, or before that is set the object on this same scene object.
  Ref<VPObject> GetBaseObjSafe();
  bool GetNeedsEntityMaterials() const { return needsEntityMats; }
  void SetNeedsEntityMaterials(bool needs);

  /// Lower priorities get each hook first; equal ones go in hierarchy order.
  virtual int GetBehaviorPriority() const { return 100; }
  /// When the object wakes, which may be before or after this component does. Overrides call it.
  virtual void OnAwake(VPObject& object);
  virtual void OnStart() {}
  virtual void OnGrabInitialize(IGrabber& /*newGrabber*/) {}
  virtual void OnGrabRelease(IGrabber& /*releasingGrabber*/) {}
  /// What the claw's leash takes in place of the object. The first answer wins.
  virtual Ref<VPObject> GetLeashObjectBaseOverride() { return nullptr; }
  virtual void OnBreak() {}
  virtual void OnHoverEnter(IGrabber& /*grabber*/) {}
  virtual void OnHoverStay(IGrabber& /*grabber*/) {}
  virtual void OnHoverExit(IGrabber& /*grabber*/) {}
  virtual void OnMindHandPull(MindHandTool& /*hand*/, Vec3 /*desiredObjVelocity*/) {}
  virtual void OnCollisionEntered(const Collision& /*collision*/) {}
  virtual void OnGrabFixedUpdate() {}
  virtual void OnGrabUpdate() {}
  virtual void OnEnterMech() {}
  virtual void OnRegurgitate(RegurgitationDestination /*dest*/, Vec3 /*positionHint*/,
                             bool& positionHintUsed) {
    positionHintUsed = false;
  }
  virtual void OnVacuumIn(ShopVacTool& /*tool*/) {}
  virtual void OnVacuumSuck(ShopVacTool& /*tool*/, float /*distToTool*/) {}
  virtual void OnVacuumIdle(ShopVacTool& /*tool*/, float /*distToTool*/) {}
  virtual void OnVacuumTriggerExit(ShopVacTool& /*tool*/) {}
  virtual void OnVacuumBlow(ShopVacTool& /*tool*/, float /*distToTool*/) {}
  /// The object comes loose only if all agree.
  virtual bool OnDetach() { return true; }
  virtual void OnDoReset() {}
  virtual void OnInfesterAdded(LarvaeBody& /*infester*/) {}
  virtual void OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& /*eaters*/) {}
  virtual bool CanHoldingHandTeleport() { return true; }
  /// At a desk, where no hand turns or throws a control, a pointer hand that has taken it works it
  /// at once and lets go. True for a control that is worked so.
  virtual bool WorkFromDesk() { return false; }
  virtual bool HoldThroughDeath() { return false; }
  /// The least length of the claw's leash.
  virtual float GrabMinLength() { return 0.0f; }
  /// True keeps the object's own explosion from running.
  virtual bool OnLazerExplode(Vec3 /*relativeVelocity*/) { return false; }
  virtual void OnLazerHit(Vec3 /*relativeVelocity*/) {}
  /// True keeps the object from switching its renderers.
  virtual bool OnRoomCulledChange() { return false; }
  virtual void OnRoomChanged() {}

 private:
  VP_DESCRIBED(VPObjectBehavior);

  bool needsEntityMats = false;
};

}  // namespace vp
