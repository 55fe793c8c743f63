/*
 * Drives one speaker's dialogue source through queued, immediate and interrupting lines, and
 * checks what plays, where in its clip it stands and which audio emitter it holds. Sample hands
 * back the same line data for a name each time, so a test changes that data first and then plays
 * it. RunUntil, RunFrames and RunSeconds move the simulated time on between the checks.
 */
#include "dialogue_test.h"
#include "engine/audio/audio_clip.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"

namespace vp {
namespace {

using SourceTest = DialogueTest;
using LineTest = WorldTest;

// Points may be listed in any order: from 3.0 the cut falls at 4.0 although 6.0 comes first in the
// list. When a point is too far off, the time asked about comes back unchanged: 4.0 is taken from
// 1.0, 3 seconds away, but not from 0.5, 3.5 seconds away.
TEST_F(LineTest, ChoosesCutsAndReturnPoints) {
  const auto line = Content::Load<VPDialogueData>("dialogue/welcome#welcome_tour");
  line->interruptStartPoints = {6.0f, 4.0f};
  line->interruptReturnPoints = {2.0f, 6.0f};
  EXPECT_EQ(line->GetNextInterruptStartTime(3.0f), 4.0f);
  EXPECT_EQ(line->GetNextInterruptStartTime(6.0f), 6.0f) << "the end is too far";
  // No start point follows 7.5, so the line's end at 10.0, 2.5 seconds on, serves as the cut.
  EXPECT_EQ(line->GetNextInterruptStartTime(7.5f), 10.0f);
  EXPECT_EQ(line->GetNextInterruptStartTime(1.0f, false), 4.0f);
  EXPECT_EQ(line->GetNextInterruptStartTime(0.5f, false), 0.5f);
  EXPECT_EQ(line->GetNextInterruptReturnTime(4.0f, false), 2.0f) << "the first wins a tie";
  EXPECT_EQ(line->GetNextInterruptReturnTime(9.5f, false), 9.5f);

  line->AddInterruptableRegion(1.0f, 2.0f, InterruptType::Uninterruptable);
  line->AddInterruptableRegion(2.0f, 3.0f, InterruptType::Interruptable);
  InterruptableRegionPtr region;
  // The shared edge at 2.0 belongs to the earlier region, and the region is handed out even when
  // the answer is no.
  EXPECT_FALSE(line->CanInterrupt(2.0f, region));
  EXPECT_EQ(region->name, "Interruptable Region: 1");
  EXPECT_TRUE(line->CanInterrupt(2.1f, region));
}

TEST_F(SourceTest, QueuedLinesPlayInOrderAndDuckTheMusic) {
  const auto audio = VPAudio::VPAudioManager::Find();
  audio->baseMusicVolume = 1.0f;
  RunSeconds(1.0f);
  const auto first = razoze->QueueDialogue(Sample("hello"));
  const auto second = razoze->QueueDialogue(Sample("ouch_1"));
  const float start = Time::Now();
  EXPECT_EQ(second->playbackState, LineState::Queued);

  // The duck is a fade: from 1.0 the volume is near 0.9 after 0.125 seconds and rests at 0.85 by
  // 0.625.
  RunSeconds(0.125f);
  EXPECT_NEAR(audio->musicMixer->GetVolume(), 0.9f, 0.015f);
  RunSeconds(0.5f);
  EXPECT_NEAR(audio->musicMixer->GetVolume(), 0.85f, 0.001f);

  ASSERT_TRUE(RunUntil([&] { return second->IsPlayingClip(); }));
  EXPECT_NEAR(Time::Now() - start, 2.0f, kSlack);
  EXPECT_TRUE(first->IsNotPlaying());
  ASSERT_TRUE(RunUntil([&] { return !razoze->IsPlaying(); }));
  EXPECT_FALSE(VPDialoguePlaybackInstance::NoDialoguePlayedWithinTimeDelta(0.5f));
  RunSeconds(1.0f);
  EXPECT_NEAR(audio->musicMixer->GetVolume(), 1.0f, 0.001f);
  EXPECT_TRUE(VPDialoguePlaybackInstance::NoDialoguePlayedWithinTimeDelta(0.5f));
}

TEST_F(SourceTest, EachInterruptionResumesWhereItCut) {
  const auto line = Sample("tour");
  // Without points the cut and the resume both fall at the time of the call. The second round
  // shows that the first cut's time does not linger.
  line->interruptStartPoints.clear();
  line->interruptReturnPoints.clear();
  const auto tour = line->PlayImmediately();
  for (const float cut : {1.0f, 2.0f}) {
    ASSERT_TRUE(RunUntil([&] { return tour->GetPlaybackTime() >= cut; }));
    EXPECT_NEAR(razoze->TryInterruptWith(Sample("ouch_1"))->interruptTime, cut, kSlack);
    ASSERT_TRUE(RunUntil([&] { return tour->IsPlayingClip(); }));
    EXPECT_NEAR(tour->GetPlaybackTime(), cut, kSlack);
  }
}

TEST_F(SourceTest, OnlyForceCutsAnUninterruptableLine) {
  Sample("hello")->defaultInteruptType = InterruptType::Uninterruptable;
  const auto hello = Sample("hello")->PlayImmediately();
  EXPECT_FALSE(razoze->TryInterruptWith(Sample("ouch_1")));
  EXPECT_TRUE(razoze->TryInterruptWith(Sample("ouch_1"), true, true)->IsPlaying());
  EXPECT_TRUE(hello->IsNotPlaying());
  // One entry, not two: the line cut by force does not wait to be resumed.
  EXPECT_EQ(razoze->dialogueQueue.size(), 1u);
}

TEST_F(SourceTest, ClearingTheQueueReleasesWhatItDrops) {
  DialogueInstancePtr interrupted;
  // Three lines are stacked here, and the first has a routine awaiting it, which must end with the
  // clear or its caller would wait for good.
  const RoutineHandle waiter = Sample("hello")->PlayAndAwait(interrupted);
  const VPAudio::HeldEmitter emitter = interrupted->GetEmitter();
  RunFrames(5);
  const auto overplayed = razoze->TryInterruptWith(Sample("ouch_1"))->playbackInstance;
  Sample("ouch_2")->PlayImmediately();
  const size_t room = razoze->dialogueQueue.capacity();

  razoze->StopAndRemoveAllDialogueFromQueue();
  EXPECT_TRUE(razoze->dialogueQueue.empty());
  EXPECT_EQ(razoze->dialogueQueue.capacity(), room) << "the queue keeps its room for the next";
  EXPECT_FALSE(emitter);
  EXPECT_TRUE(overplayed->IsNotPlaying());
  EXPECT_TRUE(RunToEnd(waiter, 0.1f));
}

TEST_F(SourceTest, TheQueueMovesOnPastStoppedAndRemovedLines) {
  razoze->QueueDialogue(Sample("hello"));
  const auto stopped = razoze->QueueDialogue(Sample("ouch_1"));
  const auto third = razoze->QueueDialogue(Sample("ouch_2"));
  const auto fourth = razoze->QueueDialogue(Sample("ouch_3"));
  // A line stopped while it waits is skipped, so once the current line ends the third plays, not
  // the second.
  stopped->Stop();
  razoze->StopCurrent();
  RunFrames();
  EXPECT_TRUE(third->IsPlayingClip());

  razoze->StopAndRemoveDialogueFromQueue(Sample("ouch_2"));
  RunFrames();
  EXPECT_TRUE(fourth->IsPlayingClip());
}

TEST_F(SourceTest, ARefusedLineLastsAsLongAsItsClip) {
  const auto line = Sample("ouch_1");
  // At this distance the cull denies the line an emitter. It must still hold its speaker for the
  // clip's 1 second, or queued lines would rush past.
  line->backingAudioData->distanceCull = true;
  razoze->GetTransform()->SetPosition({0.0f, 0.0f, 500.0f});
  const auto silent = line->PlayImmediately();
  ASSERT_FALSE(silent->GetEmitter());
  const float start = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return !razoze->IsPlaying(); }));
  EXPECT_NEAR(Time::Now() - start, 1.0f, kSlack);
}

