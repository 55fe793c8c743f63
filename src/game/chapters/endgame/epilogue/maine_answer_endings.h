#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;
class VPRoom;

/// The cabin's rewards for the answers of the survey at the game's start: the matching reward
/// objects show, and the cabin rains if rain was chosen.
class MaineAnswerEndings final : public Component {
 public:
  enum class RewardChoice { None = 0, Doggo = 1, Doughnuts = 2, Drink = 3, Rain = 4 };

  /// By `RewardChoice`; the element at `None` is not used.
  std::vector<Ref<SceneObject>> _rewardChoice;
  Ref<VPRoom> vpmainRoom;
  Ref<EnvironmentProperties> rainProp;
  Ref<EnvironmentProperties> normalProp;

  void ActivateEnding();

 private:
  VP_DESCRIBED(MaineAnswerEndings);

  void ShowReward(RewardChoice choice, bool chosen) const;
};
VP_ENUM(MaineAnswerEndings::RewardChoice, None, Doggo, Doughnuts, Drink, Rain);

}  // namespace vp
