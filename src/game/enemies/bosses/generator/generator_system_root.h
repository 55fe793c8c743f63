#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class BaseObjectSpawner;
class GeneratorSystemInfo;

/// Fills an area: runs its base spawners one after another, each with all its nested spawners,
/// with its generator info.
class GeneratorSystemRoot final : public Component {
 public:
  using OnObjectSpawned = std::function<void(SceneObject&)>;

  Ref<GeneratorSystemInfo> GetBaseGeneratorSystemInfo() const { return _baseGeneratorSystemInfo; }

  Routine C_Generate();
  /// Gives every copy back, spawner by spawner. Nothing in the game starts it.
  Routine C_UnGenerate();

  // Set-up for the developer tools.
  /// Finds or makes the info and the base spawners, then sets the info up.
  void DebugConfirmSetUp();
  Ref<Transform> DebugGetBaseSpawnersParent();
  /// Readies a copy of each base spawner under the pool, and reports each copy.
  void DebugGenerateArea(OnObjectSpawned onObjectSpawned);

 private:
  VP_DESCRIBED(GeneratorSystemRoot);

  void WhenStarted() override;
  Routine C_GenerateNextFrame();

  Ref<GeneratorSystemInfo> _baseGeneratorSystemInfo;
  std::vector<Ref<BaseObjectSpawner>> _baseObjectSpawners;  ///< Run in this order.
  bool _generateOnAwake = true;
};

}  // namespace vp
