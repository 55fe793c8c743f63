/*
 * Readies a bead for another use: it keeps the record and the manager, wipes the last hit and
 * lowers the speed needed to break it. The settings and the parent go unused.
 */
#include "game/rhythm/game/spline_note_point_object.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SplineNotePointObject, TouchNoteBaseObject) { VP_FIELDS(mesh); }

namespace {

// Breaks at the touch of any moving hand.
constexpr float kAnyMovement = 0.01f;

}  // namespace

NoteDataType SplineNotePointObject::GetNoteDataType() const {
  return &ClassOf<SplineNotePointObject>();
}

void SplineNotePointObject::Initialize(QMNoteDataPtr note, Ref<QMRhythmGameSettings>,
                                       Ref<Transform>, Ref<QMRhythmGameManager> newManager) {
  noteData = note;
  manager = newManager;
  // Without this, a bead broken in an earlier use would still count as hit.
  ResetHitState();
  CurrentSubscore = 0.0f;
  IsUntimed = true;
  VelocityToBreakNoteThreshold = kAnyMovement;
  FindCollider();
  if (mesh) mesh->SetLocalRotation(Random::Rotation());
  SelectRandomMesh(*note);
}

}  // namespace vp
