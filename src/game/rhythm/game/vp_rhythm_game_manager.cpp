#include "game/rhythm/game/vp_rhythm_game_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_ui_controller.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameManager, QMRhythmGameManager) {
  VP_FIELDS(_controller, _handEffects, _uiController, _gameEffectsController);
}

Ref<QMRhythmGameController> VPRhythmGameManager::Controller() const { return _controller; }

void VPRhythmGameManager::WhenStarted() {
  if (!I) {
    I = this;
  } else {
    Log::Error(
        "More than one instance of rhythm game manager. this is not allowed, it is a singleton");
  }
  _uiController->Initialize(this);
  _gameEffectsController->Initialize(this);
  QMRhythmGameManager::WhenStarted();
}

void VPRhythmGameManager::WhenDestroyed() {
  if (I == this) I = nullptr;
}

}  // namespace vp
