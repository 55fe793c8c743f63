/*
 * Keeps a group of steam props drifting after the main camera. Enabling the crew caches the camera
 * transform and puts the steamers on their targets with the steam off; the per-frame update then
 * moves the crew first and its steamers after it.
 */
#include "game/chapters/interior/quietplace/quiet_place_reception_desk.h"

#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(QuietPlaceReceptionDeskSteamCrew::Steamer) { VP_FIELDS(Root, PosTarget, SteamRoot); }

VP_DESCRIBE(QuietPlaceReceptionDeskSteamCrew, Component) {
  VP_FIELDS(rootFollowSpeed, steamerSpeed, steamers);
  VP_OPERATIONS(SetSteams);
}

VP_DESCRIBE(QuietPlaceSkipToDesk, Component) {}

void QuietPlaceReceptionDeskSteamCrew::SetSteams(bool active) {
  for (const Steamer& steamer : steamers) steamer.SteamRoot->SetActive(active);
}

void QuietPlaceReceptionDeskSteamCrew::WhenEnabled() {
  targetTransform = VPCameraAccess::Get().GetMainCameraTransform();
  for (const Steamer& steamer : steamers) {
    steamer.Root->SetPosition(steamer.PosTarget->GetPosition());
    steamer.SteamRoot->SetActive(false);
  }
}

void QuietPlaceReceptionDeskSteamCrew::EveryFrame() {
  if (!targetTransform) return;
  const Vec3 camera = targetTransform->GetPosition();
  const Ref<Transform> crew = GetTransform();
  crew->SetPosition(Lerp(crew->GetPosition(), camera, Time::Delta() * rootFollowSpeed));
  for (const Steamer& steamer : steamers) {
    const Ref<Transform> root = steamer.Root;
    // Covers a share of the remaining gap, not a fixed step: at steamerSpeed 5 a frame of 0.02 s
    // closes a tenth of it, so a steamer slows down as it arrives.
    root->SetPosition(
        Lerp(root->GetPosition(), steamer.PosTarget->GetPosition(), Time::Delta() * steamerSpeed));
    root->LookAt(camera);
  }
}

}  // namespace vp
