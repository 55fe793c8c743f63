#include "game/objects/hands/vp_object_caster.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(VPObjectCaster, Component) { VP_FIELDS(_maxDistance, _castOrigin); }

void VPObjectCaster::WhenWoken() { _layerMask = LayerMask::Named({"ExteriorDynamic"}); }

bool VPObjectCaster::SearchForObject(RayHit& hit) {
  hit = Physics::Raycast({_castOrigin->GetPosition(), _castOrigin->GetForward()}, _maxDistance,
                         _layerMask);
  if (hit) _lastHitCollider = hit.collider;
  return static_cast<bool>(hit);
}

VP_DESCRIBE(VP2DTwoHandedObj, Component) { VP_FIELDS(_leftHandObj, _rightHandObj); }

}  // namespace vp
