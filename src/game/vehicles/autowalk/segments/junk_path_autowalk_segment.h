#pragma once

#include "game/vehicles/autowalk/base_autowalk_segment.h"

namespace vp {

class SpawnObjectProvider;

/// Behaves as a plain segment. Its settings are kept for the scenes that set them; nothing reads
/// them.
class JunkPathAutowalkSegment final : public BaseAutowalkSegment {
 private:
  VP_DESCRIBED(JunkPathAutowalkSegment);

  Ref<BaseAutowalkPath> _path;
  float _spawnDelay = 0.5f;
  int _maxSpawns = 20;
  Vec3 _spawnOffset;
  Ref<SpawnObjectProvider> _objectProvider;
};

}  // namespace vp
