#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "game/rhythm/base/qm_song_data.h"

namespace vp {

class QMNoteObject;
class Transform;

/// A chapter on the lane while a song plays: its root and the note objects lent to its notes.
/// The lent objects and the scores are kept beside the notes, one entry for each.
class ChapterObject {
 public:
  ChapterObject(Ref<Transform> transform, std::vector<QMNoteDataPtr> noteData);

  /// The chapter's root, "Chapter {index}" under the lane root.
  Ref<Transform> GetTransform() const { return transform; }
  /// In beat order.
  const std::vector<QMNoteDataPtr>& GetNoteData() const { return noteData; }

  /// Empty for a note that has no object at present.
  Ref<QMNoteObject>& NoteObject(size_t note) { return noteObjects[note]; }
  /// Unset for a note that has never been scored with an object.
  std::optional<float>& NoteScore(size_t note) { return noteScores[note]; }

  /// The sum of every note's score.
  float CurrentChapterScore() const;
  /// Not a number before any note has passed with an object; may exceed 1 meanwhile.
  float CurrentChapterScoreRatio() const { return CurrentChapterScore() / MaximumPossibleScore; }
  std::string CurrentChapterScoreText() const;

  /// The sum of the maximum scores of the notes that have passed with an object.
  float MaximumPossibleScore = 0.0f;

 private:
  Ref<Transform> transform;
  std::vector<QMNoteDataPtr> noteData;
  std::vector<Ref<QMNoteObject>> noteObjects;
  std::vector<std::optional<float>> noteScores;
};

}  // namespace vp
