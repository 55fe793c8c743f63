#pragma once

#include "game/core/scene/singleton_kestrel.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/dialogue/subtitles/subtitle_data.h"

namespace vp {

class AudioSource;
class SubtitleDisplayController;
class VPAudioEvent;

/// Owns the subtitles of the current language, follows the playback time of each piece of audio
/// that has some, and hands the lines to the display. Audio without subtitles is no error.
class SubtitleRunner final : public SingletonKestrel<SubtitleRunner> {
 public:
  struct LanguageClipCollection {
    VP_DESCRIBED(LanguageClipCollection);

    LocalizationKey Languages = LocalizationKey::en_US;
    Ref<SubtitleLanguageCollectionAsset> LanguageCollectionAsset;
  };

  struct ActiveSubtitleObject {
    SubtitleClip::Instance Clip;
    /// Weak, so that a line that never plays does not keep its routine for ever.
    std::weak_ptr<VPDialoguePlaybackInstance> Data;
    RoutineHandle ActiveClipRoutine;
  };

  /// A language that has no entry changes nothing.
  void SetLanguage(LocalizationKey language);
  /// Audio that is being followed keeps the old language.
  void Initialize(LocalizationKey language,
                  std::span<const Ref<SubtitleCollectionAsset>> collections);

  /// Unless the player has turned subtitles off.
  void RunSubtitles(const DialogueInstancePtr& playbackInstance);
  RoutineHandle RunSubtitles(std::shared_ptr<ActiveSubtitleObject> record);
  /// These two are shown whatever the setting says.
  void RunSubtitlesAudioEvent(Ref<VPAudioEvent> audioEvent, std::string_view clipId);
  void RunSubtitlesAudioSource(Ref<AudioSource> audioSource, std::string_view clipId);

  int GetRoutineCount() const { return static_cast<int>(routines.size()); }

 private:
  VP_DESCRIBED(SubtitleRunner);

  struct AudioEventSubtitleObject {
    SubtitleClip::Instance Clip;
    Ref<VPAudioEvent> AudioEvent;
    RoutineHandle ActiveClipRoutine;
  };

  struct AudioSourceSubtitleObject {
    SubtitleClip::Instance Clip;
    Ref<vp::AudioSource> AudioSource;
    RoutineHandle ActiveClipRoutine;
  };

  void OnSetSingleton() override;

  SubtitleClipPtr FindClip(std::string_view clipId) const;
  void Track(const RoutineHandle& routine);
  void ShowNextLine(SubtitleClip::Instance& clip, float time, bool skipEmpty);
  Routine C_FollowDialogue(std::shared_ptr<ActiveSubtitleObject> record);
  Routine C_FollowAudioEvent(std::shared_ptr<AudioEventSubtitleObject> record);
  Routine C_FollowAudioSource(std::shared_ptr<AudioSourceSubtitleObject> record);

  Ref<SubtitleDisplayController> _controller;
  std::vector<LanguageClipCollection> _languages;

  std::optional<SubtitleDatabase> _database;
  std::vector<RoutineHandle> routines;
};

}  // namespace vp
