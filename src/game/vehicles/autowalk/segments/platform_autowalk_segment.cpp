/*
 * Gives a segment's two ends a fresh random shift before each placement. `SetPosition` must come
 * afterwards, as it measures its offset from the shifted origin point.
 */
#include "game/vehicles/autowalk/segments/platform_autowalk_segment.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

Vec3 RandomShift(Vec3 scales) { return Scale(Random::GetStream().InUnitSphere(), scales); }

// Records the rest position on the first call only, and returns the point there before each shift:
// two shifts of 0.5 leave it 0.5 from rest, not 1.
void ShiftFromRest(Transform& point, std::optional<Vec3>& rest, Vec3 shift) {
  if (!rest) rest = point.GetLocalPosition();
  point.SetLocalPosition(*rest);
  point.SetPosition(point.GetPosition() + shift);
}

}  // namespace

VP_DESCRIBE(PlatformAutowalkSegment, BaseAutowalkSegment) { VP_FIELDS(_offsetScales); }

void PlatformAutowalkSegment::OnPrePositionSet() {
  const Vec3 localScales = GetTransform()->InverseTransformVector(_offsetScales);
  ShiftFromRest(*GetOriginPoint(), originRestLocal, RandomShift(localScales));
  ShiftFromRest(*GetConnectionPoint(), connectionRestLocal, RandomShift(_offsetScales));
}

}  // namespace vp
