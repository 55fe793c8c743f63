#pragma once

#include <memory>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/asset.h"

namespace vp {

class AudioClip;

/// A note placed by beat in its chapter. Beats count from the chapter's start.
class QMNoteData {
 public:
  enum class BeatStatus { Upcoming = 0, InPlay = 1, Passed = 2 };

  /// In beats: a note comes into play this long before its start, and stays in play this long
  /// after its end.
  static constexpr float TimingWindowStartBeatFraction = 2.5f;
  static constexpr float TimingWindowEndBeatFraction = 1.0f;

  virtual ~QMNoteData() = default;

  /// The most that this note can add to the score.
  virtual float MaximumPossibleScore() const = 0;
  /// The chapter beat at which the note ends.
  virtual float EndBeatTime() const = 0;

  /// In play from 2.5 beats before its start up to and including 1 beat after its end.
  BeatStatus GetBeatStatus(float beatTimeSinceChapterStart) const;
  float BeatsSincePassing(float beat) const { return beat - EndBeatTime(); }
  float BeatsUntilStarting(float beat) const { return BeatTime - beat; }

  float BeatTime = 0.0f;

 private:
  VP_DESCRIBED(QMNoteData);
};
VP_ENUM(QMNoteData::BeatStatus, Upcoming, InPlay, Passed);

using QMNoteDataPtr = std::shared_ptr<QMNoteData>;

/// One stretch of a song at its own tempo.
class QMChapterData {
 public:
  virtual ~QMChapterData() = default;

  /// The notes sorted by beat; notes on one beat keep the order of `NotesInternal`.
  const std::vector<QMNoteDataPtr>& Notes() const;
  float GetCurrentBeatTime(double timeSinceSongStart) const;
  double GetTimeSinceChapterStart(double timeSinceSongStart) const {
    return timeSinceSongStart - StartTimeSeconds;
  }

  /// Beats per minute.
  float Tempo = 120.0f;
  /// The song time at which it begins.
  float StartTimeSeconds = 0.0f;

 protected:
  /// The notes in merged order, as a new list.
  virtual std::vector<QMNoteDataPtr> NotesInternal() const = 0;

 private:
  VP_DESCRIBED(QMChapterData);

  mutable std::vector<QMNoteDataPtr> _cachedSortedNotes;
};

using QMChapterDataPtr = std::shared_ptr<QMChapterData>;

/// The chapters of a song. The lookups by index and time read the sorted list, which
/// `SortedChapters` builds on its first read.
class QMMapData {
 public:
  virtual ~QMMapData() = default;

  const std::vector<QMChapterDataPtr>& SortedChapters() const;
  /// In the sorted list; -1 when absent.
  int GetChapterIndex(const QMChapterData& chapter) const;
  bool IsLastChapter(const QMChapterData& chapter) const;
  /// Null for the last chapter.
  QMChapterDataPtr GetNextChapter(const QMChapterData& chapter) const;
  /// The last chapter whose start lies strictly between 0 and the time, or else chapter 0.
  int GetChapterIndexByTimestamp(double timeSinceSongStart) const;
  QMChapterDataPtr GetChapterByTimestamp(double timeSinceSongStart) const;
  /// These answer -1 when there is no such chapter.
  float GetCurrentChapterBeatTime(double timeSinceSongStart) const;
  float GetCurrentChapterTempo(double timeSinceSongStart) const;
  /// Negative until the next chapter begins.
  float GetNextChapterBeatTime(double timeSinceSongStart) const;
  double GetTimeSinceChapterStart(double timeSinceSongStart) const;

 protected:
  /// The chapters in authored order, as a new list.
  virtual std::vector<QMChapterDataPtr> ChaptersInternal() const = 0;

 private:
  VP_DESCRIBED(QMMapData);

  mutable std::vector<QMChapterDataPtr> _cachedSortedChapters;
};

/// A song: its clip and its map of chapters.
class QMSongData : public Asset {
 public:
  Ref<AudioClip> SongAudio() const { return _songAudio; }
  virtual std::shared_ptr<QMMapData> GetMap() const = 0;
  virtual void SetMap(std::shared_ptr<QMMapData> map) = 0;

  /// At the chapter's own tempo, up to the next chapter's start or the clip's end.
  float GetChapterBeatLength(const QMChapterData& chapter) const;

 protected:
  Ref<AudioClip> _songAudio;

 private:
  VP_DESCRIBED(QMSongData);
};

}  // namespace vp
