/*
 * Plays a dating show with five contestants and checks single dates as well as whole runs of the
 * show. A date moves from PlayDate through reactions to an ending and is then done for good; the
 * show steps through its dates in order with SwapToNextDate, then wraps up and finishes. The
 * fixture ends the bar's other show and hides the contestants, so that what a test sees comes from
 * the show under test. Most steps are routines, so the tests poll for a state with a time limit
 * before taking the next step. Razoze is reached through a static instance shared by the show and
 * the tests.
 */
#include <algorithm>

#include "game/chapters/plaza/dating/new_dating_sequence.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/player_test.h"

namespace vp {
namespace {

using ShowState = NewDatingSequence::DatingSequenceState;
using State = VPScriptedSequence::PlaybackState;

/// Vude's bar, run by the other show: five dates on the turning table, Razoze and the buzzer.
class NewDatingShowTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The dates differ on purpose. Davod has one drink line, one food line and an empty first
    // screech entry, and his buzzer ending has two lines. Zor can also close his date himself, and
    // the last three have only a conversation. Targets such as "#Chair seat" are not declared in
    // this text and have to be found elsewhere in the loaded scene.
    BootOnFoot(R"({"name": "OtherShowPlaza", "children": [
      {"name": "OtherShowBar", "template": "@templates/plaza/dating_show", "position": [0, 0, 6]},
      {"name": "Buzzer raised", "position": [0.4, 1.0, 6]},
      {"name": "Razoze's show spot", "position": [-0.6, 1.3, 6]},
      {"name": "Derud's end", "position": [2, 0, 3]},
      {"name": "Second show", "components": {"NewDatingSequence": {
        "canPlayerLeave": true, "canPlayerReturn": true, "vude": "#Vude",
        "introConversation": "@dialogue/plaza_dating#get_table",
        "razozeAsksYouToScoreATable": "@dialogue/plaza_dating#get_table",
        "razozeTropicalDrinkComment": "@dialogue/plaza_dating#tropical_drink",
        "razozeWalkAwayDuringIntroBark": ["@dialogue/plaza_dating#walk_away_1"],
        "vudeDatingShowIntro": "@dialogue/plaza_dating#show_intro",
        "normalEnd": "@dialogue/plaza_dating#show_end",
        "drink": "#Drink to fetch", "razozeGrabDrinkTarget": "#Drink pickup",
        "openTableRazozePosition": "#Drink drop", "razozeDatingSequencePos": "#Razoze's show spot",
        "buttonRaiseTarget": "#Buzzer raised", "chairLockTransform": "#Chair seat",
        "spinRoot": "#Show table", "derudEndPoint": "#Derud's end",
        "derudEnd": "@dialogue/plaza_dating#derud_zapped",
        "allDatingSequences": [
          {"npc": "#Davod", "mainConversationBeat": "@dialogue/plaza_dating#davod_date",
           "grabDrinkInterrupts": ["@dialogue/plaza_dating#davod_drink"],
           "foodOfferInterrupts": ["@dialogue/plaza_dating#davod_food"],
           "screechInterrupts": [null, "@dialogue/plaza_dating#davod_screech"],
           "playerPressedButtonEnding": ["@dialogue/plaza_dating#davod_buzzed",
                                         "@dialogue/plaza_dating#davod_zapped"]},
          {"npc": "#Zor", "mainConversationBeat": "@dialogue/plaza_dating#zor_date",
           "playerPressedButtonEnding": ["@dialogue/plaza_dating#zor_zapped"],
           "datePressedButtonDialogue": ["@dialogue/plaza_dating#zor_bye"]},
          {"npc": "#Matt", "mainConversationBeat": "@dialogue/plaza_dating#matt_date"},
          {"npc": "#Veza", "mainConversationBeat": "@dialogue/plaza_dating#veza_date"},
          {"npc": "#Vodazo", "mainConversationBeat": "@dialogue/plaza_dating#vodazo_date"}]}}},
      {"name": "ShowRazoze", "template": "@templates/characters/razoze", "position": [0, 0, 2]}]})");
    show = Find<NewDatingSequence>("Second show");
    ASSERT_TRUE(show);
    // The bar's own show is over: its volumes start nothing.
    Find<VudeSequence>("Dating show")->playbackState = State::FinishedSuccess;
    Razoze::instance->isPostSurvey = true;
    // Razoze starts out idle, and the last test relies on this when it checks that an abandoned
    // show leaves Razoze idle again.
    Razoze::instance->SwitchState(Razoze::State::idle);
    // With the contestants hidden, a test can tell that PlayDate brought one out. The first
    // assertion also catches a contestant name that did not resolve.
    for (const DatingSequenceContainer& date : show->allDatingSequences) {
      ASSERT_TRUE(date.npc);
      date.npc->GetSceneObject()->SetActive(false);
    }
  }

  // Returns a reference into the show's own list, so what a test does to a date is done to the
  // show's state and not to a copy.
  DatingSequenceContainer& Date(int index) { return show->allDatingSequences[index]; }

  /// From the request to the first date: into the bar, onto the seat, through Vude's intro.
  void RunToTheFirstDate() {
    // The order matters: the show looks for a table only once the player is in the bar, and goes
    // on to its intro only once the player is locked to the chair. A failed ASSERT leaves this
    // helper but not the test that called it.
    show->TryPlaySequence(false);
    ASSERT_EQ(show->playbackState, State::Playing);
    ASSERT_TRUE(show->sequencePlayed);
    show->SetPlayerInBar();
    ASSERT_TRUE(
        RunUntil([&] { return show->datingSequenceProgress == ShowState::LookingForTable; }, 5.0f));
    RunSeconds(1.0f);
    show->LockPlayerToChair();
    ASSERT_TRUE(show->playerLockedToChair);
    // The whole intro conversation plays out before this state comes, hence the long limit of 60
    // s.
    ASSERT_TRUE(
        RunUntil([&] { return show->datingSequenceProgress == ShowState::DatingGame; }, 60.0f));
    // The show can enter the dating game a little before a date is current, so this is waited for
    // separately.
    ASSERT_TRUE(RunUntil([&] { return show->currentDatingSequence() != nullptr; }, 3.0f));
  }

  /// Buzzes every date away.
  void SwapThroughAllDates() {
    // Starting from date 0, five swaps go through dates 1 to 4 and then past the last one. Each
    // swap is waited for, because a call made while another swap runs is ignored.
    for (size_t i = 0; i < show->allDatingSequences.size(); ++i) {
      show->SwapToNextDate(true);
      ASSERT_TRUE(RunUntil([&] { return !show->swappingToNextDateRoutine; }, 10.0f)) << i;
    }
  }
  static bool RazozeSpeaking() { return Razoze::instance->dialogue->IsPlaying(); }

  Ref<NewDatingSequence> show;
};

