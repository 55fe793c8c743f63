/*
 * Declares a fade and a circle wipe that share a base class and the way they follow the camera,
 * but differ in when the colour reaches the material. The fade holds it back until the next time
 * update, while the circle writes it at once.
 */
#pragma once

#include "game/shell/menus/transitions/base_transition.h"

// The transitions for the headset. Each is drawn on a sphere around the camera.

namespace vp {
class Material;
class Renderer;
}  // namespace vp

namespace vp::Vennport::Transitions {

class VrFadeTransition final : public BaseLerpTransition {
 public:
  Style GetMyStyle() const override { return Style::Fade; }
  void Init(TransitionController& controller) override;
  void OnMainCameraUpdated(Ref<Camera> newMainCam) override;
  void RefreshCameraPlacement() override;
  void InitializeState(const TransitionArgs& args, bool isTransitionOut) override;

 private:
  VP_DESCRIBED(VrFadeTransition);

  // Only stores the colour, since UpdateTransitionTime has to combine it with the alpha before
  // writing it.
  void SetArgs(const TransitionArgs& args) override { _currentColor = args.Color; }
  void UpdateTransitionTime(float t) override;

  Ref<Renderer> _sphereTransitionObject;

  Ref<Material> _material;
  Color _currentColor;
  // Empty until a camera has been given; until then RefreshCameraPlacement does nothing.
  Ref<Transform> _playerCameraRootTransform;
};

class VrCircleTransition final : public BaseLerpTransition {
 public:
  Style GetMyStyle() const override { return Style::Circle; }
  void OnMainCameraUpdated(Ref<Camera> newMainCam) override;
  void RefreshCameraPlacement() override;
  void InitializeState(const TransitionArgs& args, bool isTransitionOut) override;

 private:
  VP_DESCRIBED(VrCircleTransition);

  void SetArgs(const TransitionArgs& args) override;
  void UpdateTransitionTime(float t) override;

  Ref<Renderer> _sphereRenderer;

  // Empty until the first InitializeState, which must therefore come before SetArgs and
  // UpdateTransitionTime.
  Ref<Material> _circleWipeMaterial;
  Ref<Transform> _playerCameraRootTransform;
};

}  // namespace vp::Vennport::Transitions
