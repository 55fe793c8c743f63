#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class LarvaeBody;
class WaypointPath;

/// Decorative larvae that leap from point to point of a path for ever, spinning as they go.
class HoppyArenaLarvae final : public Component {
 public:
  /// A leap that has not come down after this long counts as over.
  static constexpr float kLeapTimeout = 6.0f;  // seconds

 private:
  VP_DESCRIBED(HoppyArenaLarvae);

  static constexpr float kSpin = 20.0f;  // radians a second, about a random axis

  void WhenStarted() override;
  Routine C_Hop(Ref<LarvaeBody> larva, int startIndex);

  Ref<WaypointPath> hopLocations;
  std::vector<Ref<LarvaeBody>> allLarvae;
  MinMaxRange delayRange{0.0f, 0.2f};  // seconds before each leap
};

}  // namespace vp
