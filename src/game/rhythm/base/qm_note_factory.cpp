/*
 * Builds note objects from prototypes chosen by the class of the note record, and sets up one root
 * per chapter along the lane. The helper finds the class and hands the copying to a factory made
 * for that one call.
 */
#include "game/rhythm/base/qm_note_factory.h"

#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_rhythm_game_manager.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"

namespace vp {

Ref<QMNoteObject> QMNoteFactory::MakeNote(Ref<QMRhythmGameSettings> settings,
                                          QMNoteDataPtr noteData, Ref<Transform> parentTransform,
                                          Ref<QMRhythmGameManager> manager) const {
  const Ref<QMNoteObject> prototype = settings->GetNoteObjectFromData(_typeThisFactoryMakes);
  const Ref<QMNoteObject> note = Instantiate(prototype, parentTransform);
  note->Initialize(std::move(noteData), settings, parentTransform, manager);
  return note;
}

Ref<QMNoteObject> QMNoteFactoryHelper::MakeNoteFromNoteData(
    QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> settings, Ref<Transform> chapterTransform,
    Ref<QMRhythmGameManager> manager) const {
  // The class is read before the next line moves the record away.
  const QMNoteFactory factory(NoteDataTypeOf(*noteData));
  return factory.MakeNote(settings, std::move(noteData), chapterTransform, manager);
}

void QMNoteFactoryHelper::MakeChapters(const QMSongData& songData,
                                       const QMRhythmGameSettings& settings,
                                       Ref<Transform> laneRoot,
                                       std::map<int, ChapterObject>& chapterObjects) const {
  // Drops the old entries only; their root objects in the scene are not destroyed here.
  chapterObjects.clear();
  float runningDistance = 0.0f;
  const std::vector<QMChapterDataPtr>& chapters = songData.GetMap()->SortedChapters();
  for (size_t k = 0; k < chapters.size(); ++k) {
    const Ref<Transform> root =
        SceneObject::Create(fmt::format("Chapter {0}", k), laneRoot)->GetTransform();
    // Each root sits where the chapters before it end. At 2 metres a beat, chapters of 8, 16 and 4
    // beats start at 0, 16 and 48.
    root->SetLocalPosition({0.0f, 0.0f, runningDistance});
    chapterObjects.emplace(static_cast<int>(k), ChapterObject(root, chapters[k]->Notes()));
    runningDistance +=
        songData.GetChapterBeatLength(*chapters[k]) * settings.DistanceBetweenBeatsMeters();
  }
}

}  // namespace vp
