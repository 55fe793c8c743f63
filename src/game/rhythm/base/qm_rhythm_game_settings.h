#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "game/rhythm/base/qm_note_object.h"

namespace vp {

/// The note prototypes and the lane's scale of a rhythm game.
class QMRhythmGameSettings : public Asset {
 public:
  /// Fills the prototype dictionary anew. False at the first prototype that is missing, has no note
  /// type or repeats one; the entries before it stay.
  bool ValidateAndBuildCache();
  /// The prototype for that note type; null, with an error, before the dictionary is built.
  Ref<QMNoteObject> GetNoteObjectFromData(NoteDataType noteDataType) const;

  /// Of the lane, in metres a beat.
  float DistanceBetweenBeatsMeters() const { return _distanceBetweenBeatsMeters; }
  /// In the order in which they were validated.
  const std::vector<std::pair<NoteDataType, Ref<QMNoteObject>>>& NotePrototypeDictionary() const {
    return notePrototypeDictionary;
  }

 protected:
  std::vector<Ref<QMNoteObject>> _noteObjectPrototypes;
  float _distanceBetweenBeatsMeters = 8.0f;
  bool _isDictionaryInitialized = false;

 private:
  VP_DESCRIBED(QMRhythmGameSettings);

  std::vector<std::pair<NoteDataType, Ref<QMNoteObject>>> notePrototypeDictionary;
};

}  // namespace vp
