/*
 * Adds up a chapter's note scores and formats the total against the maximum reached so far.
 */
#include "game/rhythm/base/chapter_object.h"

#include <fmt/format.h>

#include "game/core/text/text_helpers.h"
#include "game/rhythm/base/qm_note_object.h"

namespace vp {

// `this->noteData` is the member, filled by then, while the parameter has been moved from. The
// member must stay declared before the two vectors sized by it.
ChapterObject::ChapterObject(Ref<Transform> transform, std::vector<QMNoteDataPtr> noteData)
    : transform(transform),
      noteData(std::move(noteData)),
      noteObjects(this->noteData.size()),
      noteScores(this->noteData.size()) {}

float ChapterObject::CurrentChapterScore() const {
  float sum = 0.0f;
  // An unscored note counts as 0.
  for (const std::optional<float>& score : noteScores) sum += score.value_or(0.0f);
  return sum;
}

std::string ChapterObject::CurrentChapterScoreText() const {
  return fmt::format("Chapter Score: {0}/{1} ({2})", CurrentChapterScore(), MaximumPossibleScore,
                     FormatPercent(CurrentChapterScoreRatio()));
}

}  // namespace vp
