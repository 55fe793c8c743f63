/*
 * Passes what happens to a larva's object on to its own events, so that the larva's other
 * components can listen in one place. WhenStarted hooks the object's grab and drop events and the
 * notifier's contacts, while the pull and vacuum overrides raise their event first and then run
 * the base behaviour. Handlers that report the larva dereference body, so it must be set before
 * the first event, and bodyCollisionNotifier before WhenStarted.
 */
#include "game/enemies/larvae/body/larvae_perception.h"

#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(LarvaePerception, VPObjectBehavior) {
  VP_FIELDS(body, bodyCollisionNotifier, onGrabbed, onDropped, onCollision, onTrigger,
            onCollisionOrTrigger, onVacuumSuck, onVacuumBlow, onMindHandPull, onCullStateChange);
}

void LarvaePerception::WhenStarted() {
  const Ref<VPObject> object = GetBaseObjSafe();
  object->onBecomeGrabbed.Add(*this, &LarvaePerception::OnLarvaeGrabbed);
  object->onDropped.Add(*this, &LarvaePerception::OnLarvaeDropped);
  bodyCollisionNotifier->OnAnyCollision.Add(*this, &LarvaePerception::OnLarvaeCollisionEnter);
  bodyCollisionNotifier->OnAnyTriggerEnter.Add(*this, &LarvaePerception::OnLarvaeTriggerEnter);
}

void LarvaePerception::WhenDestroyed() {
  // The object may already be gone at teardown, and then there is nothing to unhook from it.
  if (const Ref<VPObject> object = GetBaseObjSafe()) {
    object->onBecomeGrabbed.RemoveAll(*this);
    object->onDropped.RemoveAll(*this);
  }
}

void LarvaePerception::OnLarvaeCollisionEnter(ObjectTrigger& /*relay*/, const Collision& collision,
                                              ObjectTrigger::ImpactType /*impact*/) {
  // Plain collision listeners run first, so a kill decided by EnemyLarvaeBrain has already
  // happened when the combined event goes out.
  onCollision.Raise(*body, collision);
  onCollisionOrTrigger.Raise(*body, *collision.collider);
}

void LarvaePerception::OnLarvaeTriggerEnter(ObjectTrigger& /*relay*/, Collider& other,
                                            ObjectTrigger::ImpactType /*impact*/) {
  onTrigger.Raise(*body, other);
  onCollisionOrTrigger.Raise(*body, other);
}

void LarvaePerception::OnMindHandPull(MindHandTool& hand, Vec3 desiredObjVelocity) {
  // Listeners learn of the pull but not of the wanted velocity, which goes to the base alone.
  onMindHandPull.Raise(*body, hand);
  VPObjectBehavior::OnMindHandPull(hand, desiredObjVelocity);
}

void LarvaePerception::OnVacuumSuck(ShopVacTool& tool, float distToTool) {
  onVacuumSuck.Raise(tool, distToTool);
  VPObjectBehavior::OnVacuumSuck(tool, distToTool);
}

void LarvaePerception::OnVacuumBlow(ShopVacTool& tool, float distToTool) {
  onVacuumBlow.Raise(tool, distToTool);
  VPObjectBehavior::OnVacuumBlow(tool, distToTool);
}

bool LarvaePerception::OnRoomCulledChange() {
  onCullStateChange.Raise(GetBaseObjSafe()->IsCulled());
  return true;
}

}  // namespace vp
