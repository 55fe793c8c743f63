#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/script/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/rhythm/game/spline_note_object.h"
#include "game/rhythm/game/spline_note_point_object.h"
#include "game/rhythm/game/touch_note_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_displays.h"
#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/load_scene_action.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Vennport::Menus::VPPauseMenuController;
using PlayStatus = QMRhythmGameController::PlayStatus;

/// The song's first notes: struck along their cut directions, one left to pass and one struck the
/// wrong way.
struct Strike {
  float beat;
  TrackedPart part;
  Vec3 along;  // the swing's way; zero leaves the note alone
  const char* grades;
};
constexpr Strike kFirstStrikes[] = {
    {8, TrackedPart::LeftHand, Vec3::Up(), "A"},
    {10, TrackedPart::RightHand, Vec3::Right(), "A"},
    {12, TrackedPart::RightHand, Vec3::Down(), "A"},
    {14, TrackedPart::LeftHand, Vec3::Left(), "A"},
    {16, TrackedPart::RightHand, Vec3::Zero(), "F"},
    {18, TrackedPart::LeftHand, Vec3::Down(), "F"},
};

/// How a player's hand gets to a note and through it.
struct Striker {
  /// A little short of the note's place in the strike plane, two beats ahead.
  std::function<void(const Strike&, Vec3 notePlace)> windUp;
  /// Through that place, starting 0.32 beats ahead.
  std::function<void(const Strike&)> swing;
  /// Down by the mech's side, out of the way of the notes to come.
  std::function<void(const Strike&)> rest;
};

class UploadStageTest : public PlayerTest {
 protected:
  static Ref<VPRhythmGameController> Controller() {
    return Find<VPRhythmGameController>("Rhythm controller");
  }
  static Ref<MergeRhythmGameSequence> Sequence() {
    return Find<MergeRhythmGameSequence>("Upload sequence");
  }
  static std::string TextOf(std::string_view path) { return Find<Text>(path)->GetText(); }
  /// Strikes the notes of `kFirstStrikes` as `striker` says, and checks the grade of each; calls
  /// `between` after the first has been struck and the hand has gone to rest.
  static void ExpectFirstGrades(const Striker& striker, const std::function<void()>& between = {});
  /// The tracked hands, which the mech's follow.
  static Striker TrackedStriker();
  /// Boots at a desk, where the mouse moves the hand on its side through the same notes at the
  /// same moments as the headset's hands, and expects them graded alike.
  static void StrikeAtADesk(const std::function<void()>& between = {});
  /// Pauses through the menu for three seconds and resumes.
  static void PauseForThreeSeconds() {
    VPPauseMenuController::I->OpenMainMenu();
    ASSERT_TRUE(RunUntil([] { return !Controller()->IsActiveAndEnabled(); }));
    RunSeconds(3.0f);
    ASSERT_TRUE(RunToEnd(VPPauseMenuController::I->ResumeGame()));
  }

  /// Whether the arms may change their tools once the song is over and the headset is offered.
  static bool MayChangeToolsAtTheHeadset() {
    const VPAbilityPermission& abilities = VPAbilityPermission::Instance();
    EXPECT_FALSE(abilities.Permitted(VPRestrictableAbility::ChangeToolLeft)) << "in the song";
    EXPECT_TRUE(RunUntil([] { return Find("Continue headset")->IsActiveInHierarchy(); }, 45.0f));
    RunFrames();
    EXPECT_FALSE(abilities.Permitted(VPRestrictableAbility::ShopVacTool)) << "the rest stay";
    EXPECT_EQ(abilities.Permitted(VPRestrictableAbility::ChangeToolLeft),
              abilities.Permitted(VPRestrictableAbility::ChangeToolRight));
    return abilities.Permitted(VPRestrictableAbility::ChangeToolLeft);
  }
  /// To the moment the song has been asked for.
  static void StartSong() {
    BootToLevel(kUploadScene);
    ASSERT_EQ(Controller()->CurrentPlayStatus(), PlayStatus::Initialized);
    Sequence()->OvelEventTryStartSequence();
    ASSERT_TRUE(
        RunUntil([] { return Controller()->CurrentPlayStatus() == PlayStatus::Playing; }, 15.0f));
  }
};

