/*
 * Works out where a song is in chapters and beats, and whether a note is upcoming, in play or
 * passed. Lists from the derived classes are sorted when first read and then kept. The map's
 * lookups use its kept list directly and do not build it, so SortedChapters has to be called
 * first; from there a song time picks a chapter, and that chapter's start and tempo give the beat.
 */
#include "game/rhythm/base/qm_song_data.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/base/function_ref.h"
#include "engine/content/describe.h"
#include "game/rhythm/base/qm_tempo_helper.h"

namespace vp {

VP_DESCRIBE(QMNoteData) { VP_FIELDS(BeatTime); }
VP_DESCRIBE(QMChapterData) { VP_FIELDS(Tempo, StartTimeSeconds); }
VP_DESCRIBE(QMMapData) {}
VP_DESCRIBE(QMSongData, Asset) { VP_FIELDS(_songAudio); }

namespace {

/// Fills an empty cache from its source by a stable sort; an empty result is sorted again next
/// time.
template <class T, class Key>
const std::vector<T>& SortedCache(std::vector<T>& cache, FunctionRef<std::vector<T>()> source,
                                  Key key) {
  // A filled cache is returned as it stands, so a later change to the source list, or to a beat or
  // start time, does not reorder it.
  if (!cache.empty()) return cache;
  cache = source();
  std::ranges::stable_sort(cache, {}, key);
  return cache;
}

}  // namespace

QMNoteData::BeatStatus QMNoteData::GetBeatStatus(float beatTimeSinceChapterStart) const {
  // A note from beat 8 to 10 is upcoming below 5.5, in play from 5.5 to 11, and passed above 11.
  if (beatTimeSinceChapterStart < BeatTime - TimingWindowStartBeatFraction) {
    return BeatStatus::Upcoming;
  }
  if (EndBeatTime() + TimingWindowEndBeatFraction < beatTimeSinceChapterStart) {
    return BeatStatus::Passed;
  }
  return BeatStatus::InPlay;
}

const std::vector<QMNoteDataPtr>& QMChapterData::Notes() const {
  // The element type is spelled out because it cannot be deduced from a lambda passed as a
  // FunctionRef.
  return SortedCache<QMNoteDataPtr>(
      _cachedSortedNotes, [this] { return NotesInternal(); },
      [](const QMNoteDataPtr& note) { return note->BeatTime; });
}

float QMChapterData::GetCurrentBeatTime(double timeSinceSongStart) const {
  return QMTempoHelper::ElapsedBeats(static_cast<float>(timeSinceSongStart - StartTimeSeconds),
                                     Tempo);
}

const std::vector<QMChapterDataPtr>& QMMapData::SortedChapters() const {
  return SortedCache<QMChapterDataPtr>(
      _cachedSortedChapters, [this] { return ChaptersInternal(); },
      [](const QMChapterDataPtr& chapter) { return chapter->StartTimeSeconds; });
}

int QMMapData::GetChapterIndex(const QMChapterData& chapter) const {
  // Matches by address, so an equal copy of a chapter is not found. Before the list is built the
  // answer is -1.
  const auto found = std::ranges::find_if(
      _cachedSortedChapters, [&](const QMChapterDataPtr& c) { return c.get() == &chapter; });
  return found == _cachedSortedChapters.end()
             ? -1
             : static_cast<int>(found - _cachedSortedChapters.begin());
}

bool QMMapData::IsLastChapter(const QMChapterData& chapter) const {
  return !_cachedSortedChapters.empty() && _cachedSortedChapters.back().get() == &chapter;
}

QMChapterDataPtr QMMapData::GetNextChapter(const QMChapterData& chapter) const {
  const int index = GetChapterIndex(chapter);
  if (index < 0 || index + 1 >= static_cast<int>(_cachedSortedChapters.size())) return nullptr;
  return _cachedSortedChapters[index + 1];
}

int QMMapData::GetChapterIndexByTimestamp(double timeSinceSongStart) const {
  int index = 0;
  float runningStart = 0.0f;
  for (size_t i = 0; i < _cachedSortedChapters.size(); ++i) {
    const float start = _cachedSortedChapters[i]->StartTimeSeconds;
    // With starts of 0, 30 and 60, time 45 gives 1, but exactly 30 still gives 0 because the test
    // is strict. Of chapters sharing a start the first wins, as a later one is not above
    // runningStart.
    if (start > runningStart && start < timeSinceSongStart) {
      index = static_cast<int>(i);
      runningStart = start;
    }
  }
  return index;
}

QMChapterDataPtr QMMapData::GetChapterByTimestamp(double timeSinceSongStart) const {
  // The index falls back to 0 even with no chapters, so emptiness is checked before it is used.
  if (_cachedSortedChapters.empty()) return nullptr;
  return _cachedSortedChapters[GetChapterIndexByTimestamp(timeSinceSongStart)];
}

float QMMapData::GetCurrentChapterBeatTime(double timeSinceSongStart) const {
  const QMChapterDataPtr chapter = GetChapterByTimestamp(timeSinceSongStart);
  return chapter ? chapter->GetCurrentBeatTime(timeSinceSongStart) : -1.0f;
}

float QMMapData::GetCurrentChapterTempo(double timeSinceSongStart) const {
  const QMChapterDataPtr chapter = GetChapterByTimestamp(timeSinceSongStart);
  return chapter ? chapter->Tempo : -1.0f;
}

float QMMapData::GetNextChapterBeatTime(double timeSinceSongStart) const {
  const QMChapterDataPtr chapter = GetChapterByTimestamp(timeSinceSongStart);
  const QMChapterDataPtr next = chapter ? GetNextChapter(*chapter) : nullptr;
  return next ? next->GetCurrentBeatTime(timeSinceSongStart) : -1.0f;
}

double QMMapData::GetTimeSinceChapterStart(double timeSinceSongStart) const {
  const QMChapterDataPtr chapter = GetChapterByTimestamp(timeSinceSongStart);
  return chapter ? chapter->GetTimeSinceChapterStart(timeSinceSongStart) : -1.0;
}

float QMSongData::GetChapterBeatLength(const QMChapterData& chapter) const {
  const std::shared_ptr<QMMapData> map = GetMap();
  const QMChapterDataPtr next = map ? map->GetNextChapter(chapter) : nullptr;
  // A chapter at 30 followed by one at 60 spans 30 s; a last chapter at 60 in a clip of 180 s
  // spans 120 s. While the sorted list is not yet built, GetNextChapter finds nothing and the
  // clip's end is used.
  const float end = next ? next->StartTimeSeconds : _songAudio->GetLength();
  return QMTempoHelper::ElapsedBeats(end - chapter.StartTimeSeconds, chapter.Tempo);
}

}  // namespace vp