TEST_F(SourceTest, ALineLeavesItsFormerEmitterAlone) {
  const auto line = Sample("hello")->PlayImmediately();
  const auto emitter = line->GetEmitter();
  emitter->Stop();
  const auto sound = Spawn<VPAudioEvent>();
  sound->GetData().CopyFrom(*line->data->backingAudioData);
  // Emitters are reused, so the sound is played until it is given the very one the line had. The
  // line's later Pause and Stop must not reach it.
  ASSERT_TRUE(RunUntil([&] { return sound->PlayOnSelf() == emitter; }, 0.5f));
  line->Pause();
  line->Stop();
  EXPECT_TRUE(emitter->IsPlaying());
}

TEST_F(SourceTest, StopsAtTheNextStartPoint) {
  const auto tour = Sample("tour")->PlayImmediately();
  const float start = Time::Now();
  razoze->StopCurrentAtNextInterruptPoint();
  ExpectError("Breaking here");
  // A stop is already pending, so the second call logs an error and the cut stays at 2 seconds.
  razoze->StopCurrentAtNextInterruptPoint();
  ASSERT_TRUE(RunUntil([&] { return tour->IsNotPlaying(); }));
  EXPECT_NEAR(Time::Now() - start, 2.0f, kSlack);
}

TEST_F(SourceTest, AnAbsentCharacterSaysNothing) {
  Sample("hello")->character = NpcIdentity::Vuzi;
  EXPECT_FALSE(Sample("hello")->TryInterruptOnCharacter());
  ExpectError("Failed to get an NPC reference to Vuzi for dialogue clip welcome_hello");
  EXPECT_FALSE(Sample("hello")->PlayAndAwait());
}

}  // namespace
}  // namespace vp
