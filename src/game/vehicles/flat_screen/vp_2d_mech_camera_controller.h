#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Trails the third-person mech. The right stick turns and tilts it, and scenery pulls it in.
class VP2DMechCameraController final : public Component {
 private:
  VP_DESCRIBED(VP2DMechCameraController);

  void WhenWoken() override;
  void AfterFrame() override;
  void AvoidScenery();

  Ref<Transform> _rigRoot;  // follows and turns
  Ref<Transform> _tiltRoot;
  Ref<Transform> _followRoot;
  Ref<Transform> _cameraRoot;
  Ref<Transform> _cameraTarget;    // the point that must stay in sight
  float _cameraTurnSpeed = 45.0f;  // degrees a second at full stick
  float _cameraTiltSpeed = 45.0f;
  float _cameraFollowSpeed = 1.0f;  // 1/s

  Ref<Transform> _originalCamPosition;  // where the camera rests while nothing is in the way
  float _maxDistance = 0.0f;
};

/// Keeps a camera rig rigidly on another object.
class VP2DMechFixedCameraController final : public Component {
 private:
  VP_DESCRIBED(VP2DMechFixedCameraController);

  void AfterFrame() override;

  Ref<Transform> _cameraRigRoot;
  Ref<Transform> _rigFollow;
};

}  // namespace vp
