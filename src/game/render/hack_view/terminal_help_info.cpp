/*
 * Eases a panel's scale toward full size or zero, depending on whether the camera points at it,
 * and looks for the camera each frame until it has one.
 */
#include "game/render/hack_view/terminal_help_info.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(TerminalHelpInfo, Component) { VP_FIELDS(viewVal, speed, targetScale); }

void TerminalHelpInfo::EveryFrame() {
  if (!cameraTransform) {
    const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
    if (!camera) return;
    cameraTransform = camera->GetTransform();
  }
  Transform& panel = *GetTransform();
  const Vec3 toPanel = (panel.GetPosition() - cameraTransform->GetPosition()).Normalized();
  // Both vectors have unit length, so the default 0.8 accepts about 37 degrees to either side.
  const bool isLookedAt = Dot(cameraTransform->GetForward(), toPanel) > viewVal;
  const Vec3 scale = Vec3::Splat(isLookedAt ? targetScale : 0.0f);
  panel.SetLocalScale(Lerp(panel.GetLocalScale(), scale, speed * Time::Delta()));
}

}  // namespace vp
