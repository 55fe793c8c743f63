#pragma once

#include "game/rhythm/game/touch_note_base_object.h"

namespace vp {

class TouchNoteData;

/// The main note: a shell with an arrow that shows the cut direction, or an illustration on the
/// credits stage.
class TouchNoteObject final : public TouchNoteBaseObject {
 public:
  /// Also places the note across the lane at its beat.
  void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                  Ref<Transform> parent, Ref<QMRhythmGameManager> manager) override;
  NoteDataType GetNoteDataType() const override;

 private:
  VP_DESCRIBED(TouchNoteObject);

  void CopyCredits(const TouchNoteData& note);
  void WearIllustration();
  void ShowCutDirection();

  Ref<Transform> _cutDirectionIndicator;
  std::shared_ptr<TouchNoteData> _touchNoteData;
  /// Metres a second, for a note with a direction.
  float directionalBreakVelocityThreshold = 2.5f;
  Ref<SceneObject> _customMesh;
  Ref<Transform> _customMeshParent;
};

}  // namespace vp
