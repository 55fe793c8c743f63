/*
 * Wires the parts of the rhythm game together at start and runs a song from beginning to end.
 * C_PlaySong calls StartSong, polls the controller every frame until it reports Finished, then
 * takes the trackers off the hands.
 */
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
  // The display and effects get their manager before the base class's start runs. A second
  // instance logs the error but still does this for its own parts.
  _uiController->Initialize(this);
  _gameEffectsController->Initialize(this);
  QMRhythmGameManager::WhenStarted();
}

void VPRhythmGameManager::WhenDestroyed() {
  // A duplicate that is destroyed must not clear the registered instance.
  if (I == this) I = nullptr;
}

bool VPRhythmGameManager::StartSong(std::string_view singer) {
  _controller->StartGame();
  // A game that never became ready would leave its sequence waiting for ever.
  if (_controller->CurrentPlayStatus() == QMRhythmGameController::PlayStatus::Uninitialized) {
    Log::Error("{} cannot play its song: the rhythm game was never initialised", singer);
    return false;
  }
  // Reached only once the game can play, so a failed start leaves the hands untouched.
  _handEffects->Initialize(this);
  _handEffects->AttachToMech();
  return true;
}

// The name is taken by value because the coroutine outlives the call, and a view could dangle.
Routine VPRhythmGameManager::C_PlaySong(std::string singer) {
  if (!StartSong(singer)) co_return;
  while (_controller->CurrentPlayStatus() != QMRhythmGameController::PlayStatus::Finished) {
    co_yield Wait::NextFrame();
  }
  _handEffects->RemoveFromMech();
  co_yield Wait::NextFrame();
}

}  // namespace vp
