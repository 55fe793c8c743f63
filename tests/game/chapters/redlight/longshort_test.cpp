/*
 * Takes one BaseLongshortSequence through two visits by raising its trigger events by hand. The
 * first visit starts the main conversation and the exit trigger cuts it; the second gets the
 * follow-up conversation and runs to success. Both visits share one booted scene, so the second
 * half depends on the state that the first leaves behind.
 */
#include "game/chapters/redlight/quests/base_longshort_sequence.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "support/game_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

class LongShortTest : public GameTest {};

TEST_F(LongShortTest, WalkingOutCutsTheLongTalkAndTheNextVisitHearsTheShortOne) {
  BootWith(
      R"({"name": "Vavira", "template": "@templates/npc/character", "components": {"VPNpc": {"identity": "Vavira"}}},
    {"name": "Talk", "components": {"BaseLongshortSequence": {
       "npcTalking": "../Vavira", "mainConversation": "@dialogue/redlight#vav_take_number",
       "nextConversation": "@dialogue/redlight#vav_exit_early", "exitBark": "@dialogue/redlight#vav_walk_out",
       "enterBark": "@dialogue/redlight#vav_take_a_number", "_startTrigger": "Near", "_exitTrigger": "Away"}},
     "children": [{"name": "Near", "components": {"MechCollisionTrigger": {}}},
                  {"name": "Away", "components": {"MechCollisionTrigger": {}}}]})");
  const auto talk = Find<BaseLongshortSequence>("Talk");
  const auto near = Find<MechCollisionTrigger>("Talk/Near");
  const auto away = Find<MechCollisionTrigger>("Talk/Away");
  near->OnPlayerEnter.Raise();
  RunFrames(2);
  ASSERT_EQ(talk->playbackState, State::Playing);
  // Taken while the talk is playing, so that the check after the cut is made on this very beat,
  // whatever mainConvoInstance holds by then.
  const BeatInstancePtr longTalk = talk->mainConvoInstance;
  away->OnPlayerEnter.Raise();
  RunFrames(2);
  EXPECT_EQ(talk->playbackState, State::NotPlaying) << "without a stop point it is cut at once";
  EXPECT_FALSE(longTalk->IsActive());
  EXPECT_FALSE(talk->HasSaidImportant());

  near->OnPlayerEnter.Raise();
  RunFrames(2);
  ASSERT_EQ(talk->playbackState, State::Playing);
  EXPECT_EQ(talk->mainConvoInstance->data->GetName(), "vav_exit_early");
  // Counts as said while the short talk is still playing; after the cut long talk it was still
  // false.
  EXPECT_TRUE(talk->HasSaidImportant());
  ASSERT_TRUE(RunUntil([&] { return talk->playbackState == State::FinishedSuccess; }, 10.0f));
}

}  // namespace
}  // namespace vp
