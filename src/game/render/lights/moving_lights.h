#pragma once

#include "engine/scene/transform.h"

namespace vp {

class Light;

/// The onboard AI's spotlight. It shines into the mech the way the sun does, and fades as it comes
/// to point where the mech faces.
class RoroSpotlight final : public Component {
 private:
  VP_DESCRIBED(RoroSpotlight);

  void WhenWoken() override;
  void EveryFrame() override;
  Quat GetSunRotation();

  Ref<Transform> rotationPivot;
  Ref<Light> dlight;    // the level's main directional light when empty
  Ref<Light> roroSpot;  // the one on its own object when empty
  bool highDef = false;
  Vec3 offset{0.0f, 0.0f, 10.0f};
  float wrapFactor = 0.25f;   // how far it leans back to its authored rotation
  float forwardHint = 0.25f;  // how much of the sun's steepness it gives up
  // It is off from this cosine to the mech's heading, and fades over the span below that.
  float disableCutoff = 0.5f;
  float fadeCutoff = 0.1f;

  Quat defaultRotation;
  float defaultIntensity = 0.0f;
};

/// Turns toward a target, but only in frames in which that has moved.
class SpotLightLookAt final : public Component {
 public:
  Ref<Transform> lookAt;
  float speed = 5.0f;

 private:
  VP_DESCRIBED(SpotLightLookAt);

  void EveryFrame() override;

  Vec3 lastPosition;
};

/// Takes a transform's pose in the world as its own local pose, after every frame.
class LightInteriorMovement final : public Component {
 private:
  VP_DESCRIBED(LightInteriorMovement);

  void AfterFrame() override;

  Ref<Transform> lightMatch;
};

}  // namespace vp
