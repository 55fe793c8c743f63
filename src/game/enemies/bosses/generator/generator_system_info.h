#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/enemies/bosses/generator/i_generator_info.h"

namespace vp {

/// What the spawners of one generated area share: the pool of placed copies, how deep spawners may
/// nest, the provider of templates and the weighted collections of materials and colours.
class GeneratorSystemInfo final : public Component, public IGeneratorInfo {
 public:
  /// Makes the pool the first time. Later calls keep it, and with it the copies it has parked, so
  /// that switching between areas does not strand them.
  void Init();

  Ref<SpawnObjectProvider> GetObjectProvider() const override { return _rootObjectProvider; }
  int GetMaxSpawnerDepth() const override { return _maxSpawnerDepth; }
  Ref<SpawnObjectTemplatePool> GetPool() const override { return _templatePool; }
  void CopyInfoFrom(const IGeneratorInfo& info) override;
  /// Set-up for the developer tools outside play: finds or makes the pool, the material and colour
  /// collections and the provider, and adds a template to the provider. Refused while the game
  /// runs.
  void DebugSetup();

 protected:
  Ref<BaseCollectionBase> FindCollection(CollectionTest test) const override;

 private:
  VP_DESCRIBED(GeneratorSystemInfo);

  /// The first T on an immediate child, inactive ones included, or a new child named after T.
  template <class T>
  Ref<T> CheckForChildOrAddAsChild();
  template <class T>
  Ref<BaseCollection<T>> FindOrMakeCollection();

  Ref<SpawnObjectTemplatePool> _templatePool;
  int _maxSpawnerDepth = 3;  // a spawner of depth d places objects while d + 1 is at most this
  Ref<SpawnObjectProvider> _rootObjectProvider;
  std::vector<Ref<BaseCollectionBase>> _collections;
};

}  // namespace vp
