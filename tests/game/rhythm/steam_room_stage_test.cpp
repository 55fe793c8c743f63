#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"
#include "support/player_test.h"

namespace vp {
namespace {

using SteamRoomStageTest = PlayerTest;
using PlayStatus = QMRhythmGameController::PlayStatus;

TEST_F(SteamRoomStageTest, TheSongRunsItsTunnelsAndEndsItsStep55SecondsIntoTheTenthChapter) {
  BootWith(R"({"name": "Stage", "template": "@templates/rhythm/steam_room_stage"})");
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  ASSERT_EQ(controller->CurrentPlayStatus(), PlayStatus::Initialized);
  const Ref<SpaRhythmGameGameplaySequence> sequence =
      Find<SpaRhythmGameGameplaySequence>("Steam room sequence");
  sequence->OvelEventTryStartSequence();
  ASSERT_TRUE(RunUntil([&] { return controller->CurrentChapterIndex() == 4; }, 40.0f));
  // The tunnel of chapter 3 has come and gone in the stage it was made for.
  EXPECT_EQ(CountLogged("without a SpaRhythmGameManager"), 0);
  ASSERT_TRUE(RunUntil([&] { return controller->CurrentChapterIndex() == 9; }, 50.0f));
  RunSeconds(54.0f);
  EXPECT_EQ(sequence->playbackState, VPScriptedSequence::PlaybackState::Playing);
  ASSERT_TRUE(RunUntil(
      [&] { return sequence->playbackState == VPScriptedSequence::PlaybackState::FinishedSuccess; },
      20.0f));
}

}  // namespace
}  // namespace vp
