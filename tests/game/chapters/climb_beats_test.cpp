#include "game/chapters/endgame/climb/climb_interior_sequences.h"
#include "game/chapters/endgame/climb/upward_ho_level_controller.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

class ClimbBeatsTest : public PlayerTest {
 protected:
  /// A croquet that belongs to a climb, with the fourth flashback still to come.
  auto BootCroquetBeforeTheFourthFlashback() {
    BootWith(R"(
      {"name": "Climb", "active": false, "components": {"UpwardHoLevelController": {}}},
      {"name": "Croquet", "components": {"VPScriptedSequenceCroquet": {"controller": "#Climb:UpwardHoLevelController"}}})");
    VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed = false;
    return Find<VPScriptedSequenceCroquet>("Croquet");
  }
};

TEST_F(ClimbBeatsTest, TheCroquetEndsAtOnceWhenTheFourthFlashbackIsDoneOrSkipped) {
  BootWith(R"(
    {"name": "Croquet done", "components": {"VPScriptedSequenceCroquet": {}}},
    {"name": "Skipping climb", "active": false, "components": {"UpwardHoLevelController": {"tempSkipZozivo": true}}},
    {"name": "Croquet skipped", "components": {"VPScriptedSequenceCroquet": {"controller": "#Skipping climb:UpwardHoLevelController"}}})");
  VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed = true;
  const auto done = Find<VPScriptedSequenceCroquet>("Croquet done");
  ASSERT_TRUE(done->TryStartSequence(true));
  RunFrames(2);
  EXPECT_EQ(done->playbackState, State::FinishedSuccess);

  VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed = false;
  ExpectError("FORCE BYPASSING THE ZOZIVO FLASHBACK AS A BANDAID");
  const auto skipped = Find<VPScriptedSequenceCroquet>("Croquet skipped");
  ASSERT_TRUE(skipped->TryStartSequence(true));
  RunFrames(3);
  EXPECT_EQ(skipped->playbackState, State::FinishedSuccess);
  EXPECT_TRUE(VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed);
}

TEST_F(ClimbBeatsTest, StartingTheFourthFlashbackAbortsTheCroquetAndCleansItUpAtOnce) {
  // The climb's start of the flashback aborts whatever the stage plays, which is the croquet.
  const auto croquet = BootCroquetBeforeTheFourthFlashback();
  // As its talk's cue would, the break-down comes first and holds the mech's damage.
  croquet->EnableServerRoomFire();
  RunFrames(2);
  ASSERT_TRUE(VPAbilityPermission::Instance().HasRestricter(croquet));
  ASSERT_TRUE(croquet->TryStartSequence(true));
  RunFrames(3);
  EXPECT_EQ(croquet->playbackState, State::Aborted);
  // The clean-up has taken the croquet off the restricters, and the flashback is the quests'
  // current one.
  EXPECT_FALSE(VPAbilityPermission::Instance().HasRestricter(croquet));
  ASSERT_TRUE(InteriorQuestManager::Instance);
  EXPECT_TRUE(InteriorQuestManager::Instance->GetCurrentFlashbackSequence());
  EXPECT_FALSE(VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed);
}

TEST_F(ClimbBeatsTest, TheFourthFlashbackWaitsForAPlayerWhoPossessesTheMechWhenItStarts) {
  const auto croquet = BootCroquetBeforeTheFourthFlashback();
  Switch().ForceTransitionToMech();
  RunSeconds(1.0f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  ASSERT_TRUE(croquet->TryStartSequence(true));
  // Well past the quests' first choice, the flashback is still theirs, though it can make no
  // request while the player is out of the interior.
  RunSeconds(4.0f);
  const InteriorQuestManager& quests = *InteriorQuestManager::Instance;
  EXPECT_TRUE(quests.GetCurrentFlashbackSequence());
  EXPECT_FALSE(quests.CurrentRequestInQueueOrPlaying());

  // Back in the interior the request goes in.
  Switch().ForceTransitionToDataBody();
  ASSERT_TRUE(RunUntil([&] { return quests.CurrentRequestInQueueOrPlaying() != nullptr; }, 2.0f));
  EXPECT_EQ(quests.CurrentRequestInQueueOrPlaying()->Name, "ZozivoFlashback4");
  EXPECT_TRUE(quests.GetCurrentFlashbackSequence());
}

TEST_F(ClimbBeatsTest, ABreakDownCalledAsTheCroquetStartsLeavesNoRestricterAfterTheAbort) {
  // Without a talk the body reaches the flashback in its first frame, and the break-down routine
  // only runs after the abort, when nothing may be left refusing the mech's damage.
  const auto croquet = BootCroquetBeforeTheFourthFlashback();
  ASSERT_TRUE(croquet->TryStartSequence(true));
  croquet->EnableServerRoomFire();
  RunFrames(3);
  EXPECT_EQ(croquet->playbackState, State::Aborted);
  EXPECT_FALSE(VPAbilityPermission::Instance().HasRestricter(croquet));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage));
}

TEST_F(ClimbBeatsTest, TheBreakDownTakesTheDeskPlayerOutOfTheMechToo) {
  UseFlatScreen();
  const auto croquet = BootCroquetBeforeTheFourthFlashback();
  Switch().ForceTransitionToMech();
  RunFrames(2);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  croquet->EnableServerRoomFire();
  RunFrames(2);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  EXPECT_EQ(VPGlobals::GetPlayerSpace(), VPSpaces::MechInterior);
}

TEST_F(ClimbBeatsTest, TheCroquetRefusesMechDamageOnceTheMechBreaksDown) {
  BootWith(R"({"name": "Croquet", "components": {"VPScriptedSequenceCroquet": {}}})");
  VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed = false;
  const auto croquet = Find<VPScriptedSequenceCroquet>("Croquet");
  ASSERT_TRUE(croquet->TryStartSequence(true));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage));
  croquet->EnableServerRoomFire();
  RunFrames(2);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage));
  // This beat never counts the mech as broken, so it refuses it no walking of its own.
  EXPECT_TRUE(croquet->IsPermitted(VPRestrictableAbility::MechThrottle));
  croquet->AbortSequence();
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage));
}

TEST_F(ClimbBeatsTest, TheSongBobsVudavsGazeWithTheBeatAndTheKeyboardOutlastsTheBeat) {
  BootWith(R"(
    {"name": "Keys", "active": false},
    {"name": "Look", "position": [0, 1, 3]},
    {"name": "Song", "components": {"VPAudioEvent": {"sound": "@sounds/voice_1s"}}},
    {"name": "Rest stop", "components": {"VPScriptedSequenceRestStopBAscentTransition": {
      "keyboard": "#Keys", "lookKeyboardTarget": "#Look", "song": "#Song:VPAudioEvent"}}})");
  const auto stop = Find<VPScriptedSequenceRestStopBAscentTransition>("Rest stop");
  ASSERT_TRUE(stop->TryStartSequence(true));
  EXPECT_TRUE(Find("Keys")->IsActiveSelf());
  EXPECT_TRUE(stop->InSequence());
  const VPSpatialTarget gaze = stop->GetDaverudDuringSongLookTarget();
  const float onBeat = gaze.GetPosition().y;
  EXPECT_NEAR(stop->GetBpmSinT(), 1.0f, 0.2f);
  EXPECT_NEAR(onBeat, 1.45f, 0.05f);
  ASSERT_TRUE(RunUntil([&] { return stop->playbackState == State::FinishedSuccess; }, 10.0f));
  EXPECT_FALSE(stop->InSequence());
}

}  // namespace
}  // namespace vp