TEST_F(UploadStageTest, TheIntroPutsThePlayerInTheMechAndUnfoldsTheDisplayBeforeTheSong) {
  BootToLevel(kUploadScene);
  const Ref<Transform> top = Find("Top pivot")->GetTransform();
  EXPECT_TRUE(IsNear(top->GetLocalRotation(), Quat::AngleAxis(-90.0f, Vec3::Right())));
  Sequence()->OvelEventTryStartSequence();
  RunSeconds(5.0f);
  EXPECT_EQ(Controller()->CurrentPlayStatus(), PlayStatus::Initialized);
  EXPECT_NEAR(Mech().GetRootPosition().x, -40.0f, 0.5f);
  ASSERT_TRUE(
      RunUntil([] { return Controller()->CurrentPlayStatus() == PlayStatus::Playing; }, 10.0f));
  EXPECT_TRUE(IsNear(top->GetLocalRotation(), Quat::Identity()));
}

TEST_F(UploadStageTest, TheSongStartsTwoSecondsOnAndTheLaneRestsFourBeatsBack) {
  StartSong();
  const VPRhythmGameController& controller = *Controller();
  EXPECT_NEAR(controller.TimeSinceSongStartSeconds(), -2.0, 0.05);
  RunFrames();
  // 121.6 beats a minute: two seconds are a little over four beats, eight metres each.
  const float beat = Controller()->CurrentChapterBeatTime();
  EXPECT_NEAR(beat, -4.0f, 0.1f);
  EXPECT_NEAR(Find("Lane root")->GetTransform()->GetLocalPosition().z, -8.0f * beat, 0.01f);
}

void UploadStageTest::ExpectFirstGrades(const Striker& striker,
                                        const std::function<void()>& between) {
  VPRhythmGameController& controller = *Controller();
  const auto graded = [&controller] {
    return std::array<int, 6>{controller.ScoreGradeCountA(), controller.ScoreGradeCountB(),
                              controller.ScoreGradeCountC(), controller.ScoreGradeCountD(),
                              controller.ScoreGradeCountE(), controller.ScoreGradeCountF()};
  };
  for (const Strike& strike : kFirstStrikes) {
    SCOPED_TRACE(strike.beat);
    const std::array<int, 6> before = graded();
    ASSERT_TRUE(
        RunUntil([&] { return controller.CurrentChapterBeatTime() >= strike.beat - 2.0f; }));
    Ref<TouchNoteObject> note;
    for (const Ref<TouchNoteObject> lent :
         Find("Lane root")->FindAllInChildren<TouchNoteObject>()) {
      if (lent->BeatTime == strike.beat) note = lent;
    }
    ASSERT_TRUE(note);
    if (strike.along != Vec3::Zero()) {
      striker.windUp(strike, note->GetTransform()->GetPosition());
      ASSERT_TRUE(
          RunUntil([&] { return controller.CurrentChapterBeatTime() >= strike.beat - 0.32f; }));
      striker.swing(strike);
    }
    ASSERT_TRUE(RunUntil([&] { return graded() != before; }, 2.0f));
    striker.rest(strike);
    const std::array<int, 6> after = graded();
    std::string given;
    for (int grade = 0; grade < 6; ++grade) {
      if (after[grade] != before[grade]) given += "ABCDEF"[grade];
    }
    ASSERT_EQ(given.size(), 1u);
    EXPECT_NE(std::string(strike.grades).find(given), std::string::npos) << given;
    if (between && &strike == &kFirstStrikes[0]) between();
  }
}

/// The mech's hands, moved by the tracked ones, strike the notes as they cross the lane's strike
/// plane.
Striker UploadStageTest::TrackedStriker() {
  const auto tracker = [](const Strike& strike) -> const Transform& {
    const bool left = strike.part == TrackedPart::LeftHand;
    return *Find(left ? "Left tracker" : "Right tracker")->GetTransform();
  };
  return {
      .windUp =
          [tracker](const Strike& strike, Vec3 notePlace) {
            const Vec3 from = tracker(strike).GetPosition();
            const Vec3 windUp = Vec3(notePlace.x, notePlace.y, from.z) - strike.along * 0.3f;
            const Vec3 offset = from - Device().GetNextPose(strike.part).position;
            Glide(strike.part, windUp - offset, 20);
          },
      .swing =
          [](const Strike& strike) {
            const Vec3 from = Device().GetNextPose(strike.part).position;
            Glide(strike.part, from + strike.along * 0.48f, 8);
          },
      .rest =
          [](const Strike& strike) {
            const bool left = strike.part == TrackedPart::LeftHand;
            Glide(strike.part, {left ? -0.4f : 0.4f, 0.3f, 0.1f}, 10);
          },
  };
}

