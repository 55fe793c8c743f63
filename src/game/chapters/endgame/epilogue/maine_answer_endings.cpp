#include "game/chapters/endgame/epilogue/maine_answer_endings.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/vp_room.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {

VP_DESCRIBE(MaineAnswerEndings, Component) {
  VP_FIELDS(_rewardChoice, vpmainRoom, rainProp, normalProp);
  VP_OPERATIONS(ActivateEnding);
}

void MaineAnswerEndings::ActivateEnding() {
  // Before the survey was ever taken there is no record, and nothing was chosen.
  const VPGameData::SurveySelectionSaveData none;
  const VPGameData::SurveySelectionSaveData& survey =
      VPGameData::SURVEY ? *VPGameData::SURVEY : none;
  ShowReward(RewardChoice::Doggo, survey.DoggoChoice);
  ShowReward(RewardChoice::Drink, survey.DrinkChoice);
  ShowReward(RewardChoice::Doughnuts, survey.DoughnutsChoice);
  ShowReward(RewardChoice::Rain, survey.RainChoice);
  if (vpmainRoom) vpmainRoom->roomProperties = survey.RainChoice ? rainProp : normalProp;
}

void MaineAnswerEndings::ShowReward(RewardChoice choice, bool chosen) const {
  const size_t index = static_cast<size_t>(choice);
  if (index >= _rewardChoice.size() || !_rewardChoice[index]) {
    // Content may leave out a reward; the others still show.
    if (chosen) Log::Warning("{} has no reward object for {}", GetName(), choice);
    return;
  }
  _rewardChoice[index]->SetActive(chosen);
}

}  // namespace vp
