#pragma once

#include <array>

#include "engine/scene/component.h"

namespace vp {

class LarvaeArenaController;
class Material;
class Renderer;
class Text;

/// A board over the arena with the contestants' names and scores and the round's countdown.
class LarvaeArenaScoreboard final : public Component {
 public:
  struct ContestantTextGroup {
    VP_DESCRIBED(ContestantTextGroup);

    Ref<Text> contestantLabel;
    Ref<Text> contestantScore;
  };

  static constexpr int k_numGroups = 4;

  /// Colours the rows in the contestants' colours.
  void Initialize(Ref<LarvaeArenaController> controller);
  /// Names and scores; a defeated contestant's row is blank.
  void UpdateScores();
  /// Shows whole seconds, never fewer than 0.
  void UpdateTimer(int timeRemaining);
  void SetScreenbackground(Ref<Material> material);

  // The backgrounds of the contest's phases.
  Ref<Material> mat_OutOfRound;
  Ref<Material> mat_Frenzy;
  Ref<Material> mat_Discipline;
  Ref<Material> mat_SingleCombat;
  Ref<Material> mat_PoweredOff;

 private:
  VP_DESCRIBED(LarvaeArenaScoreboard);

  /// By contestant index.
  std::array<ContestantTextGroup, k_numGroups> textGroups{};
  Ref<Text> roundTimer;
  Ref<Renderer> screenBackgroundRenderer;
  Ref<LarvaeArenaController> arenaController;
};

}  // namespace vp
