/*
 * Drives two sphere-drawn transitions, one through the alpha of a colour and one through a cutoff
 * value. Both keep the transform of the last camera they were given and copy its pose onto their
 * sphere when the camera changes or a placement refresh is asked for. A run goes through
 * InitializeState, which readies the material, and then through UpdateTransitionTime, which writes
 * t into it.
 */
#include "game/shell/menus/transitions/vr_transitions.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp::Vennport::Transitions {

using namespace VPMaterialManagerExtensions;

VP_DESCRIBE(VrFadeTransition, BaseLerpTransition) { VP_FIELDS(_sphereTransitionObject); }

void VrFadeTransition::Init(TransitionController& controller) {
  // Assigned once and used again by later runs, whereas VrCircleTransition assigns an instance at
  // every InitializeState.
  _material = AssignMaterialInstance(_sphereTransitionObject);
  BaseLerpTransition::Init(controller);
}

void VrFadeTransition::OnMainCameraUpdated(Ref<Camera> newMainCam) {
  // A null camera leaves the last transform in place, so the sphere goes on following that one.
  if (!newMainCam) return;
  _playerCameraRootTransform = newMainCam->GetTransform();
  RefreshCameraPlacement();
}

void VrFadeTransition::RefreshCameraPlacement() {
  const Ref<Transform> camera = _playerCameraRootTransform;
  if (camera)
    _sphereTransitionObject->GetTransform()->SetPose(camera->GetPosition(), camera->GetRotation());
}

void VrFadeTransition::InitializeState(const TransitionArgs& args, bool isTransitionOut) {
  // UpdateTransitionTime writes only the colour, so this value holds for the whole run.
  SetSharedFloat(_material, VPGlobalConstants::cutoffPropId, 1.0f);
  BaseLerpTransition::InitializeState(args, isTransitionOut);
}

void VrFadeTransition::UpdateTransitionTime(float t) {
  // t becomes the alpha: at t = 0.25 the stored colour is written with alpha 0.25.
  SetSharedColor(_material, VPGlobalConstants::colorPropId, _currentColor.WithAlpha(t));
}

VP_DESCRIBE(VrCircleTransition, BaseLerpTransition) { VP_FIELDS(_sphereRenderer); }

void VrCircleTransition::OnMainCameraUpdated(Ref<Camera> newMainCam) {
  if (!newMainCam) return;
  _playerCameraRootTransform = newMainCam->GetTransform();
  RefreshCameraPlacement();
}

void VrCircleTransition::RefreshCameraPlacement() {
  const Ref<Transform> camera = _playerCameraRootTransform;
  if (!camera) return;
  const Ref<Transform> sphere = _sphereRenderer->GetTransform();
  sphere->SetPose(camera->GetPosition(), camera->GetRotation());
  sphere->SetLocalScale(camera->GetLossyScale());
}

void VrCircleTransition::InitializeState(const TransitionArgs& args, bool isTransitionOut) {
  // SetArgs and UpdateTransitionTime write into this instance, so it is assigned before control
  // passes to the base class.
  _circleWipeMaterial = AssignMaterialInstance(_sphereRenderer);
  BaseLerpTransition::InitializeState(args, isTransitionOut);
  RefreshCameraPlacement();
}

void VrCircleTransition::SetArgs(const TransitionArgs& args) {
  SetSharedColor(_circleWipeMaterial, VPGlobalConstants::colorPropId, args.Color);
}

void VrCircleTransition::UpdateTransitionTime(float t) {
  SetSharedFloat(_circleWipeMaterial, VPGlobalConstants::cutoffPropId, t);
}

}  // namespace vp::Vennport::Transitions
