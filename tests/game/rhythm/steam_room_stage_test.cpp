#include <cmath>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame.h"
#include "engine/ui/text.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/arms/roro_arm_ik.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
#include "game/vehicles/flat_screen/flat_screen_mech_body_hider.h"
#include "support/player_test.h"

namespace vp {
namespace {

using PlayStatus = QMRhythmGameController::PlayStatus;

class SteamRoomStageTest : public PlayerTest {
 protected:
  /// The stage at a desk, with the player in the body of this set-up; answers the song.
  static Ref<VPRhythmGameController> BootAtADesk(SpawnConfig body) {
    UseFlatScreen();
    BootWith(R"({"name": "Stage", "template": "@templates/rhythm/steam_room_stage"})");
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), body);
    RunFrames(2);
    return Find<VPRhythmGameController>("Rhythm controller");
  }
  /// Starts the stage's step, and answers whether its song came to play.
  static bool StartTheSong(const Ref<VPRhythmGameController>& controller) {
    Find<SpaRhythmGameGameplaySequence>("Steam room sequence")->OvelEventTryStartSequence();
    return RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Playing; });
  }
};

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
  const Ref<VPRhythmGameController> controller = BootAtADesk(SpawnConfig::DataBodyInMech);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  Find<SpaRhythmGameGameplaySequence>("Steam room sequence")->OvelEventTryStartSequence();
  RunSeconds(1.0f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data) << "not before the song";
  ASSERT_TRUE(RunUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Playing; }));
  RunFrames(2);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const std::string hints = Find<FlatScreenHelpBar>("Chase camera/Mech legend")->ComposeHints();
  EXPECT_NE(hints.find("Mouse sweep a hand through each note, along its arrow where it has one"),
            std::string::npos)
      << hints;
}

// As a player did by hand at a desk: W, still held from the walk before, went on walking the mech
// once the song had taken it over, down the hall and away from the lanes, whose notes then flew
// past unseen. The song holds the mech where the story set it, but for a step aside, as out of a
// wall that comes down a lane, and the help bar offers that step and no walk.
TEST_F(SteamRoomStageTest, AtADeskTheSongHoldsTheMechBeforeItsLanesButForAStepAside) {
  const Ref<VPRhythmGameController> controller = BootAtADesk(SpawnConfig::DataBodyInMech);
  Input::Feed::SetKey(Key::W, true);
  ASSERT_TRUE(StartTheSong(controller));
  ASSERT_TRUE(RunUntil([&] { return Switch().GetBodyMode() == BodyMode::Mech; }, 3.0f));
  const Vec3 stood = Mech().GetRootPosition();
  const Vec3 facing = Mech().motionRoot->GetForward();
  RunSeconds(8.0f);
  Input::Feed::SetKey(Key::W, false);
  EXPECT_LT(Distance(Mech().GetRootPosition(), stood), 0.05f);
  EXPECT_GT(Dot(Mech().motionRoot->GetForward(), facing), 0.999f) << "turned";
  const std::string hints = Find<FlatScreenHelpBar>("Chase camera/Mech legend")->ComposeHints();
  EXPECT_NE(hints.find("A/D step aside"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("walk"), std::string::npos) << hints;

  Input::Feed::SetKey(Key::A, true);
  RunSeconds(0.5f);
  Input::Feed::SetKey(Key::A, false);
  const Vec3 stepped = Mech().GetRootPosition() - stood;
  EXPECT_GT(Dot(stepped, -Mech().motionRoot->GetRight()), 0.3f) << "no step aside";
  EXPECT_LT(Math::Abs(Dot(stepped, facing)), 0.05f) << "walked on";
}

// As players found by hand: from behind the mech at a desk the notes of the middle lane and the
// striking hand, which the mouse moves about the lanes' plane, passed behind the mech's own body,
// so that a sweep never visibly moved a hand. While the song plays the body is not drawn, and the
// arms and their tools are.
TEST_F(SteamRoomStageTest, AtADeskTheSongShowsTheStrikingHandThroughTheMechsBody) {
  const Ref<VPRhythmGameController> controller = BootAtADesk(SpawnConfig::PossessingMech);
  const Ref<FlatScreenMechBodyHider> hider = FindInScenes<FlatScreenMechBodyHider>();
  ASSERT_TRUE(hider);
  EXPECT_FALSE(hider->IsHidingTheBody()) << "looking level, before the song";
  ASSERT_TRUE(StartTheSong(controller));
  RunFrames(2);
  EXPECT_TRUE(hider->IsHidingTheBody());
  const Ref<Transform> hand = Mech().handManager->rightArmIK->GetTransform();
  for (const Ref<Renderer>& part : hand->FindAllInChildren<Renderer>()) {
    EXPECT_TRUE(part->IsEnabled()) << part->GetSceneObject()->GetName();
  }
}

// As players found by hand, at a desk whose window drew three frames a second: the song's clock
// keeps to the audio, so a note flies five metres from one frame to the next, and the striking hand
// followed the mouse a physics step, and so a frame, late. A sweep up through a note's place in
// the frame in which the note passes the hand never met it (grade D at best, a combo of 0). The
// hand stands where the mouse puts it in the frame that shows it, and a strike that the frames
// step over counts, timed when the note passed the hand.
TEST_F(SteamRoomStageTest, AtThreeFramesASecondASweepThroughANotesPlaceAsItPassesStrikesIt) {
  const Ref<VPRhythmGameController> controller = BootAtADesk(SpawnConfig::PossessingMech);
  ASSERT_TRUE(StartTheSong(controller));
  RunFrames(2);
  // The song's first notes come on the right, on beats 4, 8 and 12 of 120 a minute: the hand waits
  // below their place, as the desk chain's does.
  for (int i = 0; i < 20; ++i) {
    Input::Feed::MoveMouse({5.0f, -2.65f});
    RunFrames();
  }
  const Transform& hand = *Find("Right tracker")->GetTransform();
  const float waiting = hand.GetPosition().y;
  constexpr float kFrame = 1.0f / 3.0f;
  bool isUp = false;
  while (controller->TimeSinceSongStartSeconds() < 6.5) {
    const double now = controller->TimeSinceSongStartSeconds();
    // A note's beat falls in the frame to come: sweep up through its place, and back down after.
    const bool noteComes = std::fmod(now, 2.0) > 2.0 - kFrame && now > 1.0;
    if (noteComes && !isUp) {
      Input::Feed::MoveMouse({0.0f, 80.0f});
      isUp = true;
    } else if (isUp) {
      Input::Feed::MoveMouse({0.0f, -80.0f});
      isUp = false;
    }
    Frame::Run(kFrame);
    if (noteComes) EXPECT_GT(hand.GetPosition().y, waiting + 0.4f) << "up in the same frame";
  }
  RunFrames(3);
  EXPECT_EQ(controller->ScoreGradeCountF(), 0);
  EXPECT_EQ(controller->MaxCombo(), 3);
  EXPECT_GE(controller->OverallScoreRatio(), 0.7f);
  // The combo shows above the lanes, in letters as tall as the stage's level, where it was drawn
  // at a size of nothing.
  const Ref<Text> combo = Find<Text>("Top pivot/Combo");
  EXPECT_EQ(combo->GetText(), "3 COMBO!");
  EXPECT_NEAR(combo->GetFontSize() * combo->GetTransform()->GetLossyScale().y,
              Find<Text>("Top pivot/Difficulty")->GetFontSize(), 0.01f);
}

}  // namespace
}  // namespace vp
