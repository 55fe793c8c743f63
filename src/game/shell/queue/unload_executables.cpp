/*
 * Unloads scenes by the type of their root, one at a time, each awaited before the next begins.
 * Levels are saved first; player scenes are not, but lose their pooled objects and queued
 * sequences beforehand. Both passes also take scenes that have no root.
 */
#include "game/shell/queue/unload_executables.h"

#include "game/audio/vp_audio_emitter.h"
#include "game/core/components/debris/global_debris_pool.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {
namespace {

using SceneType = VPSceneRoot::VPSceneType;

Routine C_UnloadScene(VPScene scene) {
  // Shared with the callback, so the flag stays valid even if one of the two is gone before the
  // other.
  const auto isUnloaded = std::make_shared<bool>(false);
  // A scene that is already gone is refused, and its callback never comes.
  if (!VPSceneManager::UnloadSceneAsync(scene, [isUnloaded] { *isUnloaded = true; })) co_return;
  while (!*isUnloaded) co_yield Wait::NextFrame();
}

Routine C_UnloadLevels() {
  for (const VPScene& scene : VPSceneManager::GetLoadedScenes()) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    if (root && root->GetSceneType() != SceneType::Level) continue;
    // The save manager belongs to the scene's root, so it must finish before the scene goes. A
    // scene without a root has nothing to save through.
    if (root) co_yield root->GetSaveManager()->Unload();
    co_yield C_UnloadScene(scene);
  }
}

void ClearMechInterior() {
  VPAudio::VPAudioEmitter::ReturnAllInteriorEmitters();
  VPParticleManager::ReleaseAllInteriorParticles();
  // The debris pool and the scheduler may be absent, in which case there is nothing to clear.
  if (const auto debris = GlobalDebrisPool::Find()) debris->ChapterSwitchRecycleAll();
  if (const auto scheduler = InteriorSequenceScheduler::Find()) {
    scheduler->ForceCancelCurrentSequenceAndClearAllQueuedSequences();
  }
}

Routine C_UnloadPlayerScenes() {
  const std::vector<VPScene> scenes = VPSceneManager::GetLoadedScenes();
  // Comes before the first unload, while the scenes that hold the borrowed objects are still
  // there.
  ClearMechInterior();
  for (const VPScene& scene : scenes) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    if (!root || root->GetSceneType() == SceneType::PlayerBaseScene) co_yield C_UnloadScene(scene);
  }
}

}  // namespace

RoutineHandle UnloadActiveLevelScenesExecutable::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_UnloadLevels());
}

RoutineHandle UnloadActivePlayerScenesExecutable::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_UnloadPlayerScenes());
}

}  // namespace vp
