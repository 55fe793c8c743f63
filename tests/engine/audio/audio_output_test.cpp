/*
 * Listens to what the mixer puts out, by capturing its samples as frames run, and checks level,
 * side, timing and which voices are heard. The captured samples alternate left and right, so
 * positions in them are halved to get sample times. Taking a capture also empties it, so a test
 * takes one first to drop what came before. The last tests turn to a real output device, or the
 * lack of one, and to what then drives the audio clock.
 */
#include <chrono>
#include <thread>

#include "engine/audio/audio_filters.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_test_support.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/application.h"

namespace vp {
namespace {

class AudioOutputTest : public AudioTest {
 protected:
  struct Level {
    float left = 0.0f;
    float right = 0.0f;
  };

  AudioOutputTest() { Audio::StartCapture(); }

  static Ref<AudioSource> PlayLoop(Ref<AudioClip> clip) {
    const auto source = SourceOf(clip);
    source->loop = true;
    source->Play();
    return source;
  }

  /// The root mean square of each side, once changes have settled.
  static Level Listen() {
    // Three frames let a change of volume, place or filter fade in, and the capture of them is
    // thrown away. The next six are measured.
    RunFrames(3);
    Audio::TakeCapture();
    RunFrames(6);
    const std::vector<float> samples = Audio::TakeCapture();
    float sums[2] = {};
    // Even places belong to the left and odd ones to the right, so the count for each side is half
    // the total.
    for (size_t i = 0; i < samples.size(); ++i) sums[i % 2] += samples[i] * samples[i];
    const auto count = static_cast<float>(samples.size() / 2);
    return {std::sqrt(sums[0] / count), std::sqrt(sums[1] / count)};
  }

