/*
 * Finds the UI element under a ray in two steps. A physics cast gives a point on a canvas
 * collider, and that point, projected to the camera's screen, goes to the graphic ray caster on
 * the collider's object. The mouse variant first turns its own origin towards the cursor, then
 * runs the same cast.
 */
#include "game/shell/menus/pointers/menu_caster.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace vp::Vennport::Menus {
namespace {

// Metres.
constexpr float _maxDistance = 1000.0f;
constexpr float kMouseAimDistance = 10.0f;

}  // namespace

MenuCaster::MenuCaster(Ref<Transform> castOrigin, Ref<Camera> camera)
    : _camera(camera), _castOrigin(castOrigin) {}

Ref<SceneObject> MenuCaster::CastForElement(Vec3& castEndPosition) {
  const Ray ray(_castOrigin->GetPosition(), _castOrigin->GetForward());
  // Set before the early returns, so that a miss, or a collider with no element at that point,
  // leaves the end 1000 metres out.
  castEndPosition = ray.GetPoint(_maxDistance);
  const RayHit hit = Physics::Raycast(ray, _maxDistance, _layerMask);
  if (!hit || !_cachedCanvas.CheckCache(hit.collider)) return nullptr;

  const auto elements = _cachedCanvas._raycaster->Raycast(_camera->WorldToScreen(hit.point).XY());
  if (elements.empty()) return nullptr;
  castEndPosition = hit.point;
  return elements.front().object;
}

bool MenuCaster::CachedCanvas::CheckCache(Ref<Collider> collider) {
  // The component is looked up anew only when the ray moves to another collider.
  if (collider == _collider) return true;
  const Ref<GraphicRayCaster> raycaster = collider->FindComponent<GraphicRayCaster>();
  if (!raycaster) return false;
  _collider = collider;
  _raycaster = raycaster;
  return true;
}

DebugMouseMenuCaster::DebugMouseMenuCaster(Ref<Transform> castOrigin, Ref<Camera> camera,
                                           Ref<Transform> parent)
    : MenuCaster(SceneObject::Create("Override Caster", parent)->GetTransform(), camera) {
  _castOrigin->SetPosition(castOrigin->GetPosition());
}

Ref<SceneObject> DebugMouseMenuCaster::CastForElement(Vec3& castEndPosition) {
  // An origin on the mouse ray's line aims true at every depth; one beside it crosses that line
  // only 10 metres along.
  _castOrigin->LookAt(_camera->ScreenToRay(Input::GetMousePosition()).GetPoint(kMouseAimDistance));
  return MenuCaster::CastForElement(castEndPosition);
}

}  // namespace vp::Vennport::Menus
