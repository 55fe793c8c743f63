#include "engine/input/input.h"
#include "support/game_test.h"

namespace vp {
namespace {

using TestSequencesTest = GameTest;

TEST_F(TestSequencesTest, TheGKeyStartsTheConversationAndItsEndIsLogged) {
  BootWith(R"({"name": "Test sequence", "components": {"Sequence_A_Test": {
    "myConvo": "@dialogue/welcome#welcome_beat"}}})");
  // The test scene has none of the beat's characters.
  ExpectError("Failed to get an NPC reference");
  Input::Feed::SetKey(Key::G, true);
  RunFrames();
  Input::Feed::SetKey(Key::G, false);
  EXPECT_TRUE(RunUntil([] { return CountLogged("convo ended") == 1; }, 30.0f));
}

}  // namespace
}  // namespace vp