TEST_F(UploadStageTest, TheMechsHandsStrikeNotesOnTheBeatAlongTheirCutDirections) {
  StartSong();
  ExpectFirstGrades(TrackedStriker());
}

/// The song's clock stands still through a pause, and so does everything that strikes the notes:
/// the notes after it are struck as they would have been.
TEST_F(UploadStageTest, APauseMidSongLosesNoNote) {
  StartSong();
  ExpectFirstGrades(TrackedStriker(), [] { PauseForThreeSeconds(); });
}

/// At a desk the mouse moves the hand on its side through the same notes at the same moments as the
/// headset's hands above, and they are graded alike; the camera holds still meanwhile.
void UploadStageTest::StrikeAtADesk(const std::function<void()>& between) {
  UseFlatScreen();
  StartSong();
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const Vec3 standing = Mech().GetRootPosition();
  const Transform& camera = *VPCameraAccess::GetMainCamera()->GetTransform();
  const VPTransform view = camera;
  const Transform& model = *Find("Mech model")->GetTransform();
  // Until the first frame of the song both hands rest; the reach starts between them.
  Vec3 hand = (Find("Left hand place")->GetTransform()->GetPosition() +
               Find("Right hand place")->GetTransform()->GetPosition()) *
              0.5f;
  // The mouse's moves in the mech's upright plane, spread evenly over the frames: ten pixels a
  // 0.06 m.
  const auto moveHand = [&](Vec3 to, int frames) {
    const Vec3 step = (to - hand) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
      Input::Feed::MoveMouse(Vec2(Dot(step, model.GetRight()), step.y) * (10.0f / 0.06f));
      RunFrames();
    }
    hand = to;
  };
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  const std::string hints = bar->ComposeHints();
  EXPECT_NE(hints.find("Mouse sweep a hand through each note, along its arrow where it has one"),
            std::string::npos)
      << hints;
  // Below the lanes, where it hid the song's display of its score at the top of the view.
  EXPECT_LT(bar->GetTransform()->GetLocalPosition().y, 0.0f);
  ExpectFirstGrades(
      {
          .windUp =
              [&](const Strike& strike, Vec3 notePlace) {
                moveHand(Vec3(notePlace.x, notePlace.y, hand.z) - strike.along * 0.3f, 20);
              },
          .swing = [&](const Strike& strike) { moveHand(hand + strike.along * 0.48f, 8); },
          .rest = [&](const Strike&) { moveHand(hand.WithY(model.GetPosition().y + 0.3f), 10); },
      },
      between);
  EXPECT_TRUE(IsNear(camera.GetRotation(), view.rotation));
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), standing, 0.05f)) << "its own hands never push it";
}

TEST_F(UploadStageTest, AtADeskTheMouseStrikesTheSameNotesForTheSameGrades) { StrikeAtADesk(); }

/// At a desk the hand stays where the mouse left it through the pause.
TEST_F(UploadStageTest, AtADeskAPauseMidSongLosesNoNoteAndLeavesTheHandWhereItWas) {
  StrikeAtADesk([] {
    const auto places = [] {
      return std::array<Vec3, 2>{Find("Left hand place")->GetTransform()->GetLocalPosition(),
                                 Find("Right hand place")->GetTransform()->GetLocalPosition()};
    };
    const std::array<Vec3, 2> before = places();
    PauseForThreeSeconds();
    RunFrames();
    const std::array<Vec3, 2> after = places();
    for (int side = 0; side < 2; ++side) EXPECT_TRUE(IsNear(after[side], before[side])) << side;
  });
}

