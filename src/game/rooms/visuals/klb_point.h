#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

/// A light point of the game's own lighting set.
class KLB_Point final : public Component {
 public:
  VPSpaces AttachedToSpace = VPSpaces::World;
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 360.0f;  ///< Degrees.
  float penumbra = 10.0f;
  float penumbraOffset = 0.0f;
  bool dontLerpValues = false;
  bool noAttenuation = false;
  int LightPriority = 0;
  bool DebugLightScoring = false;
  bool VisualizeBleedRange = false;
  float TotalScore = 0.0f;

  /// Scales the intensity and the range that it had at the first call.
  void LerpValues(float t);
  /// Lower is more relevant: the metres from the camera to the nearest lit point plus the priority,
  /// and vast for a light behind the camera. Worked out once a frame.
  float GetVisibility();

 private:
  VP_DESCRIBED(KLB_Point);

  Vec3 ReachTowards(Vec3 direction, float distance) const;

  float lastCalculatedScore = 0.0f;
  int lastCalculatedFrame = -1;
  float startIntensity = 0.0f;
  float startRange = 0.0f;
  bool startValuesInitialized = false;
};

}  // namespace vp
