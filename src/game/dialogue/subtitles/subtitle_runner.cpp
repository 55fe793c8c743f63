/*
 * Turns the name of a piece of audio into subtitle lines on the display. A clip is looked up in
 * the database of the current language, and its instance goes into a shared record together with
 * the audio it belongs to. A routine then feeds the audio's playback time to the clip each frame
 * and hands the lines it gets to the controller. Until a language has been initialized, lookups
 * find nothing and no routine starts. The routine finds its own handle in the record, to take
 * itself off `routines` when the audio ends.
 */
#include "game/dialogue/subtitles/subtitle_runner.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/shell/menus/settings/settings_manager.h"

namespace vp {

using Vennport::Settings::SettingsManager;

VP_DESCRIBE(SubtitleRunner::LanguageClipCollection) {
  VP_FIELDS(Languages, LanguageCollectionAsset);
}

VP_DESCRIBE(SubtitleRunner, Component) { VP_FIELDS(_controller, _languages); }

void SubtitleRunner::OnSetSingleton() {
  const Ref<SettingsManager> settings = SettingsManager::Instance;
  const int language =
      settings ? settings->GetIntValue(SettingsManager::Settings::SubtitleLanguage) : 0;
  SetLanguage(static_cast<LocalizationKey>(language));
}

void SubtitleRunner::SetLanguage(LocalizationKey language) {
  // The first entry for a language wins, should it be listed twice.
  const auto entry = std::ranges::find(_languages, language, &LanguageClipCollection::Languages);
  if (entry != _languages.end())
    Initialize(language, entry->LanguageCollectionAsset->ClipCollections);
}

void SubtitleRunner::Initialize(LocalizationKey language,
                                std::span<const Ref<SubtitleCollectionAsset>> collections) {
  // Asking again for the current language keeps both the database and the list of routines.
  if (_database && _database->GetLanguage() == language) return;
  _database = SubtitleDatabase(language, collections);
  // Only the list is emptied here. A routine that is still running later erases a handle that is
  // no longer listed, which does nothing.
  routines.clear();
}

SubtitleClipPtr SubtitleRunner::FindClip(std::string_view clipId) const {
  if (!_database || clipId.empty()) return nullptr;
  const auto& clips = _database->GetClipDictionary();
  // The id is lowered before the search, so a dictionary key with a capital in it would never be
  // found.
  const auto found = clips.find(ToLowerCase(clipId));
  return found != clips.end() ? found->second : nullptr;
}

void SubtitleRunner::Track(const RoutineHandle& routine) {
  // A routine that has already ended is past its own erase, so its handle would stay in the list
  // and be counted.
  if (routine.IsActive()) routines.push_back(routine);
}

void SubtitleRunner::RunSubtitles(const DialogueInstancePtr& playbackInstance) {
  const Ref<SettingsManager> settings = SettingsManager::Instance;
  if (settings && !settings->GetSave().SubtitlesEnabled) return;
  if (!playbackInstance || !playbackInstance->data) return;
  const SubtitleClipPtr clip = FindClip(playbackInstance->data->GetName());
  if (!clip) return;
  // The record is shared because the handle exists only once the routine has started: it is stored
  // afterwards, and the routine reads it from there at its end.
  const auto record = std::make_shared<ActiveSubtitleObject>(
      ActiveSubtitleObject{clip->GetInstance(), playbackInstance, {}});
  record->ActiveClipRoutine = RunSubtitles(record);
  Track(record->ActiveClipRoutine);
}

// Only starts the routine. The caller stores the handle in the record and tracks it, as the
// overload above does.
RoutineHandle SubtitleRunner::RunSubtitles(std::shared_ptr<ActiveSubtitleObject> record) {
  return GlobalCoroutineContainer::AddThread(C_FollowDialogue(std::move(record)), this);
}

void SubtitleRunner::RunSubtitlesAudioEvent(Ref<VPAudioEvent> audioEvent, std::string_view clipId) {
  const SubtitleClipPtr clip = FindClip(clipId);
  if (!audioEvent || !clip) return;
  const auto record = std::make_shared<AudioEventSubtitleObject>(
      AudioEventSubtitleObject{clip->GetInstance(), audioEvent, {}});
  record->ActiveClipRoutine = GlobalCoroutineContainer::AddThread(C_FollowAudioEvent(record), this);
  Track(record->ActiveClipRoutine);
}

void SubtitleRunner::RunSubtitlesAudioSource(Ref<AudioSource> audioSource,
                                             std::string_view clipId) {
  const SubtitleClipPtr clip = FindClip(clipId);
  if (!audioSource || !clip) return;
  const auto record = std::make_shared<AudioSourceSubtitleObject>(
      AudioSourceSubtitleObject{clip->GetInstance(), audioSource, {}});
  record->ActiveClipRoutine =
      GlobalCoroutineContainer::AddThread(C_FollowAudioSource(record), this);
  Track(record->ActiveClipRoutine);
}

void SubtitleRunner::ShowNextLine(SubtitleClip::Instance& clip, float time, bool skipEmpty) {
  SubtitleLine line;
  // Audio events and sources pass false for `skipEmpty`, so an invalid line reaches the controller
  // too; dialogue drops it.
  if (clip.TryGetNextLine(time, line) && (line.IsValid() || !skipEmpty)) _controller->AddLine(line);
}

Routine SubtitleRunner::C_FollowDialogue(std::shared_ptr<ActiveSubtitleObject> record) {
  if (const DialogueInstancePtr line = record->Data.lock()) {
    // With a playback time of 0 and a clip-in of 2.5 the clip resumes at 2.5; when both are 0 it
    // is left at its start.
    const float startTime = std::max(line->GetPlaybackTime(), line->ClipInTime);
    if (startTime > 0.0f) record->Clip.ResumeAtTime(startTime);
  }
  bool wasInterrupted = false;
  bool hasPlayed = false;
  while (DialogueInstancePtr line = record->Data.lock()) {
    // Without `hasPlayed`, a line that has yet to begin would end the routine on its first pass.
    if (line->IsNotPlaying() && hasPlayed) break;
    if (line->IsInterrupted()) wasInterrupted = true;
    if (line->IsPlayingClip()) {
      hasPlayed = true;
      const float time = line->GetPlaybackTime();
      // The exchange clears the flag, so the clip is moved once after an interruption and then
      // runs on normally.
      if (std::exchange(wasInterrupted, false)) record->Clip.ResumeAtTime(time);
      ShowNextLine(record->Clip, time, true);
    }
    // A strong pointer kept across the yield would hold the playback instance alive, and the weak
    // one in the record could never expire.
    line.reset();
    co_yield Wait::NextFrame();
  }
  std::erase(routines, record->ActiveClipRoutine);
}

Routine SubtitleRunner::C_FollowAudioEvent(std::shared_ptr<AudioEventSubtitleObject> record) {
  const Ref<VPAudioEvent> event = record->AudioEvent;
  if (event->GetTime() > 0.0f) record->Clip.ResumeAtTime(event->GetTime());
  bool hasPlayed = false;
  // Waits as long as it takes for the first play. A pause after that keeps the loop going but
  // shows no lines.
  while (event && (!hasPlayed || event->IsPlayingOrPaused())) {
    if (event->IsPlaying()) {
      hasPlayed = true;
      ShowNextLine(record->Clip, event->GetTime(), false);
    }
    co_yield Wait::NextFrame();
  }
  std::erase(routines, record->ActiveClipRoutine);
}

Routine SubtitleRunner::C_FollowAudioSource(std::shared_ptr<AudioSourceSubtitleObject> record) {
  const Ref<AudioSource> source = record->AudioSource;
  if (source->GetTime() > 0.0f) record->Clip.ResumeAtTime(source->GetTime());
  while (source && !source->IsPlaying()) co_yield Wait::NextFrame();
  // Unlike an audio event, a source has no paused state here: the first frame on which it is not
  // playing ends the routine.
  while (source && source->IsPlaying()) {
    ShowNextLine(record->Clip, source->GetTime(), false);
    co_yield Wait::NextFrame();
  }
  std::erase(routines, record->ActiveClipRoutine);
}

}  // namespace vp
