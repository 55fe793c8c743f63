/*
 * Casts the flat-screen pointer's ray against the layers of the space the player is in, and lets
 * FindNearTheDot look beside it for something usable. The collider found is kept for IsOfType to
 * query afterwards.
 */
#include "game/objects/hands/vp_object_caster.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/hands/near_the_dot.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {

VP_DESCRIBE(VPObjectCaster, Component) { VP_FIELDS(_maxDistance, _castOrigin); }

void VPObjectCaster::WhenWoken() {
  _layerMask = LayerMask::Named({"ExteriorDynamic", "InteriorDynamic", "InteriorControls"});
}

Ray VPObjectCaster::GetRay() const {
  return {_castOrigin->GetPosition(), _castOrigin->GetForward()};
}

LayerMask VPObjectCaster::InActiveSpace(LayerMask layers) {
  const LayerMask interior = VPStaticInterior::interiorLayers;
  const bool isInside = VPStaticInterior::GetActiveSpace() == VPSpaces::MechInterior;
  // Inside, only interior layers stay in the mask; elsewhere, only the rest do.
  return layers & (isInside ? interior : ~interior);
}

bool VPObjectCaster::SearchForObject(RayHit& hit) {
  const LayerMask layers = InActiveSpace(_layerMask);
  const auto firstHit = [&](const Ray& line) -> std::optional<RayHit> {
    // Colliders on layers outside the mask neither count nor block the line.
    const RayHit found = Physics::Raycast(line, _maxDistance, layers);
    return found ? std::optional(found) : std::nullopt;
  };
  // A thing that the pointer's users act on, near the dot where the dot is on none.
  const auto isAThing = [](const RayHit& found) {
    const Collider& collider = *found.collider;
    return collider.FindInParents<VPObject>() || collider.FindInParents<IVP2DInteractable>() ||
           collider.FindInParents<ObjectButtonReal>();
  };
  // A hit on a plain surface also counts as found, so callers still have to ask what it is. On a
  // miss hit is emptied, while _lastHitCollider keeps its earlier value.
  hit = FindNearTheDot(GetRay(), firstHit, isAThing).value_or(RayHit{});
  if (hit) _lastHitCollider = hit.collider;
  return static_cast<bool>(hit);
}

VP_DESCRIBE(VP2DTwoHandedObj, Component) { VP_FIELDS(_leftHandObj, _rightHandObj); }

}  // namespace vp
