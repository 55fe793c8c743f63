#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace vp {

class Camera;

/// A spectator's camera that trails a transform. Its offset and field of view blend from the
/// internal values, for the data body, to the external ones as the player takes over the mech.
class LaggyFollow final : public Component {
  VP_DESCRIBED(LaggyFollow);

  void WhenStarted() override;
  void AfterFrame() override;
  void Follow(float externalShare);

  Ref<Transform> transformToMatch;
  bool noDutch = false;       // never rolls
  float dutchCounter = 0.0f;  // degrees of extra roll
  bool rotationLerp = true;
  float rotationLerpSpeed = 5.0f;
  Vec3 transformOffsetInternal;
  Vec3 transformOffsetExternal;
  bool positionLerp = true;
  float positionLerpSpeed = 5.0f;
  bool controlFOV = true;
  float eFov = 65.0f;
  float iFov = 80.0f;
  LayerMask playerOn;
  LayerMask playerOff;
  LayerMask handsOnly;
  bool showPlayer = true;
  bool onlyShowHands = false;

  Ref<Camera> myCam;
};

}  // namespace vp
