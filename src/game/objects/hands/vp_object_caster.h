#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "game/objects/object/vp_2d_interactable.h"

namespace vp {

class VPObject;

/// The pointer of the flat-screen mode: a ray that remembers what it last hit.
class VPObjectCaster final : public Component {
 public:
  float _maxDistance = 2.0f;
  Ref<Transform> _castOrigin;
  /// Loose objects, outside and in, and the cockpit's controls, as of its wake.
  LayerMask _layerMask;

  bool SearchForObject(RayHit& hit);
  /// Those of the layers that lie in the space the player sees: the interior shares its
  /// coordinates with the world, of which the player sees only one there.
  static LayerMask InActiveSpace(LayerMask layers);
  /// From the origin along its forward axis.
  Ray GetRay() const;
  /// On or above the collider of the last search that hit.
  template <class T>
  bool IsOfType(Ref<T>& value) const {
    value = _lastHitCollider ? _lastHitCollider->FindInParents<T>() : nullptr;
    return static_cast<bool>(value);
  }
  bool IsVP2DInteractable(Ref<IVP2DInteractable>& interactable) const {
    return IsOfType(interactable);
  }

 private:
  VP_DESCRIBED(VPObjectCaster);

  void WhenWoken() override;

  Ref<Collider> _lastHitCollider;
};

/// Marks a flat-screen interactable that takes both hands, and says what each of them holds.
class VP2DTwoHandedObj final : public Component {
 public:
  Ref<VPObject> GetLeftHandObj() const { return _leftHandObj; }
  Ref<VPObject> GetRightHandObj() const { return _rightHandObj; }

 private:
  VP_DESCRIBED(VP2DTwoHandedObj);

  Ref<VPObject> _leftHandObj;
  Ref<VPObject> _rightHandObj;
};

}  // namespace vp
