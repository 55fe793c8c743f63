/*
 * Plays one sample conversation beat between two speakers and disturbs it with barks, pauses,
 * rivals and missing characters. A beat keeps its own clock, playbackProgress, which starts each
 * line at its time and stands still while the beat is paused or interrupted. While it runs, it is
 * recorded as the owner of its speakers, and however it ends it must let go of them, or they could
 * not join another beat. Most tests therefore reach a known beat time, cause the trouble, and
 * finish by checking both the state and the owners.
 */
#include "dialogue_test.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {
namespace {

using BeatState = VPConversationBeatInstance::PlaybackState;

const VPCustomDialogueActionHandle cda_Cue("Test_Cue", "");

class BeatTest : public DialogueTest {
 protected:
  /// Into Razoze's line, which runs from 0.5 to 2.5.
  BeatInstancePtr PlayUntil(float beatTime) {
    // The time is the beat's own, not the line's: a beat time of 1.5 is 1.0 into Razoze's line.
    const BeatInstancePtr beat = data->Play(razoze);
    EXPECT_TRUE(RunUntil([&] { return beat->playbackProgress >= beatTime; }));
    return beat;
  }

  void ExpectToFinish(const BeatInstancePtr& beat) {
    // The beat takes 7.5 seconds undisturbed; the limit of 12 leaves room for barks and rewinds.
    EXPECT_TRUE(RunToEnd(beat->playbackCoroutine, 12.0f));
    EXPECT_EQ(beat->playbackState, BeatState::Finished);
    EXPECT_FALSE(razoze->conversationBeatOwner || daverud->conversationBeatOwner);
  }

  // Tests change this asset's rules and channels directly, before Play where the beat's layout
  // depends on them.
  const Ref<VPConversationBeatData> data = Sample<VPConversationBeatData>("beat");
};

TEST_F(BeatTest, PlaysItsLinesOnTime) {
  const BeatInstancePtr beat = data->Play(razoze);
  EXPECT_EQ(daverud->conversationBeatOwner, beat);
  std::vector<float> starts;
  // The beat opens with half a second of silence, so a listener added after Play still hears the
  // first line.
  VPDialogueSource::onAnyNpcSpeak.Add(*beat, [&] { starts.push_back(beat->playbackProgress); });
  ExpectToFinish(beat);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[0], 0.5f, 0.02f);
  EXPECT_NEAR(starts[1], 3.5f, 0.02f);
  EXPECT_NEAR(beat->playbackProgress, 7.5f, 0.02f);
}

TEST_F(BeatTest, ABarkPausesItAndTheReturnPointRewindsIt) {
  Sample("hello")->interruptReturnPoints = {0.25f};
  const BeatInstancePtr beat = PlayUntil(1.5f);
  ASSERT_TRUE(razoze->TryInterruptWith(Sample("ouch_1"))->IsPlaying());
  EXPECT_EQ(beat->playbackState, BeatState::Interrupted);
  ASSERT_TRUE(RunUntil([&] { return beat->IsPlaying(); }));
  // The return point of 0.25 is in line time. The line began at 0.5, so the beat's clock goes back
  // from 1.5 to 0.5 + 0.25 = 0.75 and stays in step with the voice.
  EXPECT_NEAR(beat->playbackProgress, 0.75f, kSlack);
  ExpectToFinish(beat);
}

TEST_F(BeatTest, ADelayedBarkPausesItOnlyAtTheCut) {
  // At beat time 0.6 the line is only 0.1 in, so the next cut is at 1.0 of the line, which is 1.5
  // on the beat's clock. Until then the beat must go on playing.
  Sample("hello")->interruptStartPoints = {1.0f, 1.5f};
  const BeatInstancePtr beat = PlayUntil(0.6f);
  const auto bark = razoze->TryInterruptWith(Sample("ouch_1"));
  EXPECT_TRUE(beat->IsPlaying());
  ASSERT_TRUE(RunUntil([&] { return bark->IsPlaying(); }));
  EXPECT_EQ(beat->playbackState, BeatState::Interrupted);
  EXPECT_NEAR(beat->playbackProgress, 1.5f, kSlack);
  ExpectToFinish(beat);
}

TEST_F(BeatTest, GoesOnWithoutAKilledLine) {
  const BeatInstancePtr beat = PlayUntil(1.0f);
  // The last argument drops the line that is cut, so there is nothing for Razoze to return to.
  razoze->TryInterruptWith(Sample("ouch_1"), false, true);
  ASSERT_TRUE(RunUntil([&] { return beat->IsPlaying(); }));
  RunFrames(2);
  // The line would have lasted until 2.5, so silence just after the bark shows that it was not
  // taken up again.
  EXPECT_FALSE(razoze->IsPlaying());
  ExpectToFinish(beat);
}

TEST_F(BeatTest, ItsRulesDecideWhoMaySpeak) {
  using enum VPConversationBeatData::NonspeakingInterruptRule;
  data->speakingInterruptRule = VPConversationBeatData::SpeakingInterruptRule::AlwaysDeny;
  const auto aside = Sample("hurry_2");
  aside->character = NpcIdentity::Daverud;
  const BeatInstancePtr beat = PlayUntil(2.0f);
  // Razoze is speaking at 2.0, and the rule for speaking characters holds even against the
  // argument that overrides an ordinary refusal.
  EXPECT_FALSE(razoze->TryInterruptWith(Sample("ouch_1"), true));

  data->nonspeakingInterruptRule = AllowIfFits;
  // Daverud is silent now, so the other rule decides. The beat's next line is due at 3.5, and the
  // aside is turned away because it does not fit.
  EXPECT_FALSE(aside->TryInterruptOnCharacter());
  // The beat is already running, and the new value still counts: the rule is read at each attempt.
  data->nonspeakingInterruptRule = AlwaysAllow;
  EXPECT_TRUE(aside->TryInterruptOnCharacter());
  // Razoze is not the one interrupted, yet his line waits too, so the whole beat stays together.
  EXPECT_EQ(razoze->GetCurrentPlayBackInstance()->playbackState, LineState::Paused);
  ExpectToFinish(beat);
}

