/*
 * Drives one AudioSource through its controls, letting RunFrames move the sound on between calls
 * and then reading position, level or state back. The numbers rest on 72 frames making one second,
 * so 36 frames are 0.5 s and 18 are 0.25 s. Times that have run carry a small tolerance, while
 * clamped seeks are compared exactly.
 */
#include "engine/audio/audio_test_support.h"

namespace vp {
namespace {

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, PitchScalesTheRateAndTimeScaleDoesNot) {
  const auto source = SourceOf(Tone(2.0f));
  source->pitch = 2.0f;
  source->mute = true;
  for (const float scale : {1.0f, 0.0f}) {
    // Even at scale 0 the 2 s tone, played at pitch 2, ends after 1 s, on the 72nd frame. Muting
    // does not hold it back either.
    Time::SetScale(scale);
    const double start = Audio::Now();
    source->Play();
    RunFrames(71);
    EXPECT_TRUE(source->IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(Audio::Now() - start, 1.0, 1e-4);
  }
}

TEST_F(AudioSourceTest, PausesAndSeeks) {
  const auto source = SourceOf(Tone(2.0f));
  source->UnPause();
  EXPECT_FALSE(source->IsPlaying());

  source->Play();
  RunFrames(36);
  source->Pause();
  RunFrames(36);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NEAR(source->GetTime(), 0.5f, 1e-3f);
  for (const auto [asked, given] : {std::pair(9.0f, 2.0f), {-1.0f, 0.0f}, {Math::kNaN, 0.0f}}) {
    source->SetTime(asked);
    EXPECT_EQ(source->GetTime(), given);
  }

  // A position sought before Stop is where the next Play begins, 1.0 + 18/72 = 1.25. That run uses
  // it up, so the next Stop and Play begin at 0.
  source->SetTime(1.0f);
  source->Stop();
  source->Play();
  RunFrames(18);
  EXPECT_NEAR(source->GetTime(), 1.25f, 1e-3f);
  source->Stop();
  source->Play();
  EXPECT_EQ(source->GetTime(), 0.0f);

  source->SetClip(nullptr);
  source->SetTime(1.0f);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopsUntilDeactivated) {
  const auto source = SourceOf(Tone(0.4f));
  source->loop = true;
  source->Play();
  RunFrames(72);
  // One second into a 0.4 s loop is two full rounds and 0.2 s.
  EXPECT_NEAR(source->GetTime(), 0.2f, 1e-3f);
  source->GetSceneObject()->SetActive(false);
  // A Play asked of an inactive object is dropped, not kept until the object is active again.
  source->Play();
  source->GetSceneObject()->SetActive(true);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheLiveVolume) {
  const auto source = SourceOf(nullptr);
  // At 0.01 Hz a square wave holds its level for 50 s, so the sample does not depend on the moment
  // it is read.
  source->PlayOneShot(Tone(0.5f, 0.01f, SynthClip::Wave::Square), 0.5f);
  source->PlayOneShot(Tone(1.0f, 0.01f, SynthClip::Wave::Square), 1.0f);
  source->volume = 0.4f;
  const auto level = [&] {
    float sample = 0.0f;
    source->ReadOutput({&sample, 1});
    return sample;
  };
  RunFrames(18);
  // The volume set after both shots began still scales them: 0.4 * (0.5 + 1.0) = 0.6, halved by
  // the wave's own level.
  EXPECT_NEAR(level(), 0.3f, 1e-5f);
  source->Pause();
  RunFrames(100);
  source->UnPause();
  RunFrames(36);
  // The 100 paused frames do not count, so 54 frames or 0.75 s have been heard. The 0.5 s shot is
  // over and 0.4 * 1.0, halved, is left.
  EXPECT_NEAR(level(), 0.2f, 1e-5f);
  RunFrames(19);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, RollsOffWithDistance) {
  const auto source = SourceOf(nullptr);
  source->minDistance = 2.0f;
  source->maxDistance = 10.0f;
  source->customRolloff = Curve::Linear(0.0f, 0.8f, 1.0f, 0.4f);
  using enum RolloffMode;
  // Logarithmic is minDistance / distance with the distance held to 2..10, so 99 gives 2/10.
  // Linear falls from 1 to 0 over that range: (10 - 8) / 8 = 0.25. Custom reads the curve at
  // distance / maxDistance, here 0.5.
  for (const auto [mode, distance, gain] : {std::tuple(Logarithmic, 1.0f, 1.0f),
                                            {Logarithmic, 4.0f, 0.5f},
                                            {Logarithmic, 99.0f, 0.2f},
                                            {Linear, 8.0f, 0.25f},
                                            {Linear, 11.0f, 0.0f},
                                            {Custom, 5.0f, 0.6f}}) {
    source->rolloffMode = mode;
    EXPECT_NEAR(source->GetRolloff(distance), gain, 1e-5f) << EnumName(mode) << " at " << distance;
  }
}

}  // namespace
}  // namespace vp