// A line along the floor runs under the path of each note that comes near, up to the mech.
TEST_F(UploadStageTest, ALineOnTheFloorLeadsEachNoteToTheMech) {
  StartSong();
  ASSERT_TRUE(RunUntil([] { return Controller()->CurrentChapterBeatTime() >= 20.0f; }, 20.0f));
  const std::vector<Ref<Transform>> lines =
      Find("Lane marks")->GetTransform()->FindAllInChildren<Transform>();
  const Vec3 mech = Mech().GetRootPosition();
  int notes = 0;
  for (const Ref<TouchNoteObject> note : Find("Lane root")->FindAllInChildren<TouchNoteObject>()) {
    const Vec3 place = note->GetTransform()->GetPosition();
    if (place.z < mech.z || place.z > mech.z + 50.0f) continue;
    ++notes;
    const bool under = std::ranges::any_of(lines, [&](const Ref<Transform>& line) {
      const Vec3 middle = line->GetPosition();
      const float halfLength = line->GetLossyScale().z * 0.5f;
      return Math::Abs(middle.x - place.x) < 0.05f && middle.z - halfLength <= mech.z &&
             middle.z + halfLength >= place.z && middle.y < mech.y + 0.1f;
    });
    EXPECT_TRUE(under) << "beat " << note->BeatTime;
  }
  EXPECT_GT(notes, 0);
}

TEST_F(UploadStageTest, APauseHoldsTheSongClockAndNothingIsScored) {
  StartSong();
  RunSeconds(8.0f);
  const double startedAt = Controller()->DspTimeSongStarted;
  VPPauseMenuController::I->OpenMainMenu();
  ASSERT_TRUE(RunUntil([] { return !Controller()->IsActiveAndEnabled(); }));
  const int graded = Controller()->ScoreGradeCountF();
  RunSeconds(10.0f);
  EXPECT_EQ(Controller()->ScoreGradeCountF(), graded);
  ASSERT_TRUE(RunToEnd(VPPauseMenuController::I->ResumeGame()));
  // The song goes on once the view is uncovered.
  RunFrames();
  EXPECT_GT(Controller()->DspTimeSongStarted - startedAt, 9.9);
  EXPECT_EQ(Controller()->CurrentPlayStatus(), PlayStatus::Playing);
}

TEST_F(UploadStageTest, AnUnplayedSongEndsWithEveryNoteMissedTheDisplayFoldedAndTheHeadsetOffered) {
  StartSong();
  ASSERT_TRUE(
      RunUntil([] { return Controller()->CurrentPlayStatus() == PlayStatus::Finished; }, 40.0f));
  RunSeconds(2.0f);
  const VPRhythmGameController& controller = *Controller();
  // Twenty-two touch notes and the spline's five beads, none of them struck.
  EXPECT_EQ(controller.ScoreGradeCountF(), 27);
  EXPECT_EQ(controller.ScoreGradeCountA(), 0);
  EXPECT_EQ(TextOf("End screen/F"), "F NOTES: 27");
  EXPECT_EQ(TextOf("End screen/Letter"), "D");
  EXPECT_EQ(TextOf("End screen/Combo"), "MAX COMBO: 0");
  EXPECT_TRUE(IsNear(Find("Top pivot")->GetTransform()->GetLocalRotation(),
                     Quat::AngleAxis(-90.0f, Vec3::Right())));
  // The end card stays up as the display folds, beside the lanes, its text facing the camera.
  const Transform& card = *Find("End screen")->GetTransform();
  const Vec3 fromCamera = (card.GetPosition() - HeadPosition()).WithY(0.0f).Normalized();
  EXPECT_GT(Dot(card.GetForward(), fromCamera), 0.99f);
  EXPECT_TRUE(Find("Continue headset")->IsActiveInHierarchy());
  EXPECT_EQ(Sequence()->playbackState, VPScriptedSequence::PlaybackState::Playing);
}

TEST_F(UploadStageTest, TheEndCardTurnsToFaceAMechThatWalkedPastIt) {
  StartSong();
  ASSERT_TRUE(
      RunUntil([] { return Controller()->CurrentPlayStatus() == PlayStatus::Finished; }, 40.0f));
  RunSeconds(2.0f);
  // Walked down the lane past the card, as a player may while the song plays, and looking back.
  Switch().TeleportMechAndBody(Vec3(-40, 0, 22), Quat::AngleAxis(180.0f, Vec3::Up()),
                               VPSpawnPoint::SpawnConfig::PossessingMech);
  RunSeconds(0.5f);
  const Transform& card = *Find("End screen")->GetTransform();
  const Vec3 fromCamera = (card.GetPosition() - HeadPosition()).WithY(0.0f).Normalized();
  // Its text reads from its -z side: that side faces the camera, the right way round.
  EXPECT_GT(Dot(card.GetForward(), fromCamera), 0.99f);
}