TEST_F(NewDatingShowTest, ReactionsComeOneAtATimeAndUseUpTheirLines) {
  DatingSequenceContainer& date = Date(0);
  ASSERT_TRUE(date.PlayDate(show));
  EXPECT_TRUE(date.npc->GetSceneObject()->IsActiveSelf());
  RunSeconds(3.0f);  // also well past the start of the story's clock
  // The only drink line plays and the index moves from 0 to 1. An index counts the entries used
  // up, not the line now playing.
  date.GrabDrinkReaction();
  EXPECT_EQ(date.grabDrinkInterruptIndex, 1);
  ASSERT_TRUE(date.isPlayingInterruption);
  // Offered food while the contestant answers: the line is used up all the same.
  date.FoodOfferReaction();
  EXPECT_EQ(date.foodOfferInterruptIndex, 1);
  RunSeconds(1.0f);
  // One second into the answer, new reactions are refused outright and their indexes stay where
  // they were.
  date.GrabDrinkReaction();
  date.ThrowFoodReaction();
  EXPECT_EQ(date.grabDrinkInterruptIndex, 1);
  EXPECT_EQ(date.throwFoodInterruptIndex, 0);
  ASSERT_TRUE(RunUntil([&] { return !date.isPlayingInterruption; }, 5.0f));
  RunSeconds(1.0f);
  date.GrabDrinkReaction();  // under 2 s after the interruption ended
  EXPECT_EQ(date.grabDrinkInterruptIndex, 1);
  // 1.0 + 1.5 = 2.5 s have now passed since the interruption ended, which is beyond the two-second
  // pause.
  RunSeconds(1.5f);
  date.GrabDrinkReaction();  // the list is used up
  // The index goes from 1 to 2 although the list holds a single line. No line starts, which is why
  // the screech right after this is accepted without a wait.
  EXPECT_EQ(date.grabDrinkInterruptIndex, 2);
  date.ScreechReaction();  // an empty entry is passed over
  EXPECT_EQ(date.screechInterruptIndex, 1);
  EXPECT_FALSE(date.isPlayingInterruption);
  date.ScreechReaction();
  // The second screech entry is a real line, so this time an interruption starts.
  EXPECT_EQ(date.screechInterruptIndex, 2);
  EXPECT_TRUE(date.isPlayingInterruption);
}

