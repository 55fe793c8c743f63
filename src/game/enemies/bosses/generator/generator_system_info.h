#pragma once

#include "engine/scene/component.h"

namespace vp {

class SpawnObjectProvider;
class SpawnObjectTemplatePool;

/// What the spawners of one generated area share: the pool of placed copies, how deep spawners may
/// nest, and the provider of templates.
// TODO(bosses): the weighted collections, CopyInfoFrom and the editor set-up.
class GeneratorSystemInfo final : public Component {
 public:
  /// Makes the pool when there is none, and starts its bookkeeping afresh: copies parked before
  /// stay where they are and are not handed out again.
  void Init();

  Ref<SpawnObjectProvider> GetObjectProvider() const { return _rootObjectProvider; }
  int GetMaxSpawnerDepth() const { return _maxSpawnerDepth; }
  Ref<SpawnObjectTemplatePool> GetPool() const { return _templatePool; }

 private:
  VP_DESCRIBED(GeneratorSystemInfo);

  Ref<SpawnObjectTemplatePool> _templatePool;
  int _maxSpawnerDepth = 3;  // a spawner of depth d places objects while d + 1 is at most this
  Ref<SpawnObjectProvider> _rootObjectProvider;
};

}  // namespace vp
