/*
 * Follows a RazozeSequence and Razoze's own state side by side while beats are entered, left,
 * repeated and replaced. The beat's two flags decide what leaving does: with canPlayerReturn it
 * goes back to NotPlaying and can start again, with canPlayerLeave alone it becomes Aborted and
 * ignores requests until SetRestartSequence. Razoze is shared by the beats, so each way out of one
 * must also release her.
 */
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

/// Razoze with the plaza's controller and two beats, one the player may walk out of and come back
/// to, one the player may only walk out of.
class RazozeSequenceTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(R"({"name": "BeatSquare", "children": [
      {"name": "BeatController", "components": {"TutorialController": {"razoze": "#Razoze"}}},
      {"name": "ComeBackBeat", "components": {"RazozeSequence":
          {"canPlayerLeave": true, "canPlayerReturn": true}}},
      {"name": "WalkOffBeat", "components": {"RazozeSequence": {"canPlayerLeave": true}}},
      {"name": "Rig", "template": "@templates/characters/razoze",
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#BeatController"}}}}}]})");
    // The instance is read only after the boot that brings in the rig. A failed ASSERT in SetUp
    // keeps the test body from running, so the tests can use `razoze` unchecked.
    razoze = Razoze::instance;
    ASSERT_TRUE(razoze);
    razoze->isPostSurvey = true;
    // Gives every test the same starting state, since several of them take a return to idle as
    // proof that a beat has let her go.
    razoze->SwitchState(Razoze::State::idle);
  }

  Ref<Razoze> razoze;
};

TEST_F(RazozeSequenceTest, ABeatLeftAndEnteredAgainStartsOverFromItsFirstStep) {
  const auto beat = Find<RazozeSequence>("BeatSquare/ComeBackBeat");
  int started = 0;
  // Added before the first request so that no start is missed. The count going from 1 to 2 shows
  // that coming back raises a new start and does not silently resume.
  beat->onStartedPlaying.Add(*beat, [&](VPScriptedSequence&) { ++started; });

  beat->TryPlaySequence(false);
  ASSERT_EQ(beat->playbackState, State::Playing);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(razoze->state, Razoze::State::sequence);

  beat->TryLeaveSequence();
  EXPECT_EQ(beat->playbackState, State::NotPlaying);
  EXPECT_EQ(razoze->state, Razoze::State::idle);

  beat->TryPlaySequence(false);
  ASSERT_EQ(beat->playbackState, State::Playing);
  EXPECT_EQ(started, 2);
  // The fixture gives the beat no steps, so it runs out by itself soon after starting.
  ASSERT_TRUE(RunUntil([&] { return beat->playbackState == State::FinishedSuccess; }, 2.0f));
  EXPECT_EQ(razoze->state, Razoze::State::idle);
  // Finished for good: another request is ignored.
  beat->TryPlaySequence(false);
  EXPECT_EQ(beat->playbackState, State::FinishedSuccess);
}

TEST_F(RazozeSequenceTest, ABeatWalkedOffIsOverUntilRestartedAndDoesNotHoldRazoze) {
  const auto beat = Find<RazozeSequence>("BeatSquare/WalkOffBeat");
  beat->TryPlaySequence(false);
  ASSERT_EQ(beat->playbackState, State::Playing);
  beat->TryLeaveSequence();
  EXPECT_EQ(beat->playbackState, State::Aborted);
  EXPECT_EQ(razoze->state, Razoze::State::idle);

  // Asked again, Razoze passes it over and goes back to what she was doing.
  beat->TryPlaySequence(false);
  EXPECT_EQ(beat->playbackState, State::Aborted);
  EXPECT_EQ(razoze->state, Razoze::State::idle);

  // Restarting only reopens the beat as NotPlaying. It takes a separate request to play it.
  beat->SetRestartSequence();
  EXPECT_EQ(beat->playbackState, State::NotPlaying);
  beat->TryPlaySequence(false);
  EXPECT_EQ(beat->playbackState, State::Playing);
}

TEST_F(RazozeSequenceTest, ANewBeatTakesRazozeFromTheOneSheLeads) {
  const auto first = Find<RazozeSequence>("BeatSquare/ComeBackBeat");
  const auto second = Find<RazozeSequence>("BeatSquare/WalkOffBeat");
  first->TryPlaySequence(false);
  second->TryPlaySequence(false);
  // The displaced beat is the one that allows a return, so it ends as if the player had left it:
  // NotPlaying and open to another request, not Aborted.
  EXPECT_EQ(first->playbackState, State::NotPlaying);
  EXPECT_EQ(second->playbackState, State::Playing);
  EXPECT_EQ(razoze->activeSequence, second);
}

}  // namespace
}  // namespace vp
