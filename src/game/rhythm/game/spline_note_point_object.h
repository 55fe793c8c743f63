#pragma once

#include "game/rhythm/game/touch_note_base_object.h"

namespace vp {

/// A bead of a spline note: a touch that any moving hand breaks, graded A whenever it is hit.
class SplineNotePointObject final : public TouchNoteBaseObject {
 public:
  /// Keeps the record and the manager and clears the hit; its spline note places and shows it.
  void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                  Ref<Transform> parent, Ref<QMRhythmGameManager> manager) override;
  /// Beads have a pool of their own.
  NoteDataType GetNoteDataType() const override;

  /// 0, or the value of its grade.
  float CurrentSubscore = 0.0f;
  /// Its place along the curve, 0 to 1.
  float TimeFraction = 0.0f;

 private:
  VP_DESCRIBED(SplineNotePointObject);

  Ref<Transform> mesh;
};

}  // namespace vp