TEST_F(UploadStageTest, TheUploadsOnlyWayOnIsTheEscapeThroughTheHeadset) {
  // No gate of the level leads out of the story before the song, as a sample level's did.
  const Ref<VPSceneRoot> level = BootToLevel(kUploadScene);
  const SceneObject& root = *level->GetSceneObject();
  EXPECT_TRUE(root.FindAllInChildren<LoadSceneAction>(Search::IncludeInactive).empty());
  const auto ways = root.FindAllInChildren<LoadMilestoneAction>(Search::IncludeInactive);
  ASSERT_FALSE(ways.empty());
  for (const Ref<LoadMilestoneAction>& way : ways) {
    EXPECT_EQ(way->GetMilestone(), VPMilestone::_040_PlazaEscape)
        << way->GetSceneObject()->GetName();
  }
}

// As a player did by hand at a desk: P takes the mech over at the start, and W walks it straight on
// for half a minute, through where the sample's gate stood; the story stays in the upload.
TEST_F(UploadStageTest, AtADeskAMechThatWalksStraightOnStaysInTheUpload) {
  UseFlatScreen();
  BootToLevel(kUploadScene);
  Input::Feed::SetKey(Key::P, true);
  RunFrames(2);
  Input::Feed::SetKey(Key::P, false);
  RunSeconds(1.0f);
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  const float start = Mech().GetRootPosition().z;
  Input::Feed::SetKey(Key::W, true);
  bool changed = false;
  for (int frame = 0; frame < 30 * 72; ++frame) {
    RunFrames();
    changed |= VPChangeScenes::IsChangingScenes;
  }
  Input::Feed::SetKey(Key::W, false);
  EXPECT_GT(Mech().GetRootPosition().z, start + 20.0f) << "past where the gate stood";
  EXPECT_FALSE(changed);
  EXPECT_EQ(MilestoneManager::Instance->GetCurrentMilestone(), VPMilestone::_030_Upload_Daverud);
}

// The stage lies behind the mech's start, and nothing showed it until the mech was on it: turned
// round at a desk, the view shows its lit pad under the dot, and a walk onto the pad starts the
// song.
TEST_F(UploadStageTest, AtADeskTheStagesPadIsSeenOnceTheViewTurnsRoundAndAWalkOntoItStartsTheSong) {
  UseFlatScreen();
  BootToLevel(kUploadScene);
  ASSERT_TRUE(
      InputScript::Parse("tap key P\nwait 1\nmouse by 2400 0 over 2\n"
                         "mouse aim \"Rhythm stage pad\"\nmouse aim \"Rhythm stage pad sign\"\n"
                         "mouse aim \"Rhythm stage pad\"\npress key W")
          .PlayToEnd());
  for (int frame = 0;
       frame < 20 * 72 && Sequence()->playbackState != VPScriptedSequence::PlaybackState::Playing;
       ++frame) {
    RunFrames();
  }
  Input::Feed::SetKey(Key::W, false);
  EXPECT_EQ(Sequence()->playbackState, VPScriptedSequence::PlaybackState::Playing);
}

