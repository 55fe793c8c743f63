#include "game/chapters/topiary/props/rootable_object_behavior.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(RootableObjectBehavior, VPObjectBehavior) { VP_OPERATIONS(Root); }

void RootableObjectBehavior::Root() {
  if (currentBushState != BushState::Detached) return;
  currentBushState = BushState::Rooted;
  baseObj->rb->SetKinematic(true);
}

}  // namespace vp
