/*
 * Checks that the soft-serve machine's music follows its switch, that repeated or interrupted
 * switching leaves one loop playing at most, and that its headset is brought out at its place. The
 * first test calls the machine's handlers directly, the second throws the knife switch in the
 * mech.
 */
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/soft_serve_machine.h"
#include "game/objects/controls/knife_switch.h"
#include "support/game_test.h"

namespace vp {
namespace {

class SoftServeMachineTest : public GameTest {};

TEST_F(SoftServeMachineTest, ItsMusicPlaysOnceAndStartsAgainAfterTheMachineWasSwitchedOff) {
  BootWith(R"({"name": "Test soft serve", "components": {"SoftServeMachine": {
      "softServeSwitch": "Switch/Blade", "headset": "Headset",
      "softServeMusic": {"sound": "@sounds/motor_loop", "data": {"eventType": "Loop"}}}},
    "children": [{"name": "Switch", "template": "@templates/objects/knife_switch", "position": [40, 1, 0]},
                 {"name": "Headset", "template": "@templates/objects/mug", "position": [40, 1, 1]}]})");
  const Ref<SoftServeMachine> machine = Find<SoftServeMachine>("Test soft serve");
  const Ref<SceneObject> headset = Find("Test soft serve/Headset");
  EXPECT_FALSE(headset->IsActiveSelf()) << "it waits to be brought out";

  machine->OnSwitchDown();
  // The second call comes before any frame has run, so the machine must already know that it is on
  // or a second loop would start.
  machine->OnSwitchDown();
  RunFrames(2);
  EXPECT_TRUE(machine->IsPlaying());
  const auto playingMusic = [&] {
    int count = 0;
    for (const Ref<VPAudioEvent>& event : FindAllInScenes<VPAudioEvent>()) {
      // Counts sources on the machine's own object, so sounds from the switch or the mug below it
      // do not matter.
      if (event->GetSceneObject() == machine->GetSceneObject() && event->IsPlaying()) ++count;
    }
    return count;
  };
  EXPECT_EQ(playingMusic(), 1);

  machine->GetSceneObject()->SetActive(false);
  RunFrames(2);
  EXPECT_EQ(playingMusic(), 0);
  // The switch state has to outlast the deactivation, as nothing calls OnSwitchDown again.
  machine->GetSceneObject()->SetActive(true);
  RunFrames(2);
  EXPECT_EQ(playingMusic(), 1) << "still switched down, it plays again";

  machine->OnSwitchUp();
  RunFrames(2);
  EXPECT_EQ(playingMusic(), 0);

  // Moved away first, so that the spawn has to bring it back to its authored position as well as
  // show it.
  headset->GetTransform()->SetPosition({45.0f, 3.0f, 0.0f});
  machine->HeadsetSpawn();
  EXPECT_TRUE(headset->IsActiveSelf());
  EXPECT_TRUE(IsNear(headset->GetTransform()->GetPosition(), {40.0f, 1.0f, 1.0f}));
}

TEST_F(SoftServeMachineTest, TheServerRoomsMachineRunsWhileItsSwitchIsDown) {
  BootWith(R"({"name": "Nothing else"})");
  const Ref<SoftServeMachine> machine = Find<SoftServeMachine>("Soft-serve machine");
  ASSERT_TRUE(machine) << "the mech carries it";
  KnifeSwitchObjBehavior& knife = *Find<KnifeSwitchObjBehavior>("Soft-serve machine/Switch/Blade");
  EXPECT_FALSE(machine->IsPlaying());
  knife.ForceToPosition(true);
  // The machine hears of the switch while the game runs, so each throw gets a second to take
  // effect.
  RunSeconds(1.0f);
  EXPECT_TRUE(machine->IsPlaying());
  knife.ForceToPosition(false);
  RunSeconds(1.0f);
  EXPECT_FALSE(machine->IsPlaying());
}

}  // namespace
}  // namespace vp
