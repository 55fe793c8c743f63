/*
 * Puts the garden's objects into the state of a saved record in one pass: crab door and spawn
 * point first, then snail and gates, then the waltz's visit count. A false flag undoes nothing, so
 * door, gates and snail then stay as the scene has them.
 */
#include "game/chapters/topiary/garden/topiary_scene_controller.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/labs/research_lab_intro_lights.h"
#include "game/chapters/topiary/waltz/waltz_gate_controller.h"
#include "game/chapters/topiary/waltz/waltz_sequence.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/shell/save/records/topiary_save_data.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(TopiarySceneController, Component) {
  VP_FIELDS(crabDoor, gateController, snail, waltz, postCrabDoorSpawn, sceneRoot,
            vazerVuraraEnabler, crabEnemiesRoot);
  VP_OPERATIONS(SaveSnail);
}

namespace {

constexpr float kCombatMusicFade = 4.0f;

}  // namespace

void TopiarySceneController::HandleLoad(const TopiarySceneSaveData& d) {
  if (d.crabDoorOpen) {
    crabDoor->OpenDoor();
    // The scene root and the spawn manager both get the point for an opened crab door, so neither
    // keeps an earlier one.
    if (sceneRoot) sceneRoot->activateSpawn = postCrabDoorSpawn;
    VPSpawnManager::SetSceneDefaultSpawn(postCrabDoorSpawn);
    if (crabEnemiesRoot) crabEnemiesRoot->SetActive(false);
    if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
      music->StopAllCombatMusic(kCombatMusicFade, false);
    }
  } else if (vazerVuraraEnabler) {
    // Reached only while the crab door is still shut.
    vazerVuraraEnabler->EnableEL(false);
  }
  // Both flags lead to a dead, hidden snail behind open gates; with both set it happens twice.
  if (d.waltzDoorsOpen) KillSnailAndOpenGates();
  if (d.snailDead) KillSnailAndOpenGates();
  if (waltz) waltz->numTimesVisited = d.numTimesVisitedWaltz;
}

// HandleLoad can run this twice, so each step has to bear repeating. Snail and gates are checked
// apart: the gates open even when no snail is set.
void TopiarySceneController::KillSnailAndOpenGates() {
  if (snail) {
    snail->Die();
    snail->GetSceneObject()->SetActive(false);
  }
  if (gateController) {
    gateController->OpenHedgeMazeGates(true);
    gateController->OpenTreeSidegates(true);
  }
}

}  // namespace vp
