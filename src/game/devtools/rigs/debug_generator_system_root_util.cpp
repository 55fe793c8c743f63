/*
 * Runs a GeneratorSystemRoot on request and keeps a list of the objects it spawns, so that they
 * can be destroyed before the next fill. Generating prepares the spawn providers, clears the old
 * area and then collects new objects through a callback. The loop repeats this at a fixed pause.
 */
#include "game/devtools/rigs/debug_generator_system_root_util.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/scene_searches.h"
#include "game/devtools/debug/vp_editor_coroutine.h"
#include "game/enemies/bosses/generator/generator_system_root.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"

namespace vp {

VP_DESCRIBE(DebugGeneratorSystemRootUtil, Component) {
  VP_FIELDS(_generatorSystemRoot, _loopHoldTime, _clearOnAwake);
  VP_OPERATIONS(ClearGeneratedArea, DebugInit, DebugGenerateArea, DebugClearGeneratedAreaButton,
                ToggleAutoLooping, ResetToOwnGenerator);
  VP_READOUT("IsLooping", self.isLooping);
}

void DebugGeneratorSystemRootUtil::WhenWoken() {
  if (_clearOnAwake && !_debugSpawnedObjs.empty()) ClearGeneratedArea();
}

void DebugGeneratorSystemRootUtil::ClearGeneratedArea() {
  // Some objects may already have been destroyed elsewhere, hence the check. The list is emptied
  // afterwards so that no dead references remain.
  for (const Ref<SceneObject>& spawned : _debugSpawnedObjs) {
    if (spawned) DestroyImmediately(spawned);
  }
  _debugSpawnedObjs.clear();
}

void DebugGeneratorSystemRootUtil::DebugInit() {
  _generatorSystemRoot = GetSceneObject()->FindComponent<GeneratorSystemRoot>();
  if (!_generatorSystemRoot) _generatorSystemRoot = AddComponent<GeneratorSystemRoot>();
  _generatorSystemRoot->DebugConfirmSetUp();
}

void DebugGeneratorSystemRootUtil::DebugGenerateArea() {
  if (!_generatorSystemRoot) {
    Log::Error("{} has no generator root to fill the area with", GetName());
    return;
  }
  // Providers on inactive objects are included, and all are initialised before the generator runs.
  for (const Ref<SpawnObjectProvider>& provider :
       ZoUtil::FindObjectsOfTypeIncludeInactive<SpawnObjectProvider>()) {
    provider->Init();
  }
  // Must come before generating: the callback appends to the same list, and clearing later would
  // destroy the new objects.
  ClearGeneratedArea();
  const Ref<DebugGeneratorSystemRootUtil> self = this;
  _generatorSystemRoot->DebugGenerateArea([self](SceneObject& spawned) {
    // The callback does nothing if this component is gone by the time an object is spawned.
    if (self) self->OnObjectSpawned(spawned);
  });
}

void DebugGeneratorSystemRootUtil::OnObjectSpawned(SceneObject& spawned) {
  _debugSpawnedObjs.push_back(&spawned);
}

void DebugGeneratorSystemRootUtil::DebugClearGeneratedAreaButton() {
  ClearGeneratedArea();
  if (isLooping) ToggleAutoLooping();
}

void DebugGeneratorSystemRootUtil::ToggleAutoLooping() {
  // The old routine is stopped before the flag flips, so two loops never run side by side.
  if (_vpEditorCoroutine) {
    _vpEditorCoroutine->Stop();
    _vpEditorCoroutine.reset();
  }
  isLooping = !isLooping;
  if (isLooping) _vpEditorCoroutine = VPEditorCoroutine::StartCoroutine(C_Loop(), this, true);
}

Routine DebugGeneratorSystemRootUtil::C_Loop() {
  while (isLooping) {
    DebugGenerateArea();
    // A hold time of zero or less fills the area once and ends the routine, instead of looping
    // without a pause.
    if (_loopHoldTime <= 0.0f) co_return;
    co_yield Wait::RealSeconds(_loopHoldTime);
  }
}

// Unlike DebugInit this adds nothing: without a generator on the object the reference becomes
// null, and DebugGenerateArea then logs an error and returns.
void DebugGeneratorSystemRootUtil::ResetToOwnGenerator() {
  _generatorSystemRoot = GetSceneObject()->FindComponent<GeneratorSystemRoot>();
}

}  // namespace vp
