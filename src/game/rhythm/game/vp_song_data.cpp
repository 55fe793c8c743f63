#include "game/rhythm/game/vp_song_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/content/describe.h"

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
    std::ranges::stable_sort(_sortedNotePositionData, {}, &SplineNotePoint::RelativeBeatTime);
  }
  return _sortedNotePositionData;
}

std::vector<QMNoteDataPtr> VPChapterData::NotesInternal() const {
  std::vector<QMNoteDataPtr> notes;
  notes.reserve(wallNoteData.size() + splineNoteData.size() + touchNoteData.size() +
                tunnelNoteData.size());
  notes.insert(notes.end(), wallNoteData.begin(), wallNoteData.end());
  notes.insert(notes.end(), splineNoteData.begin(), splineNoteData.end());
  notes.insert(notes.end(), touchNoteData.begin(), touchNoteData.end());
  notes.insert(notes.end(), tunnelNoteData.begin(), tunnelNoteData.end());
  return notes;
}

std::vector<QMChapterDataPtr> VPMapData::ChaptersInternal() const {
  return {Chapters.begin(), Chapters.end()};
}

void VPSongData::SetMap(std::shared_ptr<QMMapData> map) {
  const QMMapData* given = map.get();
  if (!given || typeid(*given) != typeid(VPMapData)) {
    Log::Error("Map not set to proper type of Map");
  }
  MapData = std::dynamic_pointer_cast<VPMapData>(map);
}

}  // namespace vp
