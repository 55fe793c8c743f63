/*
 * Ties a behaviour to its object and passes on its need for the object's own effects group, which
 * the object keeps a list of.
 */
#include "game/objects/object/vp_object_behavior.h"

#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(VPObjectBehavior, Component) {}

Ref<VPObject> VPObjectBehavior::GetBaseObjSafe() {
  // A failed search is not remembered, so the next call looks again.
  if (!baseObj) baseObj = FindComponent<VPObject>();
  return baseObj;
}

void VPObjectBehavior::SetNeedsEntityMaterials(bool needs) {
  needsEntityMats = needs;
  baseObj->SetBehaviorEntityFX(*this, needs);
}

void VPObjectBehavior::OnAwake(VPObject& object) { baseObj = object; }

}  // namespace vp
