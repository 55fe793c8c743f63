#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class GeneratorSystemRoot;
class VPEditorCoroutine;

/// Has the procedural generator fill its area on demand in a test scene, keeps what it placed and
/// clears it again. The automatic loop is a development routine, which the running game never
/// steps: there the toggle only flips `IsLooping`.
class DebugGeneratorSystemRootUtil final : public Component {
 public:
  bool IsLooping() const { return isLooping; }
  const std::vector<Ref<SceneObject>>& GetDebugSpawnedObjs() const { return _debugSpawnedObjs; }

  /// Destroys at once every placed object that still exists, and forgets them.
  void ClearGeneratedArea();
  /// Uses the generator root of its own object, adding one when there is none, and sets it up.
  void DebugInit();
  void DebugGenerateArea();
  void DebugClearGeneratedAreaButton();
  void ToggleAutoLooping();
  /// The generator root of its own object becomes the one it drives.
  void ResetToOwnGenerator();

 private:
  VP_DESCRIBED(DebugGeneratorSystemRootUtil);

  void WhenWoken() override;
  void OnObjectSpawned(SceneObject& spawned);
  Routine C_Loop();

  Ref<GeneratorSystemRoot> _generatorSystemRoot;
  float _loopHoldTime = 1.0f;
  bool _clearOnAwake = true;
  std::vector<Ref<SceneObject>> _debugSpawnedObjs;
  std::shared_ptr<VPEditorCoroutine> _vpEditorCoroutine;
  bool isLooping = false;
};

}  // namespace vp