TEST_F(NewDatingShowTest, ClosingADateStopsEveryLineLeftOnTheContestant) {
  DatingSequenceContainer& date = Date(0);
  ASSERT_TRUE(date.PlayDate(show));
  RunSeconds(0.5f);
  const Ref<VPDialogueSource> davod = date.npc->dialogueSource;
  const Ref<VPDialogueData> own = date.foodOfferInterrupts[0];
  // Entry 1 of the ending belongs to Razoze, as the assertion below confirms. It is queued on
  // Davod's source to show that clearing goes by source and not by speaker.
  const Ref<VPDialogueData> other = date.playerPressedButtonEnding[1];  // a line of Razoze's
  ASSERT_EQ(other->character, NpcIdentity::Razoze);
  const DialogueInstancePtr queuedOwn = davod->QueueDialogue(own);
  const DialogueInstancePtr queuedOther = davod->QueueDialogue(other);
  // At least two, because lines of the running conversation may be waiting in the same queue.
  ASSERT_GE(davod->dialogueQueue.size(), 2u);
  const RoutineHandle closing = date.EndDate(true);
  ASSERT_TRUE(closing);
  // A second request while the date is closing returns the routine already running, even with the
  // other flag, so the closing lines cannot start twice.
  EXPECT_EQ(date.EndDate(false), closing);
  RunFrames(1);
  // Looks for this very playback instance, not for another one made from the same line.
  const auto queued = [&](const DialogueInstancePtr& line) {
    return std::ranges::count(davod->dialogueQueue, line) > 0;
  };
  EXPECT_FALSE(queued(queuedOwn));
  EXPECT_FALSE(queued(queuedOther));
  // Leaving the queue is not enough: a line dropped from it must not have started playing either.
  EXPECT_TRUE(queuedOther->IsNotPlaying());
  EXPECT_TRUE(queuedOwn->IsNotPlaying());
  bool razozeSpoke = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Sampled on each poll, since Razoze may have stopped speaking by the time the date is
        // done.
        razozeSpoke |= RazozeSpeaking();
        return date.isDone;
      },
      10.0f));
  EXPECT_TRUE(razozeSpoke);  // the closing lines, Davod's then Razoze's
  EXPECT_FALSE(davod->IsEnabled());
  // A finished date refuses to play again, and its contestant's dialogue source stays disabled.
  EXPECT_FALSE(date.PlayDate(show));
  RunFrames(3);
  EXPECT_TRUE(queuedOther->IsNotPlaying());

  // A contestant that closed its date itself is spared the player's closing lines.
  DatingSequenceContainer& zor = Date(1);
  ASSERT_TRUE(zor.PlayDate(show));
  RunSeconds(0.5f);
  // DateEndsDate follows the same rule as EndDate: asking again returns the running routine.
  const RoutineHandle bye = zor.DateEndsDate();
  EXPECT_EQ(zor.DateEndsDate(), bye);
  ASSERT_TRUE(RunToEnd(bye, 10.0f));
  // Passing true would normally bring the buzzer lines. Zor has said goodbye already, so the date
  // is only marked as done.
  const RoutineHandle after = zor.EndDate(true);
  razozeSpoke = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        razozeSpoke |= RazozeSpeaking();
        return zor.isDone;
      },
      5.0f));
  EXPECT_FALSE(razozeSpoke);
  (void)after;
}

