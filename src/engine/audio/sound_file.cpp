// Turns ".wav" and ".ogg" files into clips. A broken file is logged and becomes an empty clip, so
// that whatever names it still loads.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"

namespace vp {
namespace {

constexpr int kMaxChannels = 2;
constexpr size_t kMaxValues = size_t{1} << 28;  // about 45 minutes of stereo
constexpr sf_count_t kFramesPerRead = 16384;

struct MemoryFile {
  static MemoryFile& From(void* self) { return *static_cast<MemoryFile*>(self); }

  static sf_count_t Length(void* self) { return std::ssize(From(self).bytes); }
  static sf_count_t Tell(void* self) { return From(self).position; }

  static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
    const sf_count_t length = Length(self);
    const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : length;
    return From(self).position = origin + std::clamp(offset, -origin, length - origin);
  }

  static sf_count_t Read(void* out, sf_count_t count, void* self) {
    MemoryFile& file = From(self);
    count = std::clamp<sf_count_t>(count, 0, Length(self) - file.position);
    if (count > 0) std::memcpy(out, file.bytes.data() + file.position, count);
    file.position += count;
    return count;
  }

  std::string_view bytes;
  sf_count_t position = 0;
};

uint8_t ByteAt(std::string_view bytes, size_t index) { return static_cast<uint8_t>(bytes[index]); }

bool IsWavCutShort(std::string_view bytes) {
  constexpr size_t kHeaderSize = 8;
  constexpr uint32_t kUnknownSize = 0xFFFFFFFF;  // as recorders that stream write it
  if (bytes.size() < kHeaderSize) return true;
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= uint32_t{ByteAt(bytes, 4 + i)} << (8 * i);
  // Writers differ on whether a last padding byte counts.
  return size != kUnknownSize && size > bytes.size() - kHeaderSize + 1;
}

/// A whole stream ends in a complete page that is flagged as its last.
bool IsOggCutShort(std::string_view bytes) {
  constexpr size_t kPageHeaderSize = 27;
  constexpr uint8_t kLastPageFlag = 4;
  size_t page = 0;
  while (page + kPageHeaderSize <= bytes.size()) {
    const size_t table = page + kPageHeaderSize;
    const size_t segments = ByteAt(bytes, table - 1);
    if (table + segments > bytes.size()) return true;
    size_t end = table + segments;
    for (size_t i = 0; i < segments; ++i) end += ByteAt(bytes, table + i);
    if (end > bytes.size()) return true;
    if (ByteAt(bytes, page + 5) & kLastPageFlag) return false;
    page = end;
  }
  return true;
}

/// The decoder would quietly give the part that is there, so the container is checked first.
void CheckContainer(std::string_view bytes) {
  if (bytes.empty()) Fail("the file is empty");
  const bool isWav = bytes.starts_with("RIFF");
  if (!isWav && !bytes.starts_with("OggS")) Fail("it is neither WAV nor Ogg Vorbis");
  if (isWav ? IsWavCutShort(bytes) : IsOggCutShort(bytes)) Fail("the file is cut short");
}

/// Decodes it whole, since seeking near the end of a Vorbis stream is not exact.
SampleData Decode(std::string_view bytes) {
  CheckContainer(bytes);
  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, nullptr,
                   &MemoryFile::Tell};
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, decltype(&sf_close)> file(
      sf_open_virtual(&io, SFM_READ, &info, &memory), &sf_close);
  if (!file) Fail("{}", sf_strerror(nullptr));
  if (info.channels > kMaxChannels) Fail("it has {} channels; use one or two", info.channels);

  SampleData data{info.channels, info.samplerate};
  for (sf_count_t read = kFramesPerRead; read == kFramesPerRead;) {
    const size_t filled = data.values.size();
    if (filled > kMaxValues) Fail("it is too long");
    data.values.resize(filled + kFramesPerRead * info.channels);
    read = sf_readf_float(file.get(), data.values.data() + filled, kFramesPerRead);
    data.values.resize(filled + std::max<sf_count_t>(read, 0) * info.channels);
  }
  if (data.values.empty()) Fail("it holds no samples");
  data.values.shrink_to_fit();
  for (float& value : data.values) {
    value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  return data;
}

Content::Imported ImportSound(const std::string& path) {
  const std::string bytes = Content::ReadFile(path);
  Ref<AudioClip> clip;
  try {
    clip = Create<AudioClip>(Decode(bytes));
  } catch (const Error& error) {
    Log::Error("{}: cannot read the sound: {}", path, error.what());
    clip = Create<AudioClip>();
  }
  const std::string fileName = path.substr(path.rfind('/') + 1);
  clip->SetName(fileName.substr(0, fileName.rfind('.')));
  return {clip};
}

const Content::Importer kWav(".wav", &ImportSound);
const Content::Importer kOgg(".ogg", &ImportSound);

}  // namespace
}  // namespace vp
