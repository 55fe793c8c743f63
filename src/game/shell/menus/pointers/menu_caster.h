#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"

namespace vp {
class Camera;
class GraphicRayCaster;
}  // namespace vp

namespace vp::Vennport::Menus {

/// Finds what a ray rests on, on the canvases that have a collider on the layer "UI".
class MenuCaster {
 public:
  /// The ray runs along the origin's forward axis.
  MenuCaster(Ref<Transform> castOrigin, Ref<Camera> camera);
  virtual ~MenuCaster() = default;

  /// The `T` of the topmost element hit. The ray ends at any element, and otherwise far away.
  template <class T>
  Ref<T> Cast(Vec3& castEndPosition) {
    const Ref<SceneObject> element = CastForElement(castEndPosition);
    return element ? element->FindComponent<T>() : nullptr;
  }

  Ref<Transform> GetCastOrigin() const { return _castOrigin; }
  /// The ray of the last cast.
  Ray GetRay() const { return {_castOrigin->GetPosition(), _castOrigin->GetForward()}; }

 protected:
  virtual Ref<SceneObject> CastForElement(Vec3& castEndPosition);

  Ref<Camera> _camera;
  Ref<Transform> _castOrigin;

 private:
  struct CachedCanvas {
    /// False, keeping the last canvas, when the collider's object has no ray caster.
    bool CheckCache(Ref<Collider> collider);

    Ref<Collider> _collider;
    Ref<GraphicRayCaster> _raycaster;
  };

  LayerMask _layerMask = LayerMask::Named({"UI"});
  CachedCanvas _cachedCanvas;
};

/// Points where the mouse does, from an origin of its own under `parent`.
class DebugMouseMenuCaster final : public MenuCaster {
 public:
  DebugMouseMenuCaster(Ref<Transform> castOrigin, Ref<Camera> camera, Ref<Transform> parent);

 private:
  Ref<SceneObject> CastForElement(Vec3& castEndPosition) override;
};

}  // namespace vp::Vennport::Menus
