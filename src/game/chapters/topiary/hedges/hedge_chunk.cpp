#include "game/chapters/topiary/hedges/hedge_chunk.h"

#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(HedgeChunk, VPObjectBehavior) {
  VP_FIELDS(isIntact);
  VP_OPERATIONS(SetUpForSnail);
}

void HedgeChunk::AttemptVac(ShopVacTool& /*tool*/) {
  // TODO(topiary): only when it scatters and is not dissolved; it then flies to the tool's mouth.
  lastVacTime = Time::Now();
}

void HedgeChunk::OnDoReset() {
  isIntact = true;
  if (!GetSceneObject()->IsActiveSelf()) GetSceneObject()->SetActive(true);
  if (const Ref<VPObject> object = GetBaseObjSafe()) object->ungrabbable = false;
  // TODO(topiary): its leaves and surfaces as whole, its collider root on, its rest pose again,
  // not dissolved.
}

void HedgeChunk::SetUpForSnail() {
  isIntact = true;
  if (const Ref<VPObject> object = GetBaseObjSafe()) {
    object->isConsumable = true;
    object->ungrabbable = false;
  }
  // TODO(topiary): its collider root on, and not regrowing.
}

}  // namespace vp
