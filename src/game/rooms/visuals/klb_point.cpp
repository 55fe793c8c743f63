#include "game/rooms/visuals/klb_point.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(KLB_Point, Component) {
  VP_FIELDS(AttachedToSpace, intensity, range, spotAngle, penumbra, penumbraOffset, dontLerpValues,
            noAttenuation, LightPriority);
  VP_OPERATIONS(LerpValues);
}

void KLB_Point::LerpValues(float t) {
  if (dontLerpValues) return;
  if (!std::exchange(startValuesInitialized, true)) {
    startIntensity = intensity;
    startRange = range;
  }
  intensity = startIntensity * t;
  range = startRange * t;
}

}  // namespace vp
