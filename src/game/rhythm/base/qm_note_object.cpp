/*
 * Finds the class that a note's pool is keyed by, and ties a lent object to its note.
 */
#include "game/rhythm/base/qm_note_object.h"

#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_rhythm_game_manager.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"

namespace vp {

VP_DESCRIBE(QMNoteObject, Component) {}

NoteDataType NoteDataTypeOf(const QMNoteData& noteData) {
  return ClassInfo::Find(typeid(noteData));
}

void QMNoteObject::Initialize(QMNoteDataPtr newNoteData, Ref<QMRhythmGameSettings>,
                              Ref<Transform> parent, Ref<QMRhythmGameManager> newManager) {
  noteData = std::move(newNoteData);
  GetTransform()->SetParent(parent);
  manager = newManager;
  // Comes last, so that whatever runs on activation finds the note, parent and manager in place.
  GetSceneObject()->SetActive(true);
}

}  // namespace vp