// As players found by hand at a desk: for the eleven seconds in which the stage made ready, the
// mech stood before the lanes with nothing to say that a song was coming, and a player who walked
// on left its display behind. From the moment the stage brings the mech there it holds it, as the
// song does, but for a step aside, and the help bar says that the song begins soon.
TEST_F(UploadStageTest, AtADeskTheStageHoldsTheMechFromItsStartAndTheBarSaysTheSongIsComing) {
  UseFlatScreen();
  BootToLevel(kUploadScene);
  Sequence()->OvelEventTryStartSequence();
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Mech; }, 3.0f));
  RunSeconds(0.5f);
  const Vec3 stood = Mech().GetRootPosition();
  Input::Feed::SetKey(Key::W, true);
  RunSeconds(4.0f);
  Input::Feed::SetKey(Key::W, false);
  ASSERT_EQ(Controller()->CurrentPlayStatus(), PlayStatus::Initialized);
  EXPECT_LT(Distance(Mech().GetRootPosition(), stood), 0.05f);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  std::string hints = bar->ComposeHints();
  EXPECT_NE(hints.find("A/D step aside: the song begins soon"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("walk"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("Z run"), std::string::npos) << hints;
  // Started, the song's first beat comes two seconds on: the bar says it begins soon until then.
  ASSERT_TRUE(
      RunUntil([] { return Controller()->CurrentPlayStatus() == PlayStatus::Playing; }, 10.0f));
  RunFrames(2);
  ASSERT_LT(Controller()->TimeSinceSongStartSeconds(), 0.0);
  hints = bar->ComposeHints();
  EXPECT_NE(hints.find("A/D step aside: the song begins soon"), std::string::npos) << hints;
  EXPECT_NE(hints.find("sweep a hand through each note"), std::string::npos) << hints;
  ASSERT_TRUE(RunUntil([] { return Controller()->TimeSinceSongStartSeconds() >= 0.0; }, 3.0f));
  RunFrames(2);
  hints = bar->ComposeHints();
  EXPECT_NE(hints.find("A/D step aside"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("soon"), std::string::npos) << hints;
}

TEST_F(UploadStageTest, AtADeskTheArmsMayChangeToolsAgainOnceTheHeadsetIsOffered) {
  // Only the claw takes the continue headset at a desk: a mech without it must change to it.
  UseFlatScreen();
  StartSong();
  EXPECT_TRUE(MayChangeToolsAtTheHeadset());
}

TEST_F(UploadStageTest, InAHeadsetTheStageKeepsTheToolsAsTheyAre) {
  StartSong();
  EXPECT_FALSE(MayChangeToolsAtTheHeadset());
}

TEST_F(UploadStageTest, APauseInTheLeadInMovesTheSongsStartToTheSample) {
  StartSong();
  const double firstStart = Controller()->DspTimeSongStarted;
  VPPauseMenuController::I->OpenMainMenu();
  ASSERT_TRUE(RunUntil([] { return !Controller()->IsActiveAndEnabled(); }));
  RunSeconds(3.0f);
  ASSERT_TRUE(RunToEnd(VPPauseMenuController::I->ResumeGame()));
  RunFrames();
  const double start = Controller()->DspTimeSongStarted;
  EXPECT_GT(start - firstStart, 3.0);
  const Ref<AudioSource> song =
      Find<VPAudioEvent>("RhythmGameVPAudioEvent")->GetLastAttachedEmitter()->flatSource;
  ASSERT_TRUE(RunUntil([&] { return Audio::Now() >= start; }));
  // The clock has passed the start by less than a frame, and the song by exactly as much.
  EXPECT_EQ(song->GetTimeSamples(), std::llround((Audio::Now() - start) * Audio::kSampleRate));
}

TEST_F(UploadStageTest, ATwoBeatSplineOfDensityTwoIsBeadedEveryHalfBeat) {
  StartSong();
  ASSERT_TRUE(RunUntil([] { return Controller()->CurrentChapterBeatTime() > 26.0f; }, 20.0f));
  const std::vector<Ref<SplineNoteObject>> lent =
      Find("Lane root")->FindAllInChildren<SplineNoteObject>();
  ASSERT_EQ(lent.size(), 1u);
  const Ref<SplineNoteObject> spline = lent[0];
  std::vector<float> beats;
  for (const Ref<SplineNotePointObject> bead : spline->FindAllInChildren<SplineNotePointObject>()) {
    beats.push_back(bead->BeatTime);
  }
  EXPECT_EQ(beats, (std::vector<float>{28.0f, 28.5f, 29.0f, 29.5f, 30.0f}));
}

TEST_F(UploadStageTest, TheQuarterBarBeginsOnEveryBeatAndThePhraseOnceIn32) {
  StartSong();
  VPRhythmGameEffectsController& effects = *VPRhythmGameManager::I->EffectsController();
  int quarters = 0;
  int phrases = 0;
  effects.OnQuarterBarIn.Add(effects, [&quarters] { ++quarters; });
  effects.OnPhraseIn.Add(effects, [&phrases] { ++phrases; });
  ASSERT_TRUE(RunUntil([] { return Controller()->CurrentChapterBeatTime() >= 0.0f; }, 5.0f));
  const float from = Controller()->CurrentChapterBeatTime();
  quarters = 0;
  phrases = 0;
  ASSERT_TRUE(RunUntil([] { return Controller()->CurrentChapterBeatTime() >= 40.0f; }, 25.0f));
  const float to = Controller()->CurrentChapterBeatTime();
  // The beats are read after the frame, which may count one more than the frame saw.
  EXPECT_NEAR(quarters, std::floor(to) - std::floor(from), 1.0);
  EXPECT_EQ(phrases, 1);
}

}  // namespace
}  // namespace vp
