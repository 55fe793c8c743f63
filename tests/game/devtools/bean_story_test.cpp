/*
 * Plays the bean story sequence against a real player and checks its two courses: left alone,
 * Daverud goes from can to can; with the player near, he talks instead. Boot builds the scene
 * around a given list of cans and starts the sequence, and the tests then move the player root and
 * let frames pass. What is heard is read from the shared list of playing dialogues.
 */
#include <algorithm>

#include "game/devtools/sequences/test_sequences.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Daverud among bean cans, 8 m from the player; `cans` is the sequence's list.
class BeanStoryTest : public PlayerTest {
 protected:
  // The list goes into the scene text as it stands, so it must be a JSON array; the doubled braces
  // are fmt's escapes. The start is checked with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  Ref<TestScriptedSequenceDaverudBeanStory> Boot(std::string_view cans, Vec3 daverud = {8, 0, 0}) {
    BootOnFoot(fmt::format(R"(
      {{"name": "Daverud", "template": "@templates/npc/daverud", "position": [{}, {}, {}]}},
      {{"name": "Can A", "template": "@templates/objects/crate", "position": [8.5, 0.5, 0.5], "scale": [0.3, 0.3, 0.3]}},
      {{"name": "Can B", "template": "@templates/objects/crate", "position": [7.5, 0.5, 0.5], "scale": [0.3, 0.3, 0.3]}},
      {{"name": "Beans", "components": {{"TestScriptedSequenceDaverudBeanStory": {{
        "beanSortingHumming_ae": {{"sound": "@sounds/hum_loop"}}, "beanMonologueFinishedThreshold": 3,
        "beanCans": {},
        "beanMonologueDialogue": "@dialogue/devtools#bean_monologue",
        "beanMonologueEndDialogue": "@dialogue/devtools#bean_monologue_end",
        "beanMonologueInterruptDialogue": "@dialogue/devtools#bean_monologue_interrupt"}}}}}})",
                           daverud.x, daverud.y, daverud.z, cans));
    const Ref<TestScriptedSequenceDaverudBeanStory> story =
        Find<TestScriptedSequenceDaverudBeanStory>("Beans");
    EXPECT_TRUE(story->TryStartSequence(true));
    return story;
  }

  static bool Speaking(std::string_view line) {
    // An instance without data is passed over before its name is read, and one that is not playing
    // its clip does not count as speaking.
    return std::ranges::any_of(VPDialoguePlaybackInstance::PlayingDialogues, [&](const auto& i) {
      return i->data && i->data->GetName() == line && i->IsPlayingClip();
    });
  }
};

TEST_F(BeanStoryTest, WithTwoCansDaverudSortsThemInTurn) {
  // The empty entry between the cans must not disturb their turns.
  const Ref<TestScriptedSequenceDaverudBeanStory> story =
      Boot(R"(["../Can A:VPObject", null, "../Can B:VPObject"])");
  std::vector<Ref<VPObject>> sorted;
  for (int frame = 0; frame < 72 * 8; ++frame) {
    // Records changes rather than frames; the check for an empty list must come first, as back()
    // needs an element.
    if (sorted.empty() || sorted.back() != story->GetCurrentBeanCan()) {
      sorted.push_back(story->GetCurrentBeanCan());
    }
    RunFrames();
  }
  // Must stop the test when too few turns were seen, since sorted[2] is read below.
  ASSERT_GE(sorted.size(), 4u);
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_NE(sorted[i], sorted[i - 1]);
  EXPECT_EQ(sorted[0], sorted[2]) << "two cans alternate";
  EXPECT_TRUE(story->IsPlayingOrPaused());
}

TEST_F(BeanStoryTest, OneCanNamedTwiceStopsWithTheErrorInsteadOfDrawingForEver) {
  // The message counts entries, not different cans, so one can named twice is reported as 2.
  ExpectError("Error! Need more than 1 bean can, have 2");
  const Ref<TestScriptedSequenceDaverudBeanStory> story =
      Boot(R"(["../Can A:VPObject", "../Can A:VPObject"])");
  EXPECT_TRUE(RunUntil([&] { return !story->IsPlayingOrPaused(); }, 10.0f));
  EXPECT_EQ(CountLogged("Error! Need more than 1 bean can"), 1);
}

TEST_F(BeanStoryTest, ThePlayerWhoWalksOffHearsOneInterruptionAndTheStoryEndsWhenHeard) {
  // The player stands within notice distance from the start.
  const Ref<TestScriptedSequenceDaverudBeanStory> story =
      Boot(R"(["../Can A:VPObject", "../Can B:VPObject"])", {1.5f, 0, 0});
  RunFrames(2);
  EXPECT_TRUE(Speaking("bean_monologue"));
  EXPECT_FALSE(story->GetCurrentBeanCan()) << "no can was taken";

  // This takes the player from 1.5 m to 7.5 m away from Daverud.
  Root().SetPosition({-6, 0, 0});
  RunSeconds(0.5f);
  EXPECT_TRUE(story->HasDoneDistanceInterrupt());
  EXPECT_TRUE(Speaking("bean_monologue_interrupt"));
  RunSeconds(1.5f);
  Root().SetPosition(Vec3::Zero());
  RunSeconds(1.0f);
  // The second walk away repeats the first, which shows that the interruption is remembered after
  // the player has come back.
  Root().SetPosition({-6, 0, 0});
  RunSeconds(0.5f);
  EXPECT_FALSE(Speaking("bean_monologue_interrupt")) << "one interruption only";
  Root().SetPosition(Vec3::Zero());
  // Listened for more than the threshold: the end line follows the monologue.
  EXPECT_TRUE(RunUntil([] { return Speaking("bean_monologue_end"); }, 12.0f));
  EXPECT_TRUE(RunUntil([&] { return !story->IsPlayingOrPaused(); }, 4.0f));
}

}  // namespace
}  // namespace vp
