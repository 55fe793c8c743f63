/*
 * Keeps a popup floating in front of the main camera and bounces it in and out. Show and Hide each
 * start the Bounce routine, which scales this object and switches the canvas on or off. While the
 * canvas is active, EveryFrame moves the object toward a target worked out anew from the camera.
 */
#include "game/chapters/plaza/tutorial_popup.h"

#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(TutorialPopup, Component) {
  VP_FIELDS(graphicCanvas, yOffset, zOffset, bounceSeconds, lerpSpeedToTarget);
  VP_OPERATIONS(Show, Hide);
}

bool TutorialPopup::isActive() const {
  return graphicCanvas && graphicCanvas->GetSceneObject()->IsActiveInHierarchy();
}

// Bounce grows the popup back to this scale, so it is read before any bounce has changed it.
void TutorialPopup::WhenStarted() { initialScale = GetTransform()->GetLocalScale(); }

void TutorialPopup::Show() { StartBounce(true); }

void TutorialPopup::Hide() { StartBounce(false); }

void TutorialPopup::StartBounce(bool in) {
  // Two bounces at once would both write the scale and canvas position, so the old one ends first.
  bounceRoutine.StopIfActive();
  bounceRoutine = GlobalCoroutineContainer::AddThread(Bounce(in), this);
}

void TutorialPopup::UpdateTarget() {
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  if (!camera) return;
  Vec3 levelForward = camera->GetForward();
  levelForward.y = 0.0f;
  targetPos = camera->GetPosition() + levelForward * zOffset + Vec3::Up() * yOffset;
  targetDir = Quat::LookRotation(-levelForward);
}

void TutorialPopup::MoveTowardTarget(float factor) {
  const Ref<Transform> self = GetTransform();
  self->SetPosition(Lerp(self->GetPosition(), targetPos, factor));
  self->SetRotation(Lerp(self->GetRotation(), targetDir, factor));
}

void TutorialPopup::EveryFrame() {
  if (!isActive()) return;
  UpdateTarget();
  // The factor is a share of the remaining way: speed 3 at 0.02 seconds covers 6 percent.
  MoveTowardTarget(lerpSpeedToTarget * Time::Delta());
}

Routine TutorialPopup::Bounce(bool in) {
  if (!graphicCanvas) co_return;
  if (in) {
    // Nothing follows the camera while the canvas is off, so the popup jumps to its place before
    // it is shown.
    UpdateTarget();
    MoveTowardTarget(1.0f);
    graphicCanvas->GetSceneObject()->SetActive(true);
  }
  const Ref<Transform> self = GetTransform();
  // Hiding starts from the current scale, so it can interrupt a half-grown popup without a jump.
  const Vec3 startScale = in ? Vec3::Zero() : self->GetLocalScale();
  const Vec3 endScale = in ? initialScale : Vec3::Zero();
  const Vec3 canvasStart = graphicCanvas->GetLocalPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [this, in, startScale, endScale, canvasStart](float t) {
        const float a =
            in ? Easing::easeOutElastic(0.0f, 1.0f, t) : Easing::easeInQuart(0.0f, 1.0f, t);
        GetTransform()->SetLocalScale(endScale * a + startScale * (1.0f - a));
        Vec3 canvas = canvasStart;
        canvas.y += in ? 1.0f - a : a;
        graphicCanvas->SetLocalPosition(canvas);
      },
      bounceSeconds);
  // Switched off only after the tween, so the shrinking is seen.
  if (!in) graphicCanvas->GetSceneObject()->SetActive(false);
  co_yield Wait::NextFrame();
}

}  // namespace vp
