#pragma once

#include <optional>

#include "game/vehicles/autowalk/base_autowalk_segment.h"

namespace vp {

/// A segment whose two ends shift a little at random each time it is laid out.
class PlatformAutowalkSegment final : public BaseAutowalkSegment {
 public:
  void OnPrePositionSet() override;

 private:
  VP_DESCRIBED(PlatformAutowalkSegment);

  Vec3 _offsetScales = Vec3::One();  // metres along each axis

  // Where the two points lay at first use: each shift starts from there, so that they do not
  // wander off over the reuses of a pooled segment.
  std::optional<Vec3> originRestLocal;
  std::optional<Vec3> connectionRestLocal;
};

}  // namespace vp
