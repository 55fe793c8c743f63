/*
 * Tests single sound events and the pooled emitters that play them: one-shots, loops, steps,
 * scheduled sounds and dialogue. An event takes an emitter from a pool, and the emitter goes back
 * once its sound is over, which the active counts and lifetimeIdx reveal. Time advances in frames
 * of 1/72 s, so frame counts translate directly into playback positions. Most volumes are read
 * from the source, but a few tests read the samples themselves.
 */
#include "engine/audio/audio.h"
#include "game/audio/sound_test_support.h"
#include "game/audio/vp_audio_event_group.h"

namespace vp {
namespace {

using SoundEventTest = SoundTest;

TEST_F(SoundEventTest, SixteenOfSeventeenOneShotsSoundOnOneEmitter) {
  const auto sound = Sound(EventType::OneShot, 0.5f);
  const Ref<Emitter> emitter = sound->PlayOnSelf();
  const int lifetime = emitter->lifetimeIdx;
  // The first play and these fifteen make sixteen. They are spread over 30 frames, and a shot
  // lasts 36, so the first is still sounding when the seventeenth is refused.
  for (int i = 1; i < 16; ++i) {
    RunFrames(2);
    EXPECT_EQ(sound->PlayOnSelf(), emitter);
  }
  EXPECT_FALSE(sound->PlayOnSelf());
  EXPECT_EQ(audio->sfxMixer->inputs.size(), 1u);

  // Stopping the event does not cut its one-shots. The last began in this very frame and lasts 36
  // frames, so it still sounds after 35 and is over after 38, when the emitter is released once.
  sound->Stop();
  RunFrames(35);
  EXPECT_TRUE(sound->IsPlaying());
  RunFrames(3);
  EXPECT_EQ(emitter->lifetimeIdx, lifetime + 1);
  EXPECT_TRUE(audio->sfxMixer->inputs.empty());
  RunFrames(6);
  EXPECT_TRUE(sound->PlayOnSelf());
}

TEST_F(SoundEventTest, OneLineOfContentIsHeard) {
  LoadObjects(R"({"name": "Horn", "position": [1, 0, 0], "components": {"VPAudioEvent":
                  {"sound": "@sounds/beep", "data": {"spatialized": true}}}})");
  Audio::StartCapture();
  // A copy is played rather than the loaded event, so the clip and settings must survive
  // instantiation for the capture to contain anything.
  Instantiate(Find<VPAudioEvent>("Horn"))->PlayOnSelf();
  RunFrames(5);
  EXPECT_GT(std::ranges::max(Audio::TakeCapture()), 0.1f);
}

TEST_F(SoundEventTest, StepsAdvanceBeforeEachPlayAndAnEmptyListPlaysNothing) {
  const auto sound = Sound(EventType::Step);
  // Each entry has a different length, which serves to identify the clip that was chosen.
  sound->data->clipDataArray = {Entry(1.0f), Entry(2.0f), Entry(3.0f)};
  // The index moves before the play, so the first step is the second entry; after the third it
  // wraps round to the first.
  for (const float length : {2.0f, 3.0f, 1.0f, 2.0f}) {
    EXPECT_EQ(sound->PlayOnSelf()->GetClip()->GetLength(), length);
  }
  sound->data->clipDataArray.clear();
  // With no clips the call still returns something that can be asked whether it is playing.
  EXPECT_FALSE(sound->PlayEvent(Vec3(), VPSpaces::World)->IsPlaying());
}

TEST_F(SoundEventTest, AFlatOneShotWithABlendIsSplitBetweenTheSources) {
  const auto sound = Sound(EventType::OneShot);
  // The clip's own blend wins over the event's. Of its volume of 0.5 a quarter goes to the spatial
  // source, 0.125, and the rest to the flat one, 0.375; the event's blend would have given 0.25 on
  // both.
  sound->data->spatialBlend = 0.5f;
  sound->data->clipData->spatialBlend = 0.25f;
  sound->data->clipData->volume = 0.5f;
  const auto emitter = sound->PlayOnSelf();
  RunFrames(2);
  // A square wave is at full amplitude in any sample, so one is enough. Dividing by the source
  // volume leaves the scale of the one-shot itself.
  const auto scaleOn = [](Ref<AudioSource> source) {
    float sample = 0.0f;
    source->ReadOutput({&sample, 1});
    return std::abs(sample) / source->volume;
  };
  EXPECT_FLOAT_EQ(scaleOn(emitter->spatialAudioSource), 0.125f);
  EXPECT_FLOAT_EQ(scaleOn(emitter->flatSource), 0.375f);
}

