/*
 * Stores subtitle texts by clip and time, and answers which line is due. Collections hold clips, a
 * database indexes them by normalized id, and an Instance walks one clip's lines during a
 * playback. The cursor belongs to the Instance, so several playbacks can share one clip.
 */
#include "game/dialogue/subtitles/subtitle_data.h"

#include "engine/scene/prelude.h"
#include "game/core/text/text_helpers.h"

namespace vp {
namespace {

/// A line that began this many seconds before a resumption is shown again.
constexpr float kResumeLookBack = 0.5f;
constexpr std::string_view kScratchMark = "_scr";

// The mark is removed only from an id that ends with it, but then everywhere: "Hi_scr_A_scr"
// becomes "hi_a", while "Hi_scr_A" becomes "hi_scr_a". Lookups in the dictionary need keys in this
// form.
std::string NormalizeClipId(std::string_view clipId) {
  std::string key = ToLowerCase(clipId);
  if (!key.ends_with(kScratchMark)) return key;
  for (size_t at = 0; (at = key.find(kScratchMark, at)) != std::string::npos;) {
    key.erase(at, kScratchMark.size());
  }
  return key;
}

}  // namespace

VP_DESCRIBE(SubtitleLine) { VP_FIELDS(_line, _characterKey, _clipId, _lineId, _time, DebugKey); }

SubtitleLine::SubtitleLine(std::string line, NpcIdentity characterKey)
    : _line(std::move(line)), _characterKey(characterKey) {}

SubtitleLine::SubtitleLine(std::string clipId, int lineId, float time, std::string line,
                           NpcIdentity characterKey)
    : _line(std::move(line)),
      _characterKey(characterKey),
      _clipId(std::move(clipId)),
      _lineId(lineId),
      _time(time) {
  // This is a snapshot; SetCharacterKey does not renew it.
  DebugKey = ToString();
}

std::string SubtitleLine::GetLine(bool appendCharacter, std::string_view characterName) const {
  if (!appendCharacter || characterName.empty()) return _line;
  return fmt::format("{}: {}", characterName, _line);
}

std::string SubtitleLine::ToString() const {
  return fmt::format("{0} - {1} - {2} - {3} - {4}", _clipId, _lineId, _time, _line, _characterKey);
}

VP_DESCRIBE(SubtitleClip) { VP_FIELDS(_clipId, _lines); }

void SubtitleClip::AddLine(const SubtitleLine& line) {
  // Ids count from 1, so a smaller one would index before the start of the list.
  if (line.GetLineId() < 1) {
    Log::Error("lines length {0} lineindex {1} line: {2}", _lines.size(),
               int64_t{line.GetLineId()} - 1, line.ToString());
    return;
  }
  // Lines may arrive in any order. Adding id 3 to an empty clip makes three entries, the first two
  // being empty lines at time 0 until their own ids are added.
  if (std::ssize(_lines) < line.GetLineId()) _lines.resize(line.GetLineId());
  _lines[line.GetLineId() - 1] = line;
}

bool SubtitleClip::Instance::TryGetNextLine(float seconds, SubtitleLine& line) {
  const int next = _mostRecentClipIndex + 1;
  // The comparison is strict: a line at 0 seconds is not given at 0, only after it.
  if (next >= std::ssize(clip->_lines) || !(clip->_lines[next].GetTime() < seconds)) return false;
  _mostRecentClipIndex = next;
  line = clip->_lines[next];
  return true;
}

std::optional<SubtitleLine> SubtitleClip::Instance::ResumeAtTime(float seconds) {
  const std::vector<SubtitleLine>& lines = clip->_lines;
  if (lines.empty()) return std::nullopt;
  // With lines at 1, 2 and 3 seconds, resuming at 2.4 answers the one at 2, since 2.5 is not below
  // 2.4. Resuming at 2.6 answers the one at 3.
  int next = 0;
  while (next + 1 < std::ssize(lines) && lines[next].GetTime() + kResumeLookBack < seconds) ++next;
  // The cursor stands just before the answered line, so TryGetNextLine gives that same line once
  // its time has passed.
  _mostRecentClipIndex = next - 1;
  return lines[next];
}

VP_DESCRIBE(SubtitleCollectionAsset, Asset) { VP_FIELDS(LocalizationKey, Clips); }

void SubtitleCollectionAsset::AddNewClips(std::span<const SubtitleClipPtr> newClips) {
  std::vector<SubtitleClipPtr> merged;
  for (const auto clips : {std::span<const SubtitleClipPtr>(Clips), newClips}) {
    for (const SubtitleClipPtr& clip : clips) {
      if (!clip) continue;
      // A replaced clip keeps its position: A, B merged with C and a new A gives new A, B, C. Null
      // clips are dropped, and repeats within either list collapse in the same way.
      const auto earlier = std::ranges::find(merged, clip->GetClipId(), &SubtitleClip::GetClipId);
      (earlier == merged.end() ? merged.emplace_back() : *earlier) = clip;
    }
  }
  Clips = std::move(merged);
}

VP_DESCRIBE(SubtitleLanguageCollectionAsset, Asset) { VP_FIELDS(FolderPath, ClipCollections); }

SubtitleDatabase::SubtitleDatabase(LocalizationKey language,
                                   std::span<const Ref<SubtitleCollectionAsset>> collections)
    : _language(language) {
  for (const auto collection : collections) {
    for (const SubtitleClipPtr& clip : collection->Clips) {
      if (clip) _clipDictionary.try_emplace(NormalizeClipId(clip->GetClipId()), clip);
    }
  }
}

VP_DESCRIBE(SubtitleMetaMapping::Mapping) { VP_FIELDS(CharacterName, CharacterKey, TextColor); }

VP_DESCRIBE(SubtitleMetaMapping, Component) { VP_FIELDS(_mappings); }

void SubtitleMetaMapping::WhenWoken() {
  // The list is copied once at waking, and the first entry for a speaker wins.
  for (const Mapping& mapping : _mappings) _mappingDict.try_emplace(mapping.CharacterKey, mapping);
}

SubtitleMetaMapping::Mapping SubtitleMetaMapping::GetMapping(NpcIdentity characterKey) const {
  const auto found = _mappingDict.find(characterKey);
  return found != _mappingDict.end() ? found->second : Mapping{};
}

}  // namespace vp
