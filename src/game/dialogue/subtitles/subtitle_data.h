#pragma once

#include <map>
#include <span>

#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "game/dialogue/localization/vp_localization.h"
#include "game/npc/npc_identity.h"

namespace vp {

/// One timed text of a subtitle clip.
class SubtitleLine {
 public:
  SubtitleLine() = default;
  SubtitleLine(std::string line, NpcIdentity characterKey);
  SubtitleLine(std::string clipId, int lineId, float time, std::string line,
               NpcIdentity characterKey);

  bool IsValid() const { return !_line.empty(); }
  const std::string& GetLine() const { return _line; }
  /// "Name: text", or the text alone.
  std::string GetLine(bool appendCharacter, std::string_view characterName) const;
  const std::string& GetClipId() const { return _clipId; }
  /// Its place in the clip, from 1.
  int GetLineId() const { return _lineId; }
  /// Seconds from the start of the audio.
  float GetTime() const { return _time; }
  NpcIdentity GetCharacterKey() const { return _characterKey; }
  void SetCharacterKey(NpcIdentity characterKey) { _characterKey = characterKey; }
  std::string ToString() const;

  std::string DebugKey;

 private:
  VP_DESCRIBED(SubtitleLine);

  std::string _line;
  NpcIdentity _characterKey = NpcIdentity::Unassigned;
  std::string _clipId;
  int _lineId = 1;
  float _time = 0.0f;
};

/// The subtitles of one piece of audio, in order of time. It is always held by a `shared_ptr`.
class SubtitleClip : public std::enable_shared_from_this<SubtitleClip> {
 public:
  /// A cursor over the lines, for one playback.
  class Instance {
   public:
    explicit Instance(std::shared_ptr<const SubtitleClip> clip) : clip(std::move(clip)) {}

    const std::string& GetClipId() const { return clip->_clipId; }
    void Init() { _mostRecentClipIndex = -1; }
    /// At most one line a call, once `seconds` is past its time.
    bool TryGetNextLine(float seconds, SubtitleLine& line);
    /// Makes the line that is answered the next: one that began up to half a second ago, a later
    /// one, or else the last.
    std::optional<SubtitleLine> ResumeAtTime(float seconds);

   private:
    std::shared_ptr<const SubtitleClip> clip;
    int _mostRecentClipIndex = -1;
  };

  SubtitleClip() = default;
  explicit SubtitleClip(std::string clipId) : _clipId(std::move(clipId)) {}

  /// For a dialogue line, the name of its asset.
  const std::string& GetClipId() const { return _clipId; }
  const std::vector<SubtitleLine>& GetLines() const { return _lines; }
  /// Stores it at the place that its id names, replacing what is there.
  void AddLine(const SubtitleLine& line);
  Instance GetInstance() const { return Instance(shared_from_this()); }

 private:
  VP_DESCRIBED(SubtitleClip);

  std::string _clipId;
  std::vector<SubtitleLine> _lines;
};
using SubtitleClipPtr = std::shared_ptr<SubtitleClip>;

class SubtitleCollectionAsset final : public Asset {
 public:
  /// A clip with the id of an earlier one takes that one's place.
  void AddNewClips(std::span<const SubtitleClipPtr> newClips);

  vp::LocalizationKey LocalizationKey = vp::LocalizationKey::en_US;
  std::vector<SubtitleClipPtr> Clips;

 private:
  VP_DESCRIBED(SubtitleCollectionAsset);
};

/// All subtitles of one language.
class SubtitleLanguageCollectionAsset final : public Asset {
 public:
  // For authoring tools, like `FolderPath`.
  static constexpr std::string_view kClipCollectionsFieldName = "ClipCollections";

  std::string FolderPath = "Assets/_Dialogue/Subtitles/en_US";
  std::vector<Ref<SubtitleCollectionAsset>> ClipCollections;

 private:
  VP_DESCRIBED(SubtitleLanguageCollectionAsset);
};

/// The clips of one language, by their ids in lower case and without the mark of a placeholder
/// recording. Of two with one key, the first stays.
class SubtitleDatabase {
 public:
  SubtitleDatabase(LocalizationKey language,
                   std::span<const Ref<SubtitleCollectionAsset>> collections);

  LocalizationKey GetLanguage() const { return _language; }
  const std::map<std::string, SubtitleClipPtr>& GetClipDictionary() const {
    return _clipDictionary;
  }

 private:
  LocalizationKey _language;
  std::map<std::string, SubtitleClipPtr> _clipDictionary;
};

/// Gives each speaker a name and a colour.
class SubtitleMetaMapping final : public Component {
 public:
  struct Mapping {
    VP_DESCRIBED(Mapping);

    std::string CharacterName;
    NpcIdentity CharacterKey = NpcIdentity::Unassigned;
    Color TextColor = Color::White();
  };

  /// Nameless and white for a speaker that is not listed.
  Mapping GetMapping(NpcIdentity characterKey) const;

 private:
  VP_DESCRIBED(SubtitleMetaMapping);

  void WhenWoken() override;

  std::vector<Mapping> _mappings;
  std::map<NpcIdentity, Mapping> _mappingDict;
};

}  // namespace vp
