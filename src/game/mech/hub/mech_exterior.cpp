/*
 * Places the hull anew in each `AfterFrame`, in one of two ways chosen by the body mode.
 * Unpossessed, the root copies the mech's own transforms; possessed, it hangs below the head and
 * turns after the view in delayed swings. `SetUp` must have fetched the followed transforms first,
 * so the component is disabled while the player globals are not ready.
 */
#include "game/mech/hub/mech_exterior.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kDropBelowHead = 0.4f;
// Degrees: the legs start to swing after a view that has turned this far, and rest this near it.
constexpr float kSwingAngle = 30.0f;
constexpr float kRestAngle = 3.0f;

}  // namespace

VP_DESCRIBE(MechExterior, Component) {
  VP_FIELDS(_root, _dataBodyArtRoot, _mechPossessionLegsRoot, _interiorFurnishings,
            _catchUpRotationSpeed);
}

void MechExterior::WhenStarted() {
  if (VPPlayerGlobals::CheckSingleton(*this, &MechExterior::SetUp)) {
    SetUp();
  } else {
    SetEnabled(false);
  }
}

void MechExterior::SetUp() {
  _rootFollow = VPPlayerGlobals::Mech->interiorRoot;
  _rootRotationFollow = VPPlayerGlobals::Mech->motionRoot;
  // Needed when this runs after `WhenStarted` has disabled the component.
  SetEnabled(true);
}

void MechExterior::AfterFrame() {
  const bool isPossessed = VPGlobals::GetBodyMode() == BodyMode::Mech;
  ZoExtensions::SetActiveGentle(*_dataBodyArtRoot, !isPossessed);
  ZoExtensions::SetActiveGentle(*_mechPossessionLegsRoot, isPossessed);
  HideFurnishings(isPossessed);
  if (isPossessed) {
    FollowView();
  } else {
    _root->SetPose(_rootFollow->GetPosition(), _rootRotationFollow->GetRotation());
  }
}

void MechExterior::HideFurnishings(bool hide) {
  // `exchange` returns the former value, so the work below is done on a change of mode and not in
  // each frame.
  if (std::exchange(areFurnishingsHidden, hide) == hide) return;
  if (hide) {
    // Collected afresh on each hide and kept, so that showing again reaches the same renderers.
    // Those destroyed meanwhile are skipped.
    hiddenRenderers.clear();
    for (Ref<SceneObject> root : _interiorFurnishings) {
      const auto found = root->FindAllInChildren<Renderer>(Search::IncludeInactive);
      hiddenRenderers.insert(hiddenRenderers.end(), found.begin(), found.end());
    }
  }
  for (Ref<Renderer> renderer : hiddenRenderers) {
    if (renderer) renderer->isForcedOff = hide;
  }
}

void MechExterior::FollowView() {
  VPCameraAccess& camera = VPCameraAccess::Get();
  _root->SetPosition(camera.GetPosition(true) + Vec3::Down() * kDropBelowHead);

  const Quat rotation = _root->GetRotation();
  const Quat viewYaw = Quat::Euler(0.0f, camera.GetRotation(true).ToEuler().y, 0.0f);
  // With the root at 0 degrees, a view at 20 leaves the goal alone, while one at 31 becomes the
  // goal.
  if (Angle(rotation, viewYaw) > kSwingAngle) _goalRotation = viewYaw;
  if (Angle(rotation, _goalRotation) > kRestAngle) {
    // Covers a share of the remaining angle: at speed 5 and a frame of 0.02 s, a tenth of it, so
    // the swing slows towards its end.
    _root->SetRotation(Lerp(rotation, _goalRotation, Time::Delta() * _catchUpRotationSpeed));
  }
}

}  // namespace vp
