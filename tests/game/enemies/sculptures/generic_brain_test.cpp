/*
 * A brain with two states, wandering and a short rest, is run through its default loop and then
 * handed a loop made of states it does not have.
 */
#include "game/enemies/sculptures/brains/generic_sculpture_brain.h"
#include "game/enemies/sculptures/brains/generic_sculpture_states.h"
#include "support/game_test.h"

namespace vp {
namespace {

using GenericBrainTest = GameTest;
using State = GenericSculptState;

TEST_F(GenericBrainTest, ALoopRunsItsStatesAndAnUnknownLoopKeepsTheDefault) {
  BootWith(R"({"name": "Generic sculpture", "position": [140, 0, 140], "components": {
      "GenericSculptureBrain": {"rollingPart": "Generic roller", "smallWanderSphere": "Generic marker",
        "_defaultStateLoop": ["Wander", "Idle"], "_allStates": [".:WanderStateSulpt", ".:IdleStateSculpt"]},
      "WanderStateSulpt": {}, "IdleStateSculpt": {"_restTimer": 0.2}},
      "children": [{"name": "Generic roller"}, {"name": "Generic marker"}]})");
  const Ref<GenericSculptureBrain> brain = Find<GenericSculptureBrain>("Generic sculpture");
  ASSERT_TRUE(brain->IsActive());
  // The first rest lasts 0.2 s, so 0.6 s gets past it before the sampling of one state per frame
  // begins.
  RunSeconds(0.6f);
  std::vector<State> seen;
  for (int i = 0; i < 4; ++i) {
    RunFrames(1);
    seen.push_back(brain->GetActiveState()->StateType());
  }
  EXPECT_NE(seen[0], seen[1]) << "later rests end at once, so the states alternate";
  EXPECT_NE(seen[1], seen[2]);

  // Neither state is listed in _allStates, so each is logged once and the brain must stay active
  // instead of being left without a loop.
  brain->SetStateLoop({State::Attacking, State::Dead});
  EXPECT_EQ(CountLogged("Doesn't support state: Attacking"), 1);
  EXPECT_EQ(CountLogged("Doesn't support state: Dead"), 1);
  EXPECT_TRUE(brain->IsActive());
}

}  // namespace
}  // namespace vp
