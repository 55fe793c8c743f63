/*
 * Checks that sound files and synthesised clips turn into the right samples, and that broken files
 * fail with an error but leave a source usable. WAV files are put together byte by byte in memory,
 * so the expected samples follow from simple arithmetic; a stored Ogg file covers the compressed
 * format.
 */
#include "engine/audio/audio_test_support.h"
#include "engine/content/content.h"

namespace vp {
namespace {

using AudioClipTest = AudioTest;

// Writes the low byte first, as WAV files want it: 8000 is 0x1F40, so Bytes(8000, 4) gives 40 1F
// 00 00.
std::string Bytes(uint32_t value, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

/// 16 bits at 8000 Hz; the samples of each channel count up in steps of 1/128.
std::string Wav(int frames, int channels = 1) {
  std::string data;
  for (int i = 0; i < frames * channels; ++i) data += Bytes(i / channels * 256, 2);
  const std::string body = "WAVEfmt " + Bytes(16, 4) + Bytes(1, 2) + Bytes(channels, 2) +
                           Bytes(8000, 4) + Bytes(16000 * channels, 4) + Bytes(2 * channels, 2) +
                           Bytes(16, 2) + "data" + Bytes(data.size(), 4) + data;
  return "RIFF" + Bytes(body.size(), 4) + body;
}

TEST_F(AudioClipTest, ReadsAWavFileAndZeroesBeyondIt) {
  Content::AddMemoryFile("sounds/ramp.wav", Wav(80, 2));
  const auto clip = Content::Load<AudioClip>("sounds/ramp.wav");
  EXPECT_EQ(clip->GetName(), "ramp");
  EXPECT_EQ(clip->GetSampleCount(), 80);
  EXPECT_FLOAT_EQ(clip->GetLength(), 0.01f);
  std::array<float, 4> samples;
  // Four values are two stereo frames. Frame 79 is the last one, so the second pair lies past the
  // end and must be overwritten with zeroes.
  clip->ReadSamples(samples, 79);
  EXPECT_EQ(samples, (std::array{79 / 128.0f, 79 / 128.0f, 0.0f, 0.0f}));
}

TEST_F(AudioClipTest, ReadsAnOggFile) {
  const auto clip = Content::Load<AudioClip>("sounds/tone.ogg");
  EXPECT_FLOAT_EQ(clip->GetLength(), 0.25f);
  float crest = 0.0f;
  clip->ReadSamples({&crest, 1}, 1005);
  EXPECT_NEAR(crest, 0.5f, 0.05f);
}

TEST_F(AudioClipTest, ABrokenFileIsNamedAndPlaysAsSilence) {
  const std::string ogg = Content::ReadFile("sounds/tone.ogg");
  // In turn: no bytes, bytes of another kind, a WAV whose data stops early (44 bytes of header and
  // 56 of the 160 promised), an Ogg file without its end, a WAV with no samples, and one with six
  // channels.
  for (const auto& [path, bytes] : {std::pair<std::string, std::string>("empty.wav", ""),
                                    {"text.ogg", "not a sound at all"},
                                    {"cut.wav", Wav(80).substr(0, 100)},
                                    {"cut.ogg", ogg.substr(0, ogg.size() - 20)},
                                    {"hollow.wav", Wav(0)},
                                    {"surround.wav", Wav(80, 6)}}) {
    ExpectError(path + ": cannot read the sound");
    Content::AddMemoryFile(path, bytes);
    const auto source = SourceOf(Content::Load<AudioClip>(path));
    // Looping is the harder case: a clip without samples must end the source and not send it round
    // forever.
    source->loop = true;
    source->Play();
    RunFrames();
    EXPECT_FALSE(source->IsPlaying()) << path;
  }
}

TEST_F(AudioClipTest, ASynthClipPlaysItsNotesInTurn) {
  Content::AddMemoryFile(
      "octave.json", R"({"class": "SynthClip", "length": 1, "frequency": 100, "notes": [0, 12]})");
  const std::vector<float>& values = Content::Load<AudioClip>("octave")->GetSamples()->values;
  int rises[2] = {};
  for (size_t i = 1; i < values.size(); ++i) {
    // Counts upward crossings of 0.25, one for each wave. 2 * i / size is 0 in the first half and
    // 1 in the second. The threshold is above 0 so that a wave starting from silence has its first
    // rise counted.
    rises[2 * i / values.size()] += values[i - 1] < 0.25f && values[i] >= 0.25f;
  }
  // Two notes share the second equally: 0.5 s at 100 Hz is 50 waves, and 12 semitones up, at 200
  // Hz, it is 100.
  EXPECT_EQ(rises[0], 50);
  EXPECT_EQ(rises[1], 100);

  ExpectError("\"length\" must be above 0");
  // 1e9 s of samples would need an enormous buffer, so the length is refused and the load gives
  // nothing.
  Content::AddMemoryFile("endless.json", R"({"class": "SynthClip", "length": 1e9})");
  EXPECT_FALSE(Content::Load<AudioClip>("endless"));
}

}  // namespace
}  // namespace vp
