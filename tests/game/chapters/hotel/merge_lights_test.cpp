/*
 * Tests two kinds of light used around the merge: a network switch that steps through a timed
 * colour pattern and connects only on green, and a status light that shows a state steadily or
 * flashing. Both are watched through their shown colour and the objects they turn on. A miss on
 * the network starts a cooldown that freezes the pattern, while a connection stops it.
 */
#include "game/chapters/hotel/merge/fx_state_component.h"
#include "game/chapters/hotel/merge/network_merge_connectivity.h"
#include "support/game_test.h"

namespace vp {
namespace {

using State = FxStateComponent::State;

class MergeLightsTest : public GameTest {
 protected:
  void SetUp() override {
    BootWith(R"({"name": "Network", "components": {"NetworkMergeConnectivity": {
        "_waitingRoot": "Waiting", "_successRoot": "Success", "_failRoot": "Fail"}},
      "children": [{"name": "Waiting"}, {"name": "Success"}, {"name": "Fail"}]},
      {"name": "Light", "components": {"FxStateComponent": {"_offWhileStateOff": ["Glow"]}},
       "children": [{"name": "Glow"}]})");
    network = Find<NetworkMergeConnectivity>("Network");
    light = Find<FxStateComponent>("Light");
  }

  // In the order waiting, success, fail. The tests expect exactly one of them to be on.
  static std::vector<bool> Displays() {
    return {Find("Network/Waiting")->IsActiveSelf(), Find("Network/Success")->IsActiveSelf(),
            Find("Network/Fail")->IsActiveSelf()};
  }

  Ref<NetworkMergeConnectivity> network;
  Ref<FxStateComponent> light;
};

TEST_F(MergeLightsTest, TheSwitchConnectsOnlyInAGreenWindow) {
  EXPECT_FALSE(network->TryMakeConnection()) << "before the first tick it stands on red";
  EXPECT_FLOAT_EQ(network->GetCooldown(), NetworkMergeConnectivity::FAILURE_COOLDOWN);
  EXPECT_EQ(Displays(), (std::vector{false, false, true}));
  network->PowerUp();
  // The cooldown began with the miss before the power came on. It still holds at 1.9 s and is over
  // at 2.01 s.
  RunSeconds(1.9f);
  EXPECT_EQ(network->GetCurrentStep(), 0) << "frozen while the cooldown runs";
  RunSeconds(0.11f);
  EXPECT_EQ(Displays(), (std::vector{true, false, false}));
  EXPECT_EQ(network->GetCurrentStep(), 1) << "the first tick moves on at once";

  ASSERT_TRUE(RunUntil([&] { return network->GetCurrentStep() == 3; }, 3.0f));
  EXPECT_FALSE(network->TryMakeConnection()) << "yellow, right after the short green";
  const int frozenOn = network->GetCurrentStep();
  RunSeconds(1.0f);
  EXPECT_FALSE(network->TryMakeConnection());
  // About 1 s of the cooldown is left after one second of waiting; had the second miss started it
  // again, it would stand near 2 s.
  EXPECT_LT(network->GetCooldown(), 1.1f) << "a second miss does not extend the cooldown";
  EXPECT_EQ(network->GetCurrentStep(), frozenOn);

  // Step 7 is a green one, and the limit leaves room for the rest of the cooldown and the steps
  // between.
  ASSERT_TRUE(RunUntil([&] { return network->GetCurrentStep() == 7; }, 10.0f));
  EXPECT_TRUE(network->TryMakeConnection());
  EXPECT_EQ(Displays(), (std::vector{false, true, false}));
  RunSeconds(1.0f);
  EXPECT_EQ(network->GetCurrentStep(), 7) << "connected: the pattern has stopped";
}

TEST_F(MergeLightsTest, ThePatternLastsSixPointEightSecondsAndGoesDarkOnPowerDown) {
  float total = 0.0f;
  for (const auto& step : network->_pattern) total += step.Duration;
  EXPECT_NEAR(total, 6.8f, 1e-4f);
  network->PowerUp();
  RunSeconds(0.5f);
  network->PowerDown();
  const int stopped = network->GetCurrentStep();
  EXPECT_EQ(network->GetShownColor(), network->_offColor);
  // Unpowered time must not move the pattern, however long it lasts.
  RunSeconds(1.5f);
  EXPECT_EQ(network->GetCurrentStep(), stopped);
  network->PowerUp();  // goes on from where it stopped
  RunFrames(1);
  EXPECT_GE(network->GetCurrentStep(), stopped);
}

TEST_F(MergeLightsTest, AStatusLightShowsItsStateSteadyOrFlashing) {
  EXPECT_FALSE(Find("Light/Glow")->IsActiveSelf());
  light->SetState(State::Attention, true);
  EXPECT_TRUE(Find("Light/Glow")->IsActiveSelf());
  RunFrames(3);
  const Color blue{0, 0, 1, 1};
  const Color flashing = light->GetShownColor();
  // Blue between 0.2 and 0.8 means the colour is caught part way, neither full blue nor fully off.
  EXPECT_LT(flashing.b, 0.8f) << "a flash blends toward the off colour";
  EXPECT_GT(flashing.b, 0.2f);

  // The same state, not forced: the colour stays, and the flash ends where it was.
  light->SetState(State::Attention, false);
  RunFrames(3);
  EXPECT_FALSE(light->IsFlashing());
  EXPECT_EQ(light->GetShownColor(), flashing);

  light->SetState(State::Success);
  // The colour changes within the call, with no frame run in between.
  EXPECT_EQ(light->GetShownColor(), (Color{0, 1, 0, 1}));
  light->SetState(State::Attention, false, true);
  EXPECT_EQ(light->GetShownColor(), blue);
  light->SetState(State::Off);
  EXPECT_FALSE(Find("Light/Glow")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
