/*
 * Feeds two sources of flashback glitch strength. The router pushes its four values to the live
 * timeline controllers every frame, while each proximity controller turns the camera's distance
 * from its collider into a strength of its own. Controllers that found a collider register in a
 * shared list at start and leave it on destruction, and a static query takes the maximum over that
 * list.
 */
#include "game/chapters/interior/zozivo/zozivo_glitch_fx.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/zozivo_flashback_timeline_controller.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(ZozivoGlitchFxTimelineRouter, Component) {
  VP_FIELDS(EffectStrengthFlashback1, EffectStrengthFlashback2, EffectStrengthFlashback3,
            EffectStrengthFlashback4);
}

void ZozivoGlitchFxTimelineRouter::EveryFrame() {
  for (const Ref<ZozivoFlashbackTimelineController>& controller :
       ZozivoFlashbackTimelineController::Instances) {
    if (!controller) continue;
    controller->SetGlitchFxTimelineValueFlashback1(EffectStrengthFlashback1);
    controller->SetGlitchFxTimelineValueFlashback2(EffectStrengthFlashback2);
    controller->SetGlitchFxTimelineValueFlashback3(EffectStrengthFlashback3);
    controller->SetGlitchFxTimelineValueFlashback4(EffectStrengthFlashback4);
  }
}

VP_DESCRIBE(ZozivoGlitchFxProximityController, Component) {
  VP_FIELDS(_effectDistance, _effectCurve);
  VP_READOUT("effectStrength", self.EffectStrength());
}

float ZozivoGlitchFxProximityController::ProximityEffectStrength() {
  float strongest = 0.0f;
  for (const Ref<ZozivoGlitchFxProximityController>& controller : Instances) {
    if (controller) strongest = Math::Max(strongest, controller->_effectStrength);
  }
  return strongest;
}

void ZozivoGlitchFxProximityController::WhenStarted() {
  _collider = GetSceneObject()->FindComponent<Collider>();
  if (!_collider) {
    Log::Error("Null collider on {}. Disabling object to prevent further errors.",
               GetSceneObject()->GetName());
    GetSceneObject()->SetActive(false);
    return;
  }
  // Joins the list only after the collider check, so a controller that found none at start never
  // counts in ProximityEffectStrength.
  Instances.push_back(this);
}

void ZozivoGlitchFxProximityController::EveryFrame() {
  if (!_collider) return;
  const Vec3 camera = VPCameraAccess::Get().GetPosition(true);
  const float distance = Distance(camera, _collider->ClosestPoint(camera));
  // The curve is read at a share below 1: with the default 2 m, a camera 0.5 m away reads it at
  // 0.25, and one at exactly 2 m gets 0.
  _effectStrength =
      distance < _effectDistance ? _effectCurve.Evaluate(distance / _effectDistance) : 0.0f;
}

void ZozivoGlitchFxProximityController::WhenDestroyed() {
  std::erase(Instances, Ref<ZozivoGlitchFxProximityController>(this));
}

}  // namespace vp
