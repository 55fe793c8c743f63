#pragma once

#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

class SpaRhythmGameController;
class SpaRhythmGameGameplaySequence;
class SpaRhythmGameSequenceEffectsController;

/// The steam room's rhythm manager. It chooses no song: the controller plays the one set on it.
class SpaRhythmGameManager final : public VPRhythmGameManager {
 public:
  /// Null when the controller is of another kind.
  Ref<SpaRhythmGameController> GameController() const;
  Ref<SpaRhythmGameSequenceEffectsController> SpaEffectsController() const;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(SpaRhythmGameManager);

  Ref<SpaRhythmGameGameplaySequence> _gameplaySequence;
};

}  // namespace vp
