/*
 * Describes the song's notes, chapters and map to the content system and checks them on load.
 * Spline notes work out their length, end and sorted points on first use and keep them, so later
 * edits to the points or the start beat do not show in values already read. Chapters and maps hand
 * their typed lists to the base classes as base pointers. WhenLoaded gathers every problem it
 * finds and throws them together.
 */
#include "game/rhythm/game/vp_song_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/describe.h"
#include "engine/math/scalar.h"

namespace vp {

VP_DESCRIBE(TouchNoteData, QMNoteData) {
  VP_FIELDS(Position, CutAngle, CreditHeader, m_creditLine1, m_creditLine2, m_creditLine3,
            CreditIllustration, CreditPlacement, ShouldShowCreditIllustrationWithText);
}
VP_DESCRIBE(SplineNoteData::SplineNotePoint) { VP_FIELDS(RelativeBeatTime, Position); }
VP_DESCRIBE(SplineNoteData, QMNoteData) { VP_FIELDS(PositionData, Density); }
VP_DESCRIBE(WallNoteData, QMNoteData) { VP_FIELDS(PositionToPlayer, DurationBeats); }
VP_DESCRIBE(TunnelNoteData, QMNoteData) {}
VP_DESCRIBE(VPChapterData, QMChapterData) {
  // The problem messages in WhenLoaded spell out these content names, so a rename has to be made
  // in both places.
  VP_FIELD_AS("WallNoteData", wallNoteData);
  VP_FIELD_AS("SplineNoteData", splineNoteData);
  VP_FIELD_AS("TouchNoteData", touchNoteData);
  VP_FIELD_AS("TunnelNoteData", tunnelNoteData);
}
VP_DESCRIBE(VPMapData, QMMapData) { VP_FIELDS(Chapters); }
VP_DESCRIBE(VPSongData, QMSongData) { VP_FIELDS(MapData); }

float SplineNoteData::NoteLength() const {
  if (!_cachedNoteLengthBeats) {
    _cachedNoteLengthBeats =
        std::ranges::max(PositionData, {}, &SplineNotePoint::RelativeBeatTime).RelativeBeatTime;
  }
  return *_cachedNoteLengthBeats;
}

float SplineNoteData::EndBeatTime() const {
  if (!_cachedEndBeatTime) _cachedEndBeatTime = BeatTime + NoteLength();
  return *_cachedEndBeatTime;
}

const std::vector<SplineNoteData::SplineNotePoint>& SplineNoteData::NotePositionData() const {
  if (_sortedNotePositionData.empty()) {
    _sortedNotePositionData = PositionData;
    // The sort works on a copy and leaves PositionData in its authored order; points with equal
    // times keep their relative order.
    std::ranges::stable_sort(_sortedNotePositionData, {}, &SplineNotePoint::RelativeBeatTime);
  }
  return _sortedNotePositionData;
}

std::vector<QMNoteDataPtr> VPChapterData::NotesInternal() const {
  std::vector<QMNoteDataPtr> notes;
  notes.reserve(wallNoteData.size() + splineNoteData.size() + touchNoteData.size() +
                tunnelNoteData.size());
  // The result is grouped by kind, not sorted by beat.
  notes.insert(notes.end(), wallNoteData.begin(), wallNoteData.end());
  notes.insert(notes.end(), splineNoteData.begin(), splineNoteData.end());
  notes.insert(notes.end(), touchNoteData.begin(), touchNoteData.end());
  notes.insert(notes.end(), tunnelNoteData.begin(), tunnelNoteData.end());
  return notes;
}

std::vector<QMChapterDataPtr> VPMapData::ChaptersInternal() const {
  return {Chapters.begin(), Chapters.end()};
}

namespace {

/// Each note whose start lies outside the chapter's beats.
template <class Note>
void CheckStarts(const std::vector<std::shared_ptr<Note>>& notes, std::string_view place,
                 float chapterBeats, std::vector<std::string>& problems) {
  for (size_t i = 0; i < notes.size(); ++i) {
    // Empty entries are skipped but still counted, so the reported index matches the place in the
    // list.
    if (!notes[i]) continue;
    const float beat = notes[i]->BeatTime;
    // Both ends are allowed: in a chapter of 64 beats, 64 passes and 64.5 is reported. A NaN fails
    // both comparisons and is reported too.
    if (beat >= 0.0f && beat <= chapterBeats) continue;
    problems.push_back(
        fmt::format("{}.{}.BeatTime: expected a beat from 0 to the chapter's {}, found {}", place,
                    i, chapterBeats, beat));
  }
}

}  // namespace

void VPSongData::WhenLoaded() {
  if (!MapData) return;
  std::vector<std::string> problems;
  for (size_t c = 0; c < MapData->Chapters.size(); ++c) {
    const std::shared_ptr<VPChapterData>& chapter = MapData->Chapters[c];
    if (!chapter) continue;
    const std::string place = fmt::format("MapData.Chapters.{}", c);
    // Written as a negation so that NaN is caught along with zero and negative tempos. The notes
    // of such a chapter are not checked.
    if (!(chapter->Tempo > 0.0f)) {
      problems.push_back(fmt::format("{}.Tempo: expected beats a minute above 0, found {}", place,
                                     chapter->Tempo));
      continue;
    }
    // Without audio there is no upper limit, so a start beat is mainly held to being no less than
    // 0.
    const float beats = _songAudio ? GetChapterBeatLength(*chapter) : Math::kInfinity;
    // A problem's place reads like MapData.Chapters.0.WallNoteData.3.BeatTime.
    CheckStarts(chapter->wallNoteData, place + ".WallNoteData", beats, problems);
    CheckStarts(chapter->splineNoteData, place + ".SplineNoteData", beats, problems);
    CheckStarts(chapter->touchNoteData, place + ".TouchNoteData", beats, problems);
    CheckStarts(chapter->tunnelNoteData, place + ".TunnelNoteData", beats, problems);
  }
  if (!problems.empty()) throw Content::Problems(std::move(problems));
}

void VPSongData::SetMap(std::shared_ptr<QMMapData> map) {
  const QMMapData* given = map.get();
  // Null is tested first, because typeid on a dereferenced null pointer throws.
  if (!given || typeid(*given) != typeid(VPMapData)) {
    Log::Error("Map not set to proper type of Map");
  }
  // A null or unrelated map leaves MapData null, replacing any earlier map. The checks in
  // WhenLoaded are not run here.
  MapData = std::dynamic_pointer_cast<VPMapData>(map);
}

}  // namespace vp
