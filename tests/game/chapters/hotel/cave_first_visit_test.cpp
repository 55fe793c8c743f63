/*
 * Starts the cave's opening sequence through the stage manager and checks the three sounds it sets
 * off: the ride music, held by the music manager, and the chant and poem, which play as plain
 * audio events. All three loop, so they fall silent only when something stops them, and the
 * sequence's own end does not.
 */
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/hotel/cave/first_cave_encounter.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

class CaveFirstVisitTest : public GameTest {};

TEST_F(CaveFirstVisitTest, TheRidePlaysItsMusicAndChantAndTheMusicCanBeHaltedAndResumed) {
  BootWith(R"({"name": "CaveOpening", "components": {"FirstCaveEncounterSequence": {
      "musicBeforeChanting": "../RideMusic", "audioChanting": "../CaveChant", "angPoem": "../CavePoem"}}},
    {"name": "RideMusic", "components": {"VPMusicEvent": {"sound": "@sounds/music_calm",
       "data": {"eventType": "Loop"}}}},
    {"name": "CaveChant", "components": {"VPAudioEvent": {"sound": "@sounds/music_calm",
       "data": {"eventType": "Loop"}}}},
    {"name": "CavePoem", "components": {"VPAudioEvent": {"sound": "@sounds/music_calm",
       "data": {"eventType": "Loop"}}}})");
  const auto opening = Find<FirstCaveEncounterSequence>("CaveOpening");
  const auto music = VPMusicManager::Find();
  ASSERT_TRUE(music);
  ASSERT_TRUE(VPStageManager::Find()->TryStartSequence(opening));
  RunFrames(3);
  EXPECT_EQ(music->GetCurrentMusicEvent(), Ref<VPAudioEvent>(Find<VPMusicEvent>("RideMusic")));
  EXPECT_TRUE(Find<VPAudioEvent>("CaveChant")->IsPlaying());
  EXPECT_TRUE(Find<VPAudioEvent>("CavePoem")->IsPlaying());
  EXPECT_TRUE(opening->hasPlayedThisSession) << "without a conversation it ends a frame later";

  // Halting is given a second to take effect, whereas resuming is checked with no frame in
  // between, so ContinueMusic has to set the current event within the call.
  opening->HaltMusicAndPoem();
  RunSeconds(1.0f);
  EXPECT_FALSE(Find<VPAudioEvent>("CaveChant")->IsPlaying());
  EXPECT_FALSE(Find<VPAudioEvent>("CavePoem")->IsPlaying());
  EXPECT_NE(music->GetCurrentMusicEvent(), Ref<VPAudioEvent>(Find<VPMusicEvent>("RideMusic")));
  opening->ContinueMusic();
  EXPECT_EQ(music->GetCurrentMusicEvent(), Ref<VPAudioEvent>(Find<VPMusicEvent>("RideMusic")));
}

}  // namespace
}  // namespace vp
