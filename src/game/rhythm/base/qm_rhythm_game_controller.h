#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/scene/component.h"
#include "game/rhythm/base/chapter_object.h"
#include "game/rhythm/base/qm_note_factory.h"

namespace vp {

class AudioSource;
class QMNotePoolManager;
class QMRhythmGameManager;
class QMRhythmGameSettings;
class QMSongData;

/// Beat lengths worked out once, when the game is initialised.
struct SongDataChapterCache {
  float BeatLength = 0.0f;
  /// The beats of all the chapters before this one.
  float PastChaptersElapsedBeats = 0.0f;
};

struct SongDataCalculationsCache {
  std::unordered_map<const QMChapterData*, SongDataChapterCache> chapterCache;
};

/// Keeps the song on the audio clock, scrolls the lane toward the player, lends note objects out
/// of the pools as notes come near, has them score while they are in play, and takes them back
/// once they have passed. It knows no kind of note.
class QMRhythmGameController : public Component {
 public:
  enum class PlayStatus { Uninitialized = 0, Initialized = 1, Playing = 2, Finished = 3 };

  virtual Ref<QMSongData> SongData() const = 0;
  virtual Ref<QMRhythmGameSettings> RhythmGameSettings() const = 0;
  virtual std::string SongSubtitleId() const { return songSubtitleId; }
  /// Builds the pools, the audio and the chapters; then the game is `Initialized`.
  virtual void Initialize(Ref<QMRhythmGameManager> manager);
  /// Starts the song 2 s from now on the audio clock. Refused before initialisation and after the
  /// end; a second start while playing restarts the clock.
  void StartGame();
  void MakeNotes() { StartGame(); }
  void CalculateOverallScore() const;
  void TeardownGameplayElements() {}

  /// Seconds of song; -1 unless playing.
  double TimeSinceSongStartSeconds() const;
  /// These two are read from the clock once a frame; -1 unless playing.
  float CurrentChapterBeatTime();
  float NextChapterBeatTime();
  float CurrentOverallBeatTime();
  double TimeSinceChapterStart() const;
  int CurrentChapterIndex() const;
  ChapterObject* CurrentChapterObject();
  ChapterObject* PreviousChapterObject();
  ChapterObject* NextChapterObject();
  float CurrentChapterTempo() const;
  /// The tempo of the chapter whose root this is; the current tempo for any other transform.
  float GetChapterTempo(const Transform& chapterRoot) const;
  /// Metres a second.
  float CurrentScrollSpeed() const;
  /// Not a number unless playing.
  float CurrentChapterScoreRatio();
  float OverallScoreTotal() const;
  /// Not a number until a note has passed with an object.
  float OverallScoreRatio() const;

  Ref<Transform> GameplayParentTransform() const { return _gameplayParentTransform; }
  Ref<QMNotePoolManager> NotePoolManager() const { return poolManager; }
  Ref<QMRhythmGameManager> GetManager() const { return manager; }
  PlayStatus CurrentPlayStatus() const { return currentPlayStatus; }
  bool NotesInitialized() const { return notesInitialized; }
  double DspTimeSongStarted = 0.0;

 protected:
  virtual void SetupAudio();
  virtual void PlayAudio();
  /// Scrolls, advances the current and the next chapter, and ends the song once the clip is over.
  virtual void UpdateRhythmGame();
  virtual void UpdateScoreForNote(ChapterObject& chapterObject, size_t note);

  void SetPlayStatus(PlayStatus status) { currentPlayStatus = status; }
  /// For a song whose start has moved: the beat times read earlier in the frame no longer hold.
  void ForgetTheFramesBeatTimes() {
    _currentChapterBeatTimeAlreadyCachedThisFrame = false;
    _nextChapterBeatTimeAlreadyCachedThisFrame = false;
  }

  QMNoteFactoryHelper noteFactoryHelper;
  Ref<QMNotePoolManager> poolManager;
  Ref<QMRhythmGameManager> manager;
  std::string songSubtitleId;
  Ref<Transform> _gameplayParentTransform;
  double _startSeekTime = 2.0;
  std::map<int, ChapterObject> _chapterObjects;
  Ref<AudioSource> _audioSource;

 private:
  VP_DESCRIBED(QMRhythmGameController);

  void EveryFrame() final;
  void AfterFrame() final;

  void BuildCalculationCache();
  /// Returns what has passed, scores what is in play, and lends objects to what is coming. The
  /// chapter before the current one is walked too, at its own beat, so that notes which end within
  /// a beat of its end are still graded and give their objects back.
  void AdvanceChapter(ChapterObject& chapter, float beat, bool isCurrent);
  void AdvanceNextChapter(ChapterObject& chapter, float beat);
  void LendObject(ChapterObject& chapter, size_t note);
  void CheckSongProgress();
  ChapterObject* ChapterObjectAt(int index);

  SongDataCalculationsCache _songDataCalculationsCache;
  float _cachedCurrentChapterBeatTime = -1.0f;
  bool _currentChapterBeatTimeAlreadyCachedThisFrame = false;
  float _cachedNextChapterBeatTime = -1.0f;
  bool _nextChapterBeatTimeAlreadyCachedThisFrame = false;
  PlayStatus currentPlayStatus = PlayStatus::Uninitialized;
  bool notesInitialized = false;
};
VP_ENUM(QMRhythmGameController::PlayStatus, Uninitialized, Initialized, Playing, Finished);

}  // namespace vp
