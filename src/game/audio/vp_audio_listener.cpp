/*
 * Moves its object to the main camera's pose, shifted by the active scrunch offset, and answers
 * the position that `VPAudioManager` measures ranges from.
 */
#include "game/audio/vp_audio_listener.h"

#include "engine/audio/audio_listener.h"
#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {

VP_DESCRIBE(VPAudioListener, Component) { VP_FIELDS(listener); }

Vec3 VPAudioListener::GetListenerPosition() {
  const Ref<VPAudioListener> self = instance;
  if (!self) return Vec3::Zero();
  // The transform of `listener` counts when it is set, and it may sit on another object.
  return (self->listener ? self->listener->GetTransform() : self->GetTransform())->GetPosition();
}

void VPAudioListener::AfterFrame() {
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  // Without a main camera the last pose stays.
  if (!camera) return;
  const Vec3 offset =
      ScrunchManager::instance ? ScrunchManager::instance->GetActiveScrunchOffset() : Vec3::Zero();
  GetTransform()->SetPose(camera->GetPosition() + offset, camera->GetRotation());
}

}  // namespace vp
