#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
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
  // The song plays on, its notes coming, for as long as its step waits.
  EXPECT_EQ(controller->CurrentPlayStatus(), PlayStatus::Playing);
  EXPECT_EQ(controller->CurrentChapterIndex(), 15);
  ASSERT_TRUE(RunUntil(
      [&] { return sequence->playbackState == VPScriptedSequence::PlaybackState::FinishedSuccess; },
      20.0f));
}

// The song forbids a switch of body, and at a desk only the possessed mech's hands strike, and only
// its camera shows the lane: the song takes a player who stands in the data body into the mech.
TEST_F(SteamRoomStageTest, AtADeskTheSongTakesThePlayerFromTheDataBodyIntoTheMech) {
  UseFlatScreen();
  BootWith(R"({"name": "Stage", "template": "@templates/rhythm/steam_room_stage"})");
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunFrames(2);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  Find<SpaRhythmGameGameplaySequence>("Steam room sequence")->OvelEventTryStartSequence();
  RunSeconds(1.0f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data) << "not before the song";
  ASSERT_TRUE(RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Playing; }));
  RunFrames(2);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const std::string hints = Find<FlatScreenHelpBar>("Chase camera/Mech legend")->ComposeHints();
  EXPECT_NE(hints.find("Mouse sweep a hand through each note along its arrow"), std::string::npos)
      << hints;
}

}  // namespace
}  // namespace vp
