/*
 * Follows a walk set to a song, from the start of the sequence to the milestone it loads. The
 * small scene tests the opening pause and the two ways the song can end, by its signal or by
 * simply stopping. The last test boots a level in which the walk starts without being asked and
 * must lead on in the same way.
 */
#include "game/chapters/hotel/cave/autowalk_derud_intro.h"
#include "engine/animation/timeline/timeline_player.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

class AutowalkDerudIntroTest : public GameTest {
 protected:
  // Starts the sequence before returning, so callers measure their times from its beginning.
  Ref<AutowalkDerudIntro> Boot() {
    BootWith(R"({"name": "Intro", "components": {"AutowalkDerudIntro": {"d1": "../D1",
        "d2": "../D2", "director": "../Song", "mileStone": "../Next"}}},
      {"name": "D1"}, {"name": "D2"},
      {"name": "Song", "components": {"TimelinePlayer": {"timeline": {"duration": 20}}}},
      {"name": "Next", "components": {"LoadMilestoneAction": {"_milestone": "_153_DestroyedTopiary"}}})");
    const auto intro = Find<AutowalkDerudIntro>("Intro");
    EXPECT_TRUE(VPStageManager::Find()->TryStartSequence(intro));
    return intro;
  }
};

TEST_F(AutowalkDerudIntroTest, TheSongsEndLeadsToTheNextMilestone) {
  const auto intro = Boot();
  // The checks at 0.4 s and 0.6 s lie on either side of the 0.5 s pause.
  RunSeconds(0.4f);
  EXPECT_TRUE(Find("D2")->IsActiveSelf());
  EXPECT_FALSE(Find<TimelinePlayer>("Song")->IsPlaying()) << "a pause of 0.5 s first";
  RunSeconds(0.2f);
  EXPECT_FALSE(Find("D2")->IsActiveSelf()) << "drawn in the mech instead";
  EXPECT_TRUE(Find<TimelinePlayer>("Song")->IsPlaying());
  RunSeconds(3.0f);
  EXPECT_FALSE(intro->hasPlayedThisSession) << "the song goes on";
  intro->SongEnded();
  ASSERT_TRUE(RunUntil(
      [] { return MilestoneManager::CurrentMilestone() == VPMilestone::_153_DestroyedTopiary; },
      30.0f));
}

TEST_F(AutowalkDerudIntroTest, ASongStoppedWithoutItsSignalStillLeadsOn) {
  Boot();
  RunSeconds(1.0f);
  // No SongEnded call is made here, so the walk must notice for itself that the player has
  // stopped, or the story would be stuck.
  Find<TimelinePlayer>("Song")->Stop();
  ASSERT_TRUE(RunUntil(
      [] { return MilestoneManager::CurrentMilestone() == VPMilestone::_153_DestroyedTopiary; },
      30.0f));
}

TEST_F(AutowalkDerudIntroTest, DerudsUploadStageStartsTheWalkAtItsMergeAndItLeadsToTheCave) {
  BootToLevel("scenes/SCN_UploadDerud");
  ASSERT_EQ(MilestoneManager::CurrentMilestone(), VPMilestone::_180_Upload_Derud);
  EXPECT_TRUE(Find<AutowalkDerudIntro>("Derud intro")->IsPlayingOrPaused())
      << "the stage's merge start begins the walk, which has no song of the stage";
  EXPECT_TRUE(Find<TimelinePlayer>("Derud's song")->IsPlaying());
  // The crown's state is read before the long wait, while the walk is still playing.
  EXPECT_FALSE(Find("Derud's old crown")->IsActiveSelf());
  ASSERT_TRUE(RunUntil(
      [] { return MilestoneManager::CurrentMilestone() == VPMilestone::_200_PhoenixCave_Return; },
      60.0f));
}

}  // namespace
}  // namespace vp
