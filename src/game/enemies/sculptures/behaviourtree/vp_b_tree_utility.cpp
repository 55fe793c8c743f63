/*
 * Turns the loosely typed values of tree variables into the targets, transforms and game objects
 * that tasks work with. Each lookup clears its output first, tries the casts in a fixed order and
 * returns whether it ended with something usable. The shared-pointer overloads deal with a missing
 * variable and leave the rest to the reference ones. Nothing is kept between calls.
 */
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"

#include "engine/scene/scene_object.h"
#include "game/npc/vp_spatial_target.h"
#include "game/objects/object/vp_object.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

BehaviorTreeStatus VPBTreeUtility::BoolToSuccessStatus(bool isSuccessful) {
  return isSuccessful ? BehaviorTreeStatus::Success : BehaviorTreeStatus::Failure;
}

bool VPBTreeUtility::TryGetTargetFromVar(const BehaviorTreeVariable& input,
                                         VPSpatialTarget& target) {
  // Held in a local because the pointers that get_if returns below point into it.
  const BehaviorTreeValue value = input.GetValue();
  target = VPSpatialTarget::None;
  if (const Ref<Object>* object = std::get_if<Ref<Object>>(&value)) {
    if (const Ref<SceneObject> sceneObject = object->As<SceneObject>()) {
      target = VPSpatialTarget(sceneObject->GetTransform());
    } else if (const Ref<Component> component = object->As<Component>()) {
      target = VPSpatialTarget(component->GetTransform());
    }
  } else if (const Vec3* point = std::get_if<Vec3>(&value)) {
    target = VPSpatialTarget(*point);
  }
  // A reference that fits neither cast leaves the target at None, and a target that was set still
  // has to pass its own validity check.
  return target.IsSetAndValid();
}

bool VPBTreeUtility::TryGetTargetFromVar(const std::shared_ptr<BehaviorTreeVariable>& input,
                                         VPSpatialTarget& target) {
  if (input) return TryGetTargetFromVar(*input, target);
  // Cleared here too, so a caller that reuses its target doesn't keep the previous answer.
  target = VPSpatialTarget::None;
  return false;
}

bool VPBTreeUtility::TryGetTransformFromVar(const BehaviorTreeVariable& input,
                                            Ref<Transform>& trans) {
  const Ref<Object> object = input.Get<Ref<Object>>();
  trans = nullptr;
  if (const Ref<SceneObject> sceneObject = object.As<SceneObject>()) {
    trans = sceneObject->GetTransform();
  } else if (const Ref<Component> component = object.As<Component>()) {
    trans = component->GetTransform();
  }
  return static_cast<bool>(trans);
}

bool VPBTreeUtility::TryGetVPObjectFromVar(const BehaviorTreeVariable& input,
                                           Ref<VPObject>& outObj) {
  const Ref<Object> object = input.Get<Ref<Object>>();
  outObj = nullptr;
  // The first cast that succeeds decides, so a behaviour answers with its baseObj even when that
  // is null, without a search of its scene object. The general component case comes last, as it
  // would otherwise take any narrower type that is also a component.
  if (const Ref<VPObject> vpObject = object.As<VPObject>()) {
    outObj = vpObject;
  } else if (const Ref<VPObjectBehavior> behavior = object.As<VPObjectBehavior>()) {
    outObj = behavior->baseObj;
  } else if (const Ref<SceneObject> sceneObject = object.As<SceneObject>()) {
    outObj = sceneObject->FindComponent<VPObject>();
  } else if (const Ref<Component> component = object.As<Component>()) {
    outObj = component->GetSceneObject()->FindComponent<VPObject>();
  }
  return static_cast<bool>(outObj);
}

bool VPBTreeUtility::TryGetVPObjectFromVar(const std::shared_ptr<BehaviorTreeVariable>& input,
                                           Ref<VPObject>& outObj) {
  if (input) return TryGetVPObjectFromVar(*input, outObj);
  outObj = nullptr;
  return false;
}

}  // namespace vp
