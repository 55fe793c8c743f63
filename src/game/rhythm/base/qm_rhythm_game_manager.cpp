/*
 * Hands itself to its controller once it starts, which sets the whole game up.
 */
#include "game/rhythm/base/qm_rhythm_game_manager.h"

#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_rhythm_game_controller.h"

namespace vp {

VP_DESCRIBE(QMRhythmGameManager, Component) {}

void QMRhythmGameManager::WhenStarted() { Controller()->Initialize(this); }

}  // namespace vp
