/*
 * Adds colour updates and dancing to the base's effects, working on room properties that are
 * copied once at the start.
 */
#include "game/rhythm/stages/merge_rhythm_game_effects_controller.h"

#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"

namespace vp {

VP_DESCRIBE(MergeRhythmGameEffectsController, RhythmStageEffectsController) {}

void MergeRhythmGameEffectsController::WhenStarted() {
  // A deep copy, so UpdateColors gets a set of its own and _startingRoomProperties stays as
  // authored.
  _effectiveRoomProperties = DeepCopyEnvironmentProperties(*_startingRoomProperties);
}

void MergeRhythmGameEffectsController::Initialize(Ref<VPRhythmGameManager> manager) {
  RhythmStageEffectsController::Initialize(manager);
  SetActiveBiome();
}

void MergeRhythmGameEffectsController::UpdateEffects() {
  RhythmStageEffectsController::UpdateEffects();
  UpdateColors(_effectiveRoomProperties);
  Dance();
}

}  // namespace vp
