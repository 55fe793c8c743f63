/*
 * Switches whole stretches of the trench on and off by showing or hiding their scenery,
 * characters, triggers and sonar markers together. Each stretch hides itself on waking, except a
 * bush stretch already marked active, and waits for a call that enables it. Enabling shows the
 * marker's object first and registers it with the sonar afterwards. The bush stretch also moves
 * its timeline to fixed times for looping.
 */
#include "game/vehicles/headset/sonar/trench_segment_controllers.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {
namespace {

constexpr double kLoopStart = 0.1;  // seconds into the kill-bush timeline
constexpr double kLoopEnd = 15.42;

// Takes a null object without complaint, so the optional roots can be passed unchecked.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) ZoExtensions::SetActiveGentle(*object, shown);
}

void Show(const Ref<SonarScannable>& scannable, bool shown) {
  if (scannable) Show(scannable->GetSceneObject(), shown);
}

}  // namespace

VP_DESCRIBE(TrenchBushSegmentController, Component) {
  VP_FIELDS(bush, zavod, scannable, EnvironmentAreaRoot, PostEnableGeoRoot, boardMech,
            insideTrigger, nearBushTrigger, directorKillBush, spawnInPoint, active);
  VP_OPERATIONS(EnableSegment, FirstLoopComplete, BeginingLoop, EndLoop);
}

void TrenchBushSegmentController::WhenWoken() {
  // `active` is also a described field, so a stretch set active in its data stays visible, as does
  // one enabled before it wakes.
  if (active) return;
  // The marker is turned into its scene object for the list; a missing one becomes null, which
  // `Show` skips.
  for (const Ref<SceneObject>& object :
       {boardMech, bush, Ref<SceneObject>(scannable ? scannable->GetSceneObject() : nullptr), zavod,
        insideTrigger, nearBushTrigger, EnvironmentAreaRoot, PostEnableGeoRoot}) {
    Show(object, false);
  }
}

// Shows what `WhenWoken` hides apart from `boardMech`, which stays as it is.
void TrenchBushSegmentController::EnableSegment() {
  active = true;
  Show(scannable, true);
  Show(EnvironmentAreaRoot, true);
  Show(PostEnableGeoRoot, true);
  if (scannable) scannable->Register();
  for (const Ref<SceneObject>& object : {bush, zavod, insideTrigger, nearBushTrigger}) {
    Show(object, true);
  }
}

void TrenchBushSegmentController::BeginingLoop() {
  // Before `FirstLoopComplete` each call rewinds to 0.1 seconds; afterwards the call does nothing
  // and the timeline runs on.
  if (!_isFirstLoopComplete) directorKillBush->SetTime(kLoopStart);
}

// Jumps to 15.42 seconds whether or not the first loop is complete.
void TrenchBushSegmentController::EndLoop() { directorKillBush->SetTime(kLoopEnd); }

VP_DESCRIBE(TrenchRezovudovSegmentController, Component) {
  VP_FIELDS(rezovudov, scannable, EnvironmentAreaRoot, PostEnableGeoRoot, insideTrigger);
  VP_OPERATIONS(EnableSegment, DisableSegment);
}

// Runs on waking as well, so `rezovudov` must be set by then: unlike the other members, it is used
// without a null check.
void TrenchRezovudovSegmentController::DisableSegment() {
  rezovudov->DeregisterIdent();
  Show(rezovudov->GetSceneObject(), false);
  Show(scannable, false);
  Show(EnvironmentAreaRoot, false);
  Show(PostEnableGeoRoot, false);
  Show(insideTrigger, false);
}

void TrenchRezovudovSegmentController::EnableSegment() {
  Show(scannable, true);
  Show(rezovudov->GetSceneObject(), true);
  Show(EnvironmentAreaRoot, true);
  Show(PostEnableGeoRoot, true);
  // The marker's object has been shown above by the time it registers.
  if (scannable) scannable->Register();
  Show(insideTrigger, true);
  // The headset's co-pilot Rezovudov keeps the identity.
  rezovudov->DeregisterIdent();
}

VP_DESCRIBE(TrenchZodidaSegmentController, Component) {
  VP_FIELDS(zodida, scannable, EnvironmentAreaRoot, PostEnableGeoRoot, tileTrigger);
  VP_OPERATIONS(EnableZodida, DisableZodida);
}

// Also the waking state. `zodida` has to be set, while the marker, the roots and the trigger may
// be null.
void TrenchZodidaSegmentController::DisableZodida() {
  zodida->DeregisterIdent();
  Show(zodida->GetSceneObject(), false);
  Show(EnvironmentAreaRoot, false);
  Show(PostEnableGeoRoot, false);
  Show(scannable, false);
  Show(tileTrigger, false);
}

// Leaves the identity alone, where the Rezovudov stretch gives its up again on enabling.
void TrenchZodidaSegmentController::EnableZodida() {
  Show(scannable, true);
  Show(zodida->GetSceneObject(), true);
  Show(EnvironmentAreaRoot, true);
  Show(PostEnableGeoRoot, true);
  Show(tileTrigger, true);
  if (scannable) scannable->Register();
}

}  // namespace vp