TEST_F(BeatTest, StoppingItWhilePausedFreesTheSpeaker) {
  const BeatInstancePtr beat = PlayUntil(1.0f);
  beat->SetPaused(true);
  RunSeconds(0.5f);
  // Half a second passes while the beat's clock stands at 1.0.
  EXPECT_NEAR(beat->playbackProgress, 1.0f, 0.02f);
  // The paused line has to be stopped along with the beat, or it would keep hold of Razoze.
  beat->Stop();
  RunFrames();
  EXPECT_FALSE(razoze->IsPlaying());
}

TEST_F(BeatTest, ReplaysALineThatWasPushedOutDuringAPause) {
  const BeatInstancePtr beat = PlayUntil(1.5f);
  beat->SetPaused(true, true);
  // Takes the speaker away from the paused line, so the beat cannot simply unpause it later.
  Sample("ouch_1")->PlayImmediately(true);
  RunSeconds(0.2f);
  beat->SetPaused(false);
  EXPECT_EQ(razoze->GetCurrentPlayBackInstance()->data, Sample("hello"));
  // The line is started anew at the beat's time less its own start: 1.5 - 0.5 = 1.0.
  EXPECT_NEAR(razoze->GetCurrentPlayBackInstance()->GetPlaybackTime(), 1.0f, kSlack);
  ExpectToFinish(beat);
}

TEST_F(BeatTest, EndsWithItsOwnerOrARival) {
  const BeatInstancePtr first = data->Play(razoze);
  // The owner need not be one of the speakers. This one serves to be destroyed below while both
  // speakers live on.
  const auto owner = Spawn<VPDialogueSource>();
  // The last argument lets the new beat take the speakers over, which aborts the one that has
  // them.
  const BeatInstancePtr second = data->Play(owner, nullptr, false, true);
  EXPECT_EQ(first->playbackState, BeatState::Aborted);
  EXPECT_EQ(razoze->conversationBeatOwner, second);
  Destroy(owner);
  RunFrames(2);
  EXPECT_EQ(second->playbackState, BeatState::Aborted);
  EXPECT_FALSE(razoze->conversationBeatOwner);
}

// As a level's reset takes a passenger's name away while the beat that holds him goes with the
// level: the beat still lets go of him, and he can take part in the next one.
TEST_F(BeatTest, FreesASpeakerWhoLostHisNameBeforeItsOwnerWent) {
  const auto owner = Spawn<VPDialogueSource>();
  const BeatInstancePtr first = data->Play(owner);
  Ref<VPNpc> npc;
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Daverud, npc));
  // From here Daverud cannot be found by his identity, so letting go of him must not depend on
  // that lookup.
  npc->DeregisterIdent();
  Destroy(owner);
  RunFrames(2);
  EXPECT_EQ(first->playbackState, BeatState::Aborted);
  EXPECT_FALSE(daverud->conversationBeatOwner);
  npc->RegisterIdent(true);
  ExpectToFinish(data->Play(razoze));
}

TEST_F(BeatTest, SkipsAMissingSpeakerWhoStartsWithAnother) {
  Sample("ouch_1")->character = NpcIdentity::Vuzi;
  // The new channel goes first and belongs to a character with no speaker here. The beat has to
  // pass over it and still play the channels behind it.
  data->channelConfigs.insert(data->channelConfigs.begin(), {true, {{0.5f, Sample("ouch_1")}}});
  ExpectToFinish(data->Play(razoze, nullptr, true));
}

TEST_F(BeatTest, GoesOnWithoutASpeakerWhoIsSwitchedOff) {
  daverud->GetSceneObject()->SetActive(false);
  const BeatInstancePtr beat = data->Play(razoze);
  // Does not use ExpectToFinish, since the beat may end here in another state than Finished. Its
  // clock stops short of the full 7.5.
  EXPECT_TRUE(RunToEnd(beat->playbackCoroutine, 12.0f));
  EXPECT_FALSE(beat->IsActive());
  EXPECT_LT(beat->playbackProgress, 7.5f);
}

TEST_F(BeatTest, WithoutChannelsItFiresItsActionsAndLastsItsPadding) {
  data->channelConfigs.clear();
  // With no channels the beat lasts 1.0, all of it padding, so an action at 0.3 still falls
  // inside. It names no character, and the global listener hears it.
  data->standaloneActions = {{NpcIdentity::Unassigned, *CustomAction("Test_Cue", 0.3f)}};
  int cues = 0;
  // Declared after `cues`, so it is destroyed first and its callback cannot outlive the counter
  // that it refers to.
  DgActionSubscriptionGroup subscriptions;
  subscriptions.AddGlobalSubscription(cda_Cue, false, [&](const VPDialogueAction&) { ++cues; });
  const float start = Time::Now();
  ExpectToFinish(data->Play(razoze));
  EXPECT_NEAR(Time::Now() - start, 1.0f, kSlack);
  EXPECT_EQ(cues, 1);
}

}  // namespace
}  // namespace vp