TEST_F(SoundEventTest, AnUnsplitOneShotOfAFlatEventPlaysOnTheFlatSource) {
  const auto emitter = Sound(EventType::OneShot)->PlayOnSelf();
  RunFrames(2);
  float sample = 0.0f;
  emitter->flatSource->ReadOutput({&sample, 1});
  EXPECT_GT(std::abs(sample), 0.1f);
  EXPECT_FALSE(emitter->spatialAudioSource->IsPlaying());
}

TEST_F(SoundEventTest, TwoPauseCallersNeedTwoResumesAndALoopContinues) {
  const auto loop = Sound(EventType::Loop);
  const auto held = Sound(EventType::Loop);
  loop->PlayOnSelf();
  held->PlayOnSelf();
  RunFrames(36);
  audio->PauseAllActiveAudioEmitters(loop);
  audio->PauseAllActiveAudioEmitters(held);
  // This pause belongs to the emitter itself, apart from the two callers' pauses, so resuming both
  // callers does not lift it.
  held->GetLastAttachedEmitter()->Pause();
  audio->ResumeAllActiveAudioEmitters(loop);
  RunFrames(20);
  EXPECT_FALSE(loop->IsPlaying());

  audio->ResumeAllActiveAudioEmitters(held);
  RunFrames(18);
  // The loop ran 36 frames before the pause and 18 after it, 54 / 72 = 0.75 s; the 20 paused
  // frames do not count.
  EXPECT_NEAR(loop->GetTime(), 0.75f, 1e-3f);
  EXPECT_FALSE(held->IsPlaying());
  // Releasing the lock this way ends the held sound altogether, paused state included, and leaves
  // the other loop alone.
  audio->ReleasePauseLock(held, true);
  EXPECT_FALSE(held->IsPlayingOrPaused());
  EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(SoundEventTest, FadesInAndOut) {
  const auto loop = Sound(EventType::Loop);
  loop->PlayOnSelf(1.0f);
  EXPECT_LT(Heard(loop), 0.02f);
  RunSeconds(0.5f);
  EXPECT_NEAR(Heard(loop), 0.5f, 0.03f);
  RunSeconds(0.6f);
  loop->Stop(1.0f);
  RunSeconds(0.75f);
  EXPECT_NEAR(Heard(loop), 0.25f, 0.03f);
  RunSeconds(0.3f);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
}

TEST_F(SoundEventTest, AFadeLeavesTheEmittersNextSoundAlone) {
  const auto first = Sound(EventType::Loop);
  const auto second = Sound(EventType::Loop);
  const auto emitter = first->PlayOnSelf(1.0f);
  // Two fade-outs and the fade-in are under way when the emitter is stopped. The next sound gets
  // the same emitter, and half a second outlasts both fade-outs, so a leftover one would lower its
  // volume or stop it.
  emitter->FadeOut(0.3f);
  first->Stop(0.3f);
  RunFrames(2);
  emitter->Stop();
  ASSERT_EQ(second->PlayOnSelf(), emitter);
  RunSeconds(0.5f);
  EXPECT_EQ(Heard(second), 1.0f);
}

TEST_F(SoundEventTest, AScheduledSoundIsHeldUntilItHasPlayed) {
  const auto song = Sound(EventType::DSPScheduled, 0.5f);
  song->PlayEvent(song->GetTransform(), Audio::Now() + 1.0, 0.0f, false, false);
  // Pausing and resuming before the start time must not lose the sound. After 90 frames, 1.25 s,
  // it is 0.25 s in; after 110 it has passed its end at 1.5 s.
  audio->PauseAllActiveAudioEmitters(song);
  audio->ResumeAllActiveAudioEmitters(song);
  RunFrames(90);
  EXPECT_NEAR(song->GetTime(), 0.25f, 1e-3f);
  RunFrames(20);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
}

TEST_F(SoundEventTest, DialogueDucksMusicAndEffects) {
  const auto loop = Sound(EventType::Loop);
  loop->PlayOnSelf();
  Sound(EventType::Dialogue, 1.0f)->PlayOnSelf();
  RunFrames(9);
  EXPECT_NEAR(audio->musicMixer->volume, 0.9f, 1e-3f);
  RunFrames(40);
  EXPECT_NEAR(Heard(loop), 0.85f, 1e-4f);
  // The one-second dialogue ends during the next wait, so the music is left with the master volume
  // alone: 0.5, not 0.85 of it.
  audio->mixer->GetMixerGroup(VPAudio::VPMixer::Master)->SetVolume(0.5f);
  RunSeconds(1.0f);
  EXPECT_EQ(Heard(loop), 0.5f);
}

TEST_F(SoundEventTest, ALoopOnEnableIsCulledByDistanceAndKeepsItsPlace) {
  SpawnMech();
  LoadObjects(R"({"name": "Fan", "position": [12, 0, 0], "components": {"VPAudioEvent": {
      "sound": "@sounds/voice_10s", "playSelfOnEnable": true,
      "data": {"eventType": "Loop", "spatialized": true, "maxDistance": 10}}}})");
  const auto fan = Find<VPAudioEvent>("Fan");
  // Sixteen frames give the distance check time to react. A silent loop starts within the maximum
  // of 10, but a playing one goes on at 13 and stops by 15, so it does not flicker at the edge.
  const auto playsAt = [&](float distance) {
    fan->GetTransform()->SetPosition({distance, 0.0f, 0.0f});
    RunFrames(16);
    return fan->IsPlaying();
  };
  EXPECT_FALSE(playsAt(12.0f));
  EXPECT_TRUE(playsAt(9.0f));
  // The moment at which the loop would have been at its beginning. After the silence its position
  // must still match the clock, as if it had never stopped.
  const float startedAt = Time::Now() - fan->GetTime();
  EXPECT_TRUE(playsAt(13.0f));
  EXPECT_FALSE(playsAt(15.0f));
  RunSeconds(2.0f);
  EXPECT_TRUE(playsAt(9.0f));
  EXPECT_NEAR(fan->GetTime(), Time::Now() - startedAt, 0.01f);

  audio->PauseAllActiveAudioEmitters(fan);
  // Switching the event off and on while it is paused must neither lose the loop nor leave it
  // paused.
  fan->SetEnabled(false);
  fan->SetEnabled(true);
  audio->ResumeAllActiveAudioEmitters(fan);
  EXPECT_TRUE(fan->IsPlaying());
  fan->SetEnabled(false);
  EXPECT_FALSE(fan->IsPlaying());
}

TEST_F(SoundEventTest, AGroupPlaysTheChildrenThatWereActive) {
  LoadObjects(R"({"name": "Group", "components": {"VPAudioEventGroup": {"playOnEnable": true}},
    "children": [
      {"name": "On", "components": {"VPAudioEvent": {"sound": "@sounds/hum_loop", "data": {"eventType": "Loop"}}}},
      {"name": "Off", "active": false, "components": {"VPAudioEvent": {"sound": "@sounds/beep"}}}]})");
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 1);
  Find("Group")->SetActive(false);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
}

TEST_F(SoundEventTest, PlayingSoundsCostNoAllocations) {
  Sound(EventType::Loop)->PlayOnSelf();
  Sound(EventType::OneShot)->PlayOnSelf();
  // Starting sounds may allocate, so the first frames stay outside the count; both sounds last two
  // seconds and play throughout the 20 frames measured.
  RunFrames(3);
  EXPECT_EQ(CountAllocations([] { RunFrames(20); }), 0);
}

}  // namespace
}  // namespace vp
