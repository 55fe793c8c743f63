/*
 * Declares a segment that changes only how it is filled and emptied; placement and entry are
 * inherited.
 */
#pragma once

#include "game/vehicles/autowalk/base_autowalk_segment.h"

namespace vp {

class BaseObjectSpawner;

/// A segment that one spawner fills.
class SimpleAutowalkSegment final : public BaseAutowalkSegment {
 protected:
  Routine OnSpawn(Ref<GeneratorSystemInfo> info) override;
  Routine OnDespawn(Ref<GeneratorSystemInfo> info) override;

 private:
  VP_DESCRIBED(SimpleAutowalkSegment);

  // May be null, which leaves the segment unfilled.
  Ref<BaseObjectSpawner> _segmentSpawner;
};

}  // namespace vp
