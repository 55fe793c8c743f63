#pragma once

#include <map>

#include "game/rhythm/base/chapter_object.h"
#include "game/rhythm/base/qm_note_object.h"

namespace vp {

class QMSongData;

/// Makes single note objects of one type from the settings' prototype. The game shows its notes
/// through the pools; this serves tools and tests.
class QMNoteFactory {
 public:
  explicit QMNoteFactory(NoteDataType noteDataType) : _typeThisFactoryMakes(noteDataType) {}

  /// A new copy of the prototype under the parent, initialised for the note.
  Ref<QMNoteObject> MakeNote(Ref<QMRhythmGameSettings> settings, QMNoteDataPtr noteData,
                             Ref<Transform> parentTransform,
                             Ref<QMRhythmGameManager> manager) const;

 private:
  NoteDataType _typeThisFactoryMakes;
};

/// Lays the chapters out along the lane, and makes notes by their record's type.
class QMNoteFactoryHelper {
 public:
  Ref<QMNoteObject> MakeNoteFromNoteData(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> settings,
                                         Ref<Transform> chapterTransform,
                                         Ref<QMRhythmGameManager> manager) const;
  /// A root "Chapter {k}" under the lane root for each chapter k in start order, end to end along
  /// the lane's local +z, each beat `DistanceBetweenBeatsMeters` long at its own tempo.
  void MakeChapters(const QMSongData& songData, const QMRhythmGameSettings& settings,
                    Ref<Transform> laneRoot, std::map<int, ChapterObject>& chapterObjects) const;
};

}  // namespace vp
