#pragma once

#include "engine/scene/component.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

/// A light point of the game's own lighting set.
// TODO(rooms): the relevance score, `GetVisibility`, which needs the room manager's camera pose.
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

  /// Scales the intensity and the range that it had at the first call.
  void LerpValues(float t);

 private:
  VP_DESCRIBED(KLB_Point);

  float startIntensity = 0.0f;
  float startRange = 0.0f;
  bool startValuesInitialized = false;
};

}  // namespace vp
