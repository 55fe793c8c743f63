#pragma once

#include "game/core/components/contacts/object_trigger.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LarvaeBody;

/// The larva's senses: it passes on what happens to the larva, and decides nothing.
class LarvaePerception final : public VPObjectBehavior {
 public:
  Ref<LarvaeBody> body;
  /// On the body collider.
  Ref<ObjectTrigger> bodyCollisionNotifier;

  Event<LarvaeBody&> onGrabbed;
  Event<LarvaeBody&> onDropped;
  Event<LarvaeBody&, const Collision&> onCollision;
  Event<LarvaeBody&, Collider&> onTrigger;
  /// After each of the two above.
  Event<LarvaeBody&, Collider&> onCollisionOrTrigger;
  Event<ShopVacTool&, float> onVacuumSuck;  ///< With the distance to the tool.
  Event<ShopVacTool&, float> onVacuumBlow;
  Event<LarvaeBody&, MindHandTool&> onMindHandPull;
  Event<bool> onCullStateChange;  ///< Whether it is now culled.

  void OnMindHandPull(MindHandTool& hand, Vec3 desiredObjVelocity) override;
  void OnVacuumSuck(ShopVacTool& tool, float distToTool) override;
  void OnVacuumBlow(ShopVacTool& tool, float distToTool) override;
  /// The larva claims its culling: the object leaves its renderers alone.
  bool OnRoomCulledChange() override;

 private:
  VP_DESCRIBED(LarvaePerception);

  void WhenStarted() override;
  void WhenDestroyed() override;

  void OnLarvaeGrabbed() { onGrabbed.Raise(*body); }
  void OnLarvaeDropped() { onDropped.Raise(*body); }
  void OnLarvaeCollisionEnter(ObjectTrigger& relay, const Collision& collision,
                              ObjectTrigger::ImpactType impact);
  void OnLarvaeTriggerEnter(ObjectTrigger& relay, Collider& other,
                            ObjectTrigger::ImpactType impact);
};

}  // namespace vp
