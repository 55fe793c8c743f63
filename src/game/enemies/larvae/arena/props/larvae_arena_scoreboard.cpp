/*
 * Writes the contest's state to rows of text, where a row, its contestant, the score and the
 * colour all share one index. Initialize has to come before UpdateScores, which reads the
 * contestants and scores through the controller stored there. The board does not poll for changes;
 * the text changes when an update method is called.
 */
#include "game/enemies/larvae/arena/props/larvae_arena_scoreboard.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaScoreboard::ContestantTextGroup) {
  VP_FIELDS(contestantLabel, contestantScore);
}

VP_DESCRIBE(LarvaeArenaScoreboard, Component) {
  VP_FIELDS(textGroups, roundTimer, screenBackgroundRenderer, mat_OutOfRound, mat_Frenzy,
            mat_Discipline, mat_SingleCombat, mat_PoweredOff);
}

namespace {

// The background is the screen's second material.
constexpr int kBackgroundSlot = 1;

}  // namespace

void LarvaeArenaScoreboard::Initialize(Ref<LarvaeArenaController> controller) {
  arenaController = controller;
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  // The controller is already stored at this point; without the metadata the texts merely keep the
  // colours they have.
  if (!manager || !manager->arenaMetadata) return;
  const std::vector<Color>& colors = manager->arenaMetadata->arenaCompetitorColors;
  // Stops at the shorter list: with 4 rows and 3 colours the last row keeps its own colour.
  for (size_t i = 0; i < textGroups.size() && i < colors.size(); ++i) {
    if (textGroups[i].contestantLabel) textGroups[i].contestantLabel->SetColor(colors[i]);
    if (textGroups[i].contestantScore) textGroups[i].contestantScore->SetColor(colors[i]);
  }
}

void LarvaeArenaScoreboard::UpdateScores() {
  const std::vector<Ref<ContestLarvaeBrain>>& contestants = arenaController->contestantLarvae;
  for (size_t i = 0; i < textGroups.size() && i < contestants.size(); ++i) {
    const ContestantTextGroup& group = textGroups[i];
    const Ref<ContestLarvaeBrain> contestant = contestants[i];
    // A gap skips this row alone and leaves its texts as they were. The index still advances, so
    // later rows keep matching their contestants.
    if (!group.contestantLabel || !group.contestantScore || !contestant) continue;
    group.contestantLabel->SetText(contestant->body->arenaStats.GetArenaName());
    // Applied in both directions, so a row hidden by a defeat comes back once its contestant is no
    // longer defeated.
    const bool shown = !contestant->IsDefeated();
    group.contestantLabel->GetSceneObject()->SetActive(shown);
    group.contestantScore->GetSceneObject()->SetActive(shown);
    if (shown) group.contestantScore->SetText(std::to_string(arenaController->contestantScores[i]));
  }
}

void LarvaeArenaScoreboard::UpdateTimer(int timeRemaining) {
  roundTimer->SetText(std::to_string(std::max(0, timeRemaining)));
}

void LarvaeArenaScoreboard::SetScreenbackground(Ref<Material> material) {
  VPMaterialManagerExtensions::SetBaseMaterial(screenBackgroundRenderer, material, kBackgroundSlot);
}

}  // namespace vp
