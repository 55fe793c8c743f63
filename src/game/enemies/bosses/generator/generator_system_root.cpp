/*
 * Starts and sequences the generation of an area. Starting the component queues a coroutine that
 * waits a frame and then, if _generateOnAwake is set, launches C_Generate, which hands the shared
 * info to one base spawner after another. The info must be assigned by then, as it is used without
 * a check. The Debug methods build or preview the same set-up for the tools.
 */
#include "game/enemies/bosses/generator/generator_system_root.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/object_spawners.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"

namespace vp {

VP_DESCRIBE(GeneratorSystemRoot, Component) {
  VP_FIELDS(_baseGeneratorSystemInfo, _baseObjectSpawners, _generateOnAwake);
  VP_OPERATIONS(DebugConfirmSetUp);
}

void GeneratorSystemRoot::WhenStarted() {
  GlobalCoroutineContainer::AddThread(C_GenerateNextFrame(), this);
}

Routine GeneratorSystemRoot::C_GenerateNextFrame() {
  co_yield Wait::NextFrame();
  // Read after the wait, so a change made during the first frame still counts.
  if (_generateOnAwake) GlobalCoroutineContainer::AddThread(C_Generate(), this);
}

Routine GeneratorSystemRoot::C_Generate() {
  // Must come before the spawners, which take their copies from the info's pool.
  _baseGeneratorSystemInfo->Init();
  for (const Ref<BaseObjectSpawner>& spawner : std::vector(_baseObjectSpawners)) {
    if (!spawner) continue;
    // Depth 0 marks a base spawner. Yielding on the thread holds the next spawner back until this
    // one and its nested spawners have finished.
    co_yield GlobalCoroutineContainer::AddThread(
        spawner->DoSpawn(_baseGeneratorSystemInfo, 0, nullptr), this);
  }
}

Routine GeneratorSystemRoot::C_UnGenerate() {
  for (const Ref<BaseObjectSpawner>& spawner : std::vector(_baseObjectSpawners)) {
    if (!spawner) continue;
    co_yield GlobalCoroutineContainer::AddThread(spawner->UnSpawn(_baseGeneratorSystemInfo), this);
  }
}

Ref<Transform> GeneratorSystemRoot::DebugGetBaseSpawnersParent() {
  const Ref<Transform> self = GetTransform();
  for (int i = 0; i < self->GetChildCount(); ++i) {
    const Ref<Transform> child = self->GetChild(i);
    if (child->GetSceneObject()->GetName() == "BaseObjectSpawners") return child;
  }
  return ZoExtensions::EmptyChild(*self, "BaseObjectSpawners")->GetTransform();
}

void GeneratorSystemRoot::DebugConfirmSetUp() {
  if (!_baseGeneratorSystemInfo) {
    _baseGeneratorSystemInfo = GetSceneObject()->FindComponent<GeneratorSystemInfo>();
    if (!_baseGeneratorSystemInfo) {
      _baseGeneratorSystemInfo = GetSceneObject()->AddComponent<GeneratorSystemInfo>();
    }
  }
  // A list that already has entries is kept as it is. Otherwise immediate children are searched,
  // and one object may contribute several spawners.
  if (_baseObjectSpawners.empty()) {
    const Ref<Transform> self = GetTransform();
    for (int i = 0; i < self->GetChildCount(); ++i) {
      for (const Ref<Component>& component : self->GetChild(i)->GetSceneObject()->GetComponents()) {
        if (const Ref<BaseObjectSpawner> spawner = component.As<BaseObjectSpawner>()) {
          _baseObjectSpawners.push_back(spawner);
        }
      }
    }
  }
  if (_baseObjectSpawners.empty()) {
    const Ref<SceneObject> target =
        ZoExtensions::EmptyChild(*DebugGetBaseSpawnersParent(), "TargetSpawner");
    // With nothing found, a single target spawner becomes the whole list, so generation has
    // something to run.
    _baseObjectSpawners = {target->AddComponent<TargetObjectSpawner>()};
  }
  _baseGeneratorSystemInfo->DebugSetup();
}

void GeneratorSystemRoot::DebugGenerateArea(OnObjectSpawned onObjectSpawned) {
  _baseGeneratorSystemInfo->Init();
  const Ref<Transform> pool = _baseGeneratorSystemInfo->GetPool()->GetTransform();
  for (const Ref<BaseObjectSpawner>& spawner : _baseObjectSpawners) {
    if (!spawner) continue;
    // Works on a copy, so the spawner in the scene keeps its state and its parent.
    const Ref<BaseObjectSpawner> copy = Instantiate(spawner);
    copy->GetTransform()->SetParent(pool);
    // Reported before DebugSpawn, so the callback sees the copy before it is initialised.
    if (onObjectSpawned) onObjectSpawned(*copy->GetSceneObject());
    copy->DebugSpawn(_baseGeneratorSystemInfo, onObjectSpawned, 0);
  }
}

}  // namespace vp
