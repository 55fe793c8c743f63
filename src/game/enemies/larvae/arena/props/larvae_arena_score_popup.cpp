/*
 * Places the popup and sets its text, then climbs, turns and fades it in one routine that ends by
 * destroying the popup's own object. A caller should therefore not use the popup after its handle
 * has finished.
 */
#include "game/enemies/larvae/arena/props/larvae_arena_score_popup.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaScorePopup, Component) {
  VP_FIELDS(textMesh, lifespan, travelUpSpeed, opacityCurve);
}

RoutineHandle LarvaeArenaScorePopup::Initialize(Vec3 spawnPosition, Color color, std::string text) {
  textMesh->SetText(text);
  GetTransform()->SetPosition(spawnPosition);
  return GlobalCoroutineContainer::AddThread(C_Climb(spawnPosition, color), this);
}

Routine LarvaeArenaScorePopup::C_Climb(Vec3 start, Color color) {
  const Ref<Transform> self = GetTransform();
  // With the default values the climb is 1.5 * 1.5 = 2.25 metres.
  const Vec3 end = start + Vec3::Up() * (travelUpSpeed * lifespan);
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    // A lifespan of zero or less goes straight to the end instead of being divided by.
    const float t = lifespan > 0.0f ? std::min(elapsed / lifespan, 1.0f) : 1.0f;
    self->SetPosition(Lerp(start, end, t));
    if (const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform()) {
      const Vec3 toCamera = camera->GetPosition() - self->GetPosition();
      // With the camera exactly at the popup there is no direction to face, so the rotation stays
      // as it was.
      if (toCamera.LengthSquared() > 0.0f) self->SetRotation(Quat::LookRotation(toCamera));
    }
    textMesh->SetColor(color.WithAlpha(opacityCurve.Evaluate(t)));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  // Every score makes a popup: a spent one goes for good.
  GetSceneObject()->SetActive(false);
  Destroy(GetSceneObject());
}

}  // namespace vp
