#pragma once

#include "engine/scene/component.h"
#include "game/rhythm/base/qm_song_data.h"

namespace vp {

class ClassInfo;
class QMRhythmGameManager;
class QMRhythmGameSettings;

/// What keys a pool of note objects: the class of the note record that they show.
using NoteDataType = const ClassInfo*;

/// The class of a note record as it is, not as it is held.
NoteDataType NoteDataTypeOf(const QMNoteData& noteData);

/// Shows one note on the lane. Objects are lent out of pools to the notes that come near, and taken
/// back when the notes have passed.
class QMNoteObject : public Component {
 public:
  /// Keeps the note, moves under `parent` keeping its world pose, and becomes active. Derived
  /// objects go on to place themselves.
  virtual void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                          Ref<Transform> parent, Ref<QMRhythmGameManager> manager);
  /// When a hiding pool takes it back.
  virtual void OnReturn() {}
  /// Every frame while the note is in play; answers the note's new score.
  virtual float UpdateScore(float beatTimeSinceChapterStart, float currentNoteScore) = 0;
  /// What keys this object's pool.
  virtual NoteDataType GetNoteDataType() const = 0;

  const QMNoteDataPtr& GetNoteData() const { return noteData; }
  Ref<QMRhythmGameManager> GetManager() const { return manager; }

 protected:
  QMNoteDataPtr noteData;
  Ref<QMRhythmGameManager> manager;

 private:
  VP_DESCRIBED(QMNoteObject);
};

}  // namespace vp
