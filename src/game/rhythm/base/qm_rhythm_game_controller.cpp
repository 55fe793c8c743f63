/*
 * Runs a song against the audio clock. Initialize prepares the beat cache, pools, audio and
 * chapters; StartGame then fixes the clock time of the song's start, from which song times and
 * beats are derived. Each frame moves the lane, then walks the previous, current and next
 * chapters, moving note objects between the pool manager and the chapters' slots and storing
 * scores there. Beat times are cached until AfterFrame. Once the clip has run out the status turns
 * to Finished, and the time and chapter getters fall back to their not-playing answers.
 */
#include "game/rhythm/base/qm_rhythm_game_controller.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/subtitles/subtitle_runner.h"
#include "game/rhythm/base/qm_note_pool_manager.h"
#include "game/rhythm/base/qm_rhythm_game_manager.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"
#include "game/rhythm/base/qm_tempo_helper.h"

namespace vp {

VP_DESCRIBE(QMRhythmGameController, Component) {
  VP_FIELD_AS("PoolManager", poolManager);
  VP_FIELD_AS("SongSubtitleId", songSubtitleId);
  VP_FIELDS(_gameplayParentTransform, _startSeekTime);
  VP_OPERATIONS(StartGame);
  VP_READOUT("playStatus", self.CurrentPlayStatus());
  VP_READOUT("songTime", self.TimeSinceSongStartSeconds());
  VP_READOUT("scoreRatio", self.OverallScoreRatio());
}

namespace {

// Test the status rather than this value: with the default lead-in of two seconds, song time
// really passes through -1 while playing.
constexpr float kNotPlaying = -1.0f;
constexpr float kNoRatio = std::numeric_limits<float>::quiet_NaN();

}  // namespace

void QMRhythmGameController::Initialize(Ref<QMRhythmGameManager> newManager) {
  manager = newManager;
  // This call sorts the map's chapters through SortedChapters. The lookups by time read that
  // sorted list without building it, so it has to be filled before play.
  BuildCalculationCache();
  poolManager->SetupPoolsFromSerialization(RhythmGameSettings());
  SetupAudio();
  noteFactoryHelper.MakeChapters(*SongData(), *RhythmGameSettings(), _gameplayParentTransform,
                                 _chapterObjects);
  notesInitialized = true;
  currentPlayStatus = PlayStatus::Initialized;
}

void QMRhythmGameController::BuildCalculationCache() {
  const QMSongData& song = *SongData();
  float runningSum = 0.0f;
  for (const QMChapterDataPtr& chapter : song.GetMap()->SortedChapters()) {
    const float length = song.GetChapterBeatLength(*chapter);
    // The sum is stored before this chapter's length is added, so it covers just the earlier
    // chapters: lengths of 64, 32 and 16 beats store 0, 64 and 96.
    _songDataCalculationsCache.chapterCache[chapter.get()] = {length, runningSum};
    runningSum += length;
  }
}

void QMRhythmGameController::StartGame() {
  if (currentPlayStatus == PlayStatus::Finished) {
    Log::Error("Cannot start rhythm game; reset not yet implemented");
    return;
  }
  if (currentPlayStatus == PlayStatus::Uninitialized) {
    Log::Error("Cannot start rhythm game; uninitialized");
    return;
  }
  // The start may lie ahead or behind. With the clock at 100, a seek of 2 gives 102 and song time
  // runs from -2; a seek of -10 gives 90, so play begins ten seconds into the song.
  DspTimeSongStarted = Audio::Now() + _startSeekTime;
  PlayAudio();
  Log::Info("rhythm game audio started");
  currentPlayStatus = PlayStatus::Playing;
}

void QMRhythmGameController::SetupAudio() {
  _audioSource = GetSceneObject()->AddComponent<AudioSource>();
  _audioSource->SetClip(SongData()->SongAudio());
}

void QMRhythmGameController::PlayAudio() {
  const double now = Audio::Now();
  if (DspTimeSongStarted > now) {
    _audioSource->PlayScheduled(DspTimeSongStarted);
  } else {
    // The start is already past, so the clip skips the part that has elapsed: start 90 and clock
    // 100 set it to 10 s. Subtracting as doubles first keeps precision that a large clock value
    // would lose as a float.
    _audioSource->SetTime(static_cast<float>(now - DspTimeSongStarted));
    _audioSource->PlayScheduled(now);
  }
  const std::string subtitleId = SongSubtitleId();
  if (!subtitleId.empty() && SubtitleRunner::Instance) {
    SubtitleRunner::Instance->RunSubtitlesAudioSource(_audioSource, subtitleId);
  }
}

void QMRhythmGameController::CalculateOverallScore() const {
  Log::Error("Current score: {0}", FormatPercent(OverallScoreRatio()));
}

void QMRhythmGameController::EveryFrame() {
  if (RhythmGameSettings()) UpdateRhythmGame();
}

void QMRhythmGameController::AfterFrame() {
  _currentChapterBeatTimeAlreadyCachedThisFrame = false;
  _nextChapterBeatTimeAlreadyCachedThisFrame = false;
}

void QMRhythmGameController::UpdateRhythmGame() {
  const Vec3 lane = _gameplayParentTransform->GetLocalPosition();
  // The lane moves toward negative z as beats pass: at 8 m a beat, beat 10 puts it at -80. Before
  // play the beat is -1, which puts it at 8.
  _gameplayParentTransform->SetLocalPosition(
      {lane.x, lane.y,
       -RhythmGameSettings()->DistanceBetweenBeatsMeters() * CurrentOverallBeatTime()});
  // A chapter that has just ended may still hold notes that end within a beat of its end.
  if (ChapterObject* previous = PreviousChapterObject()) {
    // Beats here run past the chapter's length: in a chapter of 64 beats, a note ending at 63.5
    // passes once the beat exceeds 64.5. The per-frame cache has no entry for this chapter, so its
    // beat is worked out afresh.
    const int index = CurrentChapterIndex() - 1;
    const QMChapterData& data = *SongData()->GetMap()->SortedChapters()[index];
    AdvanceChapter(*previous, data.GetCurrentBeatTime(TimeSinceSongStartSeconds()), false);
  }
  // Walking the previous chapter first frees its objects for this one, which in turn asks the
  // pools before the next chapter does.
  if (ChapterObject* current = CurrentChapterObject()) {
    AdvanceChapter(*current, CurrentChapterBeatTime(), true);
  }
  if (ChapterObject* next = NextChapterObject()) AdvanceNextChapter(*next, NextChapterBeatTime());
  // Comes last because it can end play, after which the chapter getters above would answer null.
  CheckSongProgress();
}

void QMRhythmGameController::AdvanceChapter(ChapterObject& chapter, float beat, bool isCurrent) {
  const std::vector<QMNoteDataPtr>& notes = chapter.GetNoteData();
  for (size_t i = 0; i < notes.size(); ++i) {
    const QMNoteData& note = *notes[i];
    Ref<QMNoteObject>& object = chapter.NoteObject(i);
    switch (note.GetBeatStatus(beat)) {
      case QMNoteData::BeatStatus::Passed:
        // An empty slot means the object was returned earlier or never lent. Leaving here keeps a
        // note from being returned twice or adding its maximum again on later frames; a note that
        // never had an object adds nothing.
        if (!object) break;
        poolManager->Return(object);
        object = nullptr;
        chapter.MaximumPossibleScore += note.MaximumPossibleScore();
        break;
      case QMNoteData::BeatStatus::InPlay:
        if (!object) {
          Log::Error("NoteData is in play but has no NoteObject! note data type: {0}",
                     NoteDataTypeOf(note)->GetName());
          break;
        }
        // The score is empty until the note first comes into play, and it needs a value before the
        // dereference below.
        if (!chapter.NoteScore(i)) chapter.NoteScore(i) = 0.0f;
        // UpdateScoreForNote takes its beat from the current chapter, which would be wrong for a
        // note of the previous one, so that note is scored with the beat passed in.
        if (isCurrent) {
          UpdateScoreForNote(chapter, i);
        } else {
          chapter.NoteScore(i) = object->UpdateScore(beat, *chapter.NoteScore(i));
        }
        break;
      case QMNoteData::BeatStatus::Upcoming:
        if (!object) LendObject(chapter, i);
        break;
      default:
        Log::Error("Unimplemented {0}", static_cast<int>(note.GetBeatStatus(beat)));
    }
  }
}

void QMRhythmGameController::AdvanceNextChapter(ChapterObject& chapter, float beat) {
  const std::vector<QMNoteDataPtr>& notes = chapter.GetNoteData();
  for (size_t i = 0; i < notes.size(); ++i) {
    const Ref<QMNoteObject> object = chapter.NoteObject(i);
    switch (notes[i]->GetBeatStatus(beat)) {
      // Notes near a chapter's start come into play before it begins: one at beat 1 does so at
      // beat -1.5, while the chapter before is still current.
      case QMNoteData::BeatStatus::InPlay:
        if (!object) {
          Log::Error("NoteData is in play but has no NoteObject!");
          break;
        }
        chapter.NoteScore(i) = object->UpdateScore(beat, chapter.NoteScore(i).value_or(0.0f));
        break;
      case QMNoteData::BeatStatus::Upcoming:
        if (!object) LendObject(chapter, i);
        break;
      default:
        break;
    }
  }
}

void QMRhythmGameController::LendObject(ChapterObject& chapter, size_t note) {
  const QMNoteDataPtr& noteData = chapter.GetNoteData()[note];
  // With no free object the slot stays empty, and the note asks again next frame while it is still
  // upcoming; once in play it is no longer offered one.
  if (!poolManager->CanRent(*noteData)) return;
  const Ref<QMNoteObject> object = poolManager->Rent(noteData.get());
  if (!object) return;
  object->Initialize(noteData, RhythmGameSettings(), chapter.GetTransform(), manager);
  chapter.NoteObject(note) = object;
}

void QMRhythmGameController::UpdateScoreForNote(ChapterObject& chapterObject, size_t note) {
  std::optional<float>& score = chapterObject.NoteScore(note);
  // The result replaces the stored score, so UpdateScore has to return the running total and not
  // an increment.
  score =
      chapterObject.NoteObject(note)->UpdateScore(CurrentChapterBeatTime(), score.value_or(0.0f));
}

void QMRhythmGameController::CheckSongProgress() {
  if (currentPlayStatus != PlayStatus::Playing) return;
  if (!(Audio::Now() > DspTimeSongStarted + SongData()->SongAudio()->GetLength())) return;
  currentPlayStatus = PlayStatus::Finished;
  Log::Info("Final score ratio: {0}", OverallScoreRatio());
}

double QMRhythmGameController::TimeSinceSongStartSeconds() const {
  if (currentPlayStatus != PlayStatus::Playing) return kNotPlaying;
  return Audio::Now() - DspTimeSongStarted;
}

float QMRhythmGameController::CurrentChapterBeatTime() {
  if (currentPlayStatus != PlayStatus::Playing) return kNotPlaying;
  if (!_currentChapterBeatTimeAlreadyCachedThisFrame) {
    _cachedCurrentChapterBeatTime =
        SongData()->GetMap()->GetCurrentChapterBeatTime(TimeSinceSongStartSeconds());
    _currentChapterBeatTimeAlreadyCachedThisFrame = true;
  }
  return _cachedCurrentChapterBeatTime;
}

float QMRhythmGameController::NextChapterBeatTime() {
  if (currentPlayStatus != PlayStatus::Playing) return kNotPlaying;
  if (!_nextChapterBeatTimeAlreadyCachedThisFrame) {
    _cachedNextChapterBeatTime =
        SongData()->GetMap()->GetNextChapterBeatTime(TimeSinceSongStartSeconds());
    _nextChapterBeatTimeAlreadyCachedThisFrame = true;
  }
  return _cachedNextChapterBeatTime;
}

float QMRhythmGameController::CurrentOverallBeatTime() {
  if (currentPlayStatus != PlayStatus::Playing) return kNotPlaying;
  const QMChapterDataPtr chapter =
      SongData()->GetMap()->GetChapterByTimestamp(TimeSinceSongStartSeconds());
  // Chapter beat 6 after 64 earlier beats gives 70. With no chapters the key is null, operator[]
  // adds a zero entry for it, and the result is -1.
  return CurrentChapterBeatTime() +
         _songDataCalculationsCache.chapterCache[chapter.get()].PastChaptersElapsedBeats;
}

double QMRhythmGameController::TimeSinceChapterStart() const {
  if (currentPlayStatus != PlayStatus::Playing) return kNotPlaying;
  return SongData()->GetMap()->GetTimeSinceChapterStart(TimeSinceSongStartSeconds());
}

int QMRhythmGameController::CurrentChapterIndex() const {
  if (currentPlayStatus != PlayStatus::Playing) return -1;
  return SongData()->GetMap()->GetChapterIndexByTimestamp(TimeSinceSongStartSeconds());
}

ChapterObject* QMRhythmGameController::ChapterObjectAt(int index) {
  const auto found = _chapterObjects.find(index);
  return found == _chapterObjects.end() ? nullptr : &found->second;
}

ChapterObject* QMRhythmGameController::CurrentChapterObject() {
  if (currentPlayStatus != PlayStatus::Playing) return nullptr;
  return ChapterObjectAt(CurrentChapterIndex());
}

ChapterObject* QMRhythmGameController::PreviousChapterObject() {
  if (currentPlayStatus != PlayStatus::Playing) return nullptr;
  const int index = CurrentChapterIndex();
  return index > 0 ? ChapterObjectAt(index - 1) : nullptr;
}

ChapterObject* QMRhythmGameController::NextChapterObject() {
  if (currentPlayStatus != PlayStatus::Playing) return nullptr;
  return ChapterObjectAt(CurrentChapterIndex() + 1);
}

float QMRhythmGameController::CurrentChapterTempo() const {
  const QMMapData& map = *SongData()->GetMap();
  // A time of -1 selects the first chapter, so tempo and scroll speed have a value outside play
  // too.
  if (currentPlayStatus != PlayStatus::Playing) return map.GetCurrentChapterTempo(-1.0);
  return map.GetCurrentChapterTempo(TimeSinceSongStartSeconds());
}

float QMRhythmGameController::GetChapterTempo(const Transform& chapterRoot) const {
  for (const auto& [index, chapter] : _chapterObjects) {
    if (chapter.GetTransform() == &chapterRoot) {
      return SongData()->GetMap()->SortedChapters()[index]->Tempo;
    }
  }
  return CurrentChapterTempo();
}

float QMRhythmGameController::CurrentScrollSpeed() const {
  // At 120 beats a minute and 8 m a beat this is 2 times 8, or 16.
  return CurrentChapterTempo() / 60.0f * RhythmGameSettings()->DistanceBetweenBeatsMeters();
}

float QMRhythmGameController::CurrentChapterScoreRatio() {
  const ChapterObject* chapter = CurrentChapterObject();
  return chapter ? chapter->CurrentChapterScoreRatio() : kNoRatio;
}

float QMRhythmGameController::OverallScoreTotal() const {
  float total = 0.0f;
  for (const auto& [index, chapter] : _chapterObjects) total += chapter.CurrentChapterScore();
  return total;
}

float QMRhythmGameController::OverallScoreRatio() const {
  float maximum = 0.0f;
  // The maximum grows as notes pass, so the ratio measures the song so far and not the whole of
  // it.
  for (const auto& [index, chapter] : _chapterObjects) maximum += chapter.MaximumPossibleScore;
  return OverallScoreTotal() / maximum;
}

}  // namespace vp