// Follows the show from the first date to its end. The set has turned once when the first date
// begins, and each of the five swaps turns it once more, which gives the 6 at the wrap-up.
TEST_F(NewDatingShowTest, TheShowRunsThroughItsDatesAndWrapsUpPastTheLast) {
  RunToTheFirstDate();
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport));
  EXPECT_EQ(show->timesSpun, 1);
  EXPECT_EQ(show->currentDatingSequence(), &Date(0));
  const Ref<SceneObject> lastContestant = Date(4).npc->GetSceneObject();

  for (int next = 1; next <= 4; ++next) {
    show->SwapToNextDate(true);
    show->SwapToNextDate(true);  // ignored while the first runs
    ASSERT_TRUE(RunUntil([&] { return !show->swappingToNextDateRoutine; }, 10.0f)) << next;
    EXPECT_EQ(show->dateIndex, next);
    EXPECT_EQ(show->currentDatingSequence(), &Date(next));
    EXPECT_TRUE(Date(next - 1).isDone);
    // The last contestant comes out at the fourth turn of the set.
    EXPECT_EQ(lastContestant->IsActiveSelf(), show->timesSpun >= 4) << next;
  }
  show->SwapToNextDate(true);
  // Past the last date there is no further contestant to wait for, so the test waits for the
  // wrap-up state instead.
  ASSERT_TRUE(RunUntil([&] { return show->datingSequenceProgress == ShowState::Wrapup; }, 10.0f));
  EXPECT_EQ(show->timesSpun, 6);
  RunFrames(2);
  EXPECT_FALSE(show->playerLockedToChair);
  // Walking out during the wrap-up ends the show as finished.
  show->SetPlayerOutOfBar();
  EXPECT_EQ(show->playbackState, State::FinishedSuccess);
  // The playback state is already finished when the player walks out; the show's own progress
  // follows later and needs its own wait.
  ASSERT_TRUE(RunUntil([&] { return show->datingSequenceProgress == ShowState::Finished; }, 10.0f));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport));
  // A finished show ignores a new request, so its progress must not fall back to an earlier stage.
  show->TryPlaySequence(false);
  EXPECT_EQ(show->datingSequenceProgress, ShowState::Finished);
}

TEST_F(NewDatingShowTest, TheDerudEndingTakesThePlayerToDerudAndRazozeSpeaksInsteadOfVude) {
  // Set before the show starts, so it is in place when the show chooses its ending past the last
  // date.
  show->playDerudEndSequence = true;
  RunToTheFirstDate();
  SwapThroughAllDates();
  ASSERT_TRUE(RunUntil([&] { return show->datingSequenceProgress == ShowState::Wrapup; }, 5.0f));
  RunFrames(2);
  EXPECT_TRUE(
      IsNear(Root().GetPosition(), Find("Derud's end")->GetTransform()->GetPosition(), 0.05f));
  // Two frames into the wrap-up the player has already been moved and Razoze has begun to speak.
  EXPECT_TRUE(RazozeSpeaking());
  ASSERT_TRUE(RunUntil([&] { return show->datingSequenceProgress == ShowState::Finished; }, 10.0f));
  EXPECT_EQ(show->playbackState, State::FinishedSuccess);
  // The normal ending never played: the last beat is still Vude's intro.
  ASSERT_TRUE(show->currentConversationBeat);
  EXPECT_EQ(show->currentConversationBeat->data, show->vudeDatingShowIntro);
}

TEST_F(NewDatingShowTest, AShowLeftWhileItRanIsNotPlayedAgain) {
  // Permission to return is taken away before the first request; the fixture sets it to true.
  show->canPlayerReturn = false;
  show->TryPlaySequence(false);
  ASSERT_EQ(show->playbackState, State::Playing);
  RunFrames(3);
  // The player has to count as outside before the show is asked whether it can be left.
  show->SetPlayerOutside();
  show->TryLeaveSequence();
  EXPECT_EQ(show->playbackState, State::Aborted);
  RunFrames(2);
  show->TryPlaySequence(false);
  RunFrames(2);
  EXPECT_NE(show->playbackState, State::Playing);
  // An aborted show must also let go of Razoze, and the refused second request must not take hold
  // of Razoze again.
  EXPECT_EQ(Razoze::instance->state, Razoze::State::idle);
}

}  // namespace
}  // namespace vp