  // 0.5 / sqrt(2), which is what Listen gives for a sine that peaks at 0.5.
  static constexpr float kToneLevel = 0.3536f;
};

TEST_F(AudioOutputTest, ASourceOnTheRightIsLouderOnTheRight) {
  const auto ears = Spawn<AudioListener>()->GetTransform();
  const auto source = PlayLoop(Tone(1.0f, 3000.0f));
  source->spatialBlend = 1.0f;
  source->GetTransform()->SetPosition({2.0f, 0.0f, 0.5f});
  // Both ways of placing a sound have to agree on the side, with some of it still reaching the far
  // ear.
  for (const bool isBinaural : {true, false}) {
    source->spatialize = isBinaural;
    ears->SetEuler({});
    const Level ahead = Listen();
    EXPECT_GT(ahead.right, 2.0f * ahead.left);
    EXPECT_GT(ahead.left, 0.0f);
    // Turning the listener round puts the same source on its left.
    ears->SetEuler({0.0f, 180.0f, 0.0f});
    const Level turned = Listen();
    EXPECT_GT(turned.left, 2.0f * turned.right);
  }
  source->spatialBlend = 0.0f;
  EXPECT_NEAR(Listen().right, kToneLevel, 0.01f);
  source->Stop();
  EXPECT_LT(Listen().right, 1e-6f);
}

TEST_F(AudioOutputTest, TheLowpassCutsAHighToneAndSparesALowOne) {
  const auto source = PlayLoop(Tone(1.0f, 12000.0f));
  source->mixer = Create<AudioMixer>();
  EXPECT_NEAR(Listen().left, kToneLevel, 0.01f);
  EXPECT_TRUE(source->mixer->SetFloat("lowpass", 4000.0f));
  EXPECT_LT(Listen().left, 0.1f * kToneLevel);
  // The filter stays at 4000 while the tone drops from 12000 to 300 Hz, so the same setting that
  // silenced the first must let this one through.
  source->SetClip(Tone(1.0f, 300.0f));
  source->Play();
  EXPECT_NEAR(Listen().left, kToneLevel, 0.01f);
}

TEST_F(AudioOutputTest, AScheduledClipStartsOnItsSample) {
  // A frame covers 48000 / 72, about 667 samples, so this start falls inside a frame and cannot be
  // met by starting at the edge of one.
  constexpr int kDelay = 4321;
  constexpr int kBinauralLatency = 32;
  for (const bool isBinaural : {false, true}) {
    // A square wave is at full height from its first sample, so the start can be found with a
    // threshold; a sine would creep up to it.
    const auto source = SourceOf(Tone(0.05f, 100.0f, SynthClip::Wave::Square));
    source->spatialize = isBinaural;
    source->spatialBlend = isBinaural ? 1.0f : 0.0f;
    source->GetTransform()->SetPosition(Vec3::Forward());
    source->PlayScheduled(Audio::Now() + double{kDelay} / Audio::kSampleRate);
    // A source counts as playing while it waits for its start.
    EXPECT_TRUE(source->IsPlaying());
    // 14 frames are about 9333 samples, enough for the delay of 4321 and the 2400 samples of the
    // clip.
    RunFrames(14);
    EXPECT_FALSE(source->IsPlaying());

    // Besides fetching the samples this empties the capture, so in the second round it starts
    // again at the time of scheduling.
    const std::vector<float> samples = Audio::TakeCapture();
    const auto first = std::ranges::find_if(samples, [](float s) { return std::abs(s) > 0.01f; });
    const auto start = (first - samples.begin()) / 2;
    EXPECT_GE(start, kDelay);
    EXPECT_LE(start, kDelay + (isBinaural ? kBinauralLatency : 0));
  }
}

TEST_F(AudioOutputTest, ARescheduledStartThatWasPausedSoundsOnItsNewSample) {
  const auto source = SourceOf(Tone(0.5f, 1000.0f, SynthClip::Wave::Square));
  // Emptying the capture and reading the clock belong together: captureStart is the time of the
  // first sample captured from here on.
  Audio::TakeCapture();
  const double captureStart = Audio::Now();
  source->PlayScheduled(captureStart + 0.5);
  source->Pause();
  RunFrames(72);  // the first start passes while paused
  source->UnPause();
  const double newStart = Audio::Now() + 0.25;
  source->Reschedule(newStart);
  RunFrames(40);

  const std::vector<float> samples = Audio::TakeCapture();
  const auto first = std::ranges::find_if(samples, [](float s) { return std::abs(s) > 0.01f; });
  // 72 frames take 1 s and the new start lies 0.25 s later, so the first sound is expected at
  // sample 1.25 * 48000 = 60000.
  EXPECT_EQ((first - samples.begin()) / 2, std::llround((newStart - captureStart) * 48000.0));

  // One that sounds already keeps its place.
  const int played = source->GetTimeSamples();
  // About 0.3 s of the 0.5 s clip have played by now, so it is still sounding and the new start
  // must not hold it up.
  source->Reschedule(Audio::Now() + 1.0);
  RunFrames(1);
  EXPECT_GT(source->GetTimeSamples(), played);
}

TEST_F(AudioOutputTest, TwiceThePitchIsHeardForHalfTheLengthAtAnyTimeScale) {
  const auto source = SourceOf(Tone(2.0f, 100.0f, SynthClip::Wave::Square));
  source->pitch = 2.0f;
  // At a time scale of 0 the game stands still, but the sound goes on at its own pace.
  for (const float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::SetScale(scale);
    Audio::TakeCapture();
    source->Play();
    RunFrames(72);
    EXPECT_FALSE(source->IsPlaying());
    RunFrames(8);

    const std::vector<float> samples = Audio::TakeCapture();
    const auto isHeard = [](float s) { return std::abs(s) > 0.01f; };
    const auto first = std::ranges::find_if(samples, isHeard);
    const auto last = std::ranges::find_if(samples.rbegin(), samples.rend(), isHeard);
    // Without a single audible sample the distance below would come out negative, so the test ends
    // here.
    ASSERT_NE(first, samples.end());
    // rend - last is the number of values up to and including the last audible one. Less the index
    // of the first, and halved, that gives the length in samples: 2 s at twice the pitch are
    // 48000.
    const auto heard = (samples.rend() - last - (first - samples.begin())) / 2;
    EXPECT_NEAR(static_cast<double>(heard), Audio::kSampleRate, 4.0);
  }
}

TEST_F(AudioOutputTest, FiltersApplyWhileEnabledAndNotBypassed) {
  const auto source = PlayLoop(Tone(1.0f, 300.0f));
  const auto highPass = source->AddComponent<AudioHighPassFilter>();
  EXPECT_LT(Listen().left, 0.02f * kToneLevel);
  source->bypassEffects = true;
  EXPECT_NEAR(Listen().left, kToneLevel, 0.01f);
  source->bypassEffects = false;
  highPass->SetEnabled(false);
  const auto distortion = source->AddComponent<AudioDistortionFilter>();
  EXPECT_GT(Listen().left, 1.5f * kToneLevel);
  distortion->SetEnabled(false);
  // A copy that lags by half a wave cancels the tone.
  const auto chorus = source->AddComponent<AudioChorusFilter>();
  // A wave of 300 Hz lasts 1 / 300 s, so half of it is 1 / 600 s. With the depth at 0 the delay
  // does not waver and the two stay opposed.
  chorus->delay = 1.0f / 600.0f;
  chorus->depth = 0.0f;
  EXPECT_LT(Listen().left, 0.02f * kToneLevel);
}

TEST_F(AudioOutputTest, TheSpatialSourceShapesTheSound) {
  const auto source = PlayLoop(Tone(1.0f));
  source->spatialBlend = 1.0f;
  source->GetTransform()->SetPosition({0.0f, 0.0f, 4.0f});
  // The source sits inside its own collider, which must not count as something in the way.
  source->AddComponent<BoxCollider>();
  const auto spatial = source->AddComponent<SpatialAudioSource>();
  spatial->occlusionEnabled = true;
  // Taken before the wall is there, as the measure for the ratios below.
  const float open = Listen().left;
  Spawn<BoxCollider>("Wall")->GetTransform()->SetPosition({0.0f, 0.0f, 2.0f});
  EXPECT_NEAR(Listen().left / open, 0.5f, 0.02f);
  // 6 dB is a factor of about 2, which makes up for the half that the wall takes.
  spatial->gainDb = 6.0f;
  EXPECT_NEAR(Listen().left / open, 1.0f, 0.02f);
  spatial->directivityAlpha = 0.5f;  // it faces away
  EXPECT_LT(Listen().left, 1e-4f);
}

TEST_F(AudioOutputTest, TheMostImportantVoicesAreHeardAndTheRestKeepTime) {
  const auto clip = Tone(1.0f);
  const auto quiet = PlayLoop(clip);
  // Panned fully left, so whatever is heard on the right comes from the other source.
  quiet->stereoPan = -1.0f;
  quiet->volume = 0.01f;
  const auto unimportant = PlayLoop(clip);
  unimportant->stereoPan = 1.0f;
  // A higher number means less important: the very quiet source and its 60 extra sounds take the
  // voices first.
  unimportant->priority = 200;
  for (int i = 0; i < 60; ++i) quiet->PlayOneShot(clip);
  EXPECT_LT(Listen().right, 1e-6f);
  // Listen ran 9 frames, 9 / 72 = 0.125 s. The source kept its time though it was not heard.
  EXPECT_NEAR(unimportant->GetTime(), 0.125f, 1e-3f);
  // Ends the extra sounds as well, which had most of their second left, and so frees voices for
  // the other source.
  quiet->Stop();
  EXPECT_NEAR(Listen().right, kToneLevel, 0.01f);
}

class AudioDeviceTest : public AudioTest {
 protected:
  // Picks SDL's audio driver through the environment and leaves headless mode. Both have to happen
  // before the first sound plays, when the device is wanted.
  static void UseDriver(const char* name) {
    setenv("SDL_AUDIODRIVER", name, 1);
    Application::Setup setup = Application::GetSetup();
    setup.isHeadless = false;
    Application::SetSetup(setup);
  }
};

TEST_F(AudioDeviceTest, WithoutOneItSaysSoOnceAndKeepsTime) {
  UseDriver("none-such");
  const auto source = SourceOf(Tone(2.0f));
  source->Play();
  RunFrames(72);
  // Without a device the frames move the clock: 72 of them make 1 s.
  EXPECT_NEAR(source->GetTime(), 1.0f, 1e-3f);
  EXPECT_EQ(CountLogged("No sound device"), 1);
}

TEST_F(AudioDeviceTest, WithOneTheClockFollowsIt) {
  UseDriver("dummy");
  const auto source = SourceOf(Tone(0.05f));
  source->spatialize = true;
  source->spatialBlend = 0.5f;
  source->Play();
  // The device runs in real time while frames take next to none, so the loop sleeps between them.
  // The limit keeps a clock that stands still from hanging the test.
  for (int i = 0; i < 20000 && source->IsPlaying(); ++i) {
    RunFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_GE(Audio::Now(), 0.05);
  EXPECT_EQ(CountLogged("No sound device"), 0);
}

}  // namespace
}  // namespace vp
