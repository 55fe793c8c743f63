#pragma once

#include "game/rhythm/game/vp_rhythm_game_displays.h"

namespace vp {

/// The head-up display of a song, and the end screen.
class VPRhythmGameUIController final : public Component {
 public:
  void Initialize(Ref<VPRhythmGameManager> manager);

  Ref<VPRhythmGameDifficultyDisplay> Difficulty;
  Ref<VPRhythmGameJudgementDisplay> Judgement;
  Ref<VPRhythmGameReactiveComboDisplay> Combo;
  Ref<VPRhythmGameReactiveScoreDisplay> Score;
  Ref<VPRhythmGameStageDisplay> Stage;
  /// A stage may have none.
  Ref<VPRhythmGameEndScoreScreen> EndScoreScreen;
  Ref<VPRhythmGameHealthDisplay> Health;

 private:
  VP_DESCRIBED(VPRhythmGameUIController);
};

}  // namespace vp
