/*
 * Sets a main note up from its record: look, place on the lane, credits and the speed that breaks
 * it. The order in Initialize matters, because an illustration hides the shells chosen earlier and
 * takes away the cut direction, which ShowCutDirection reads last. Hitting and grading are left to
 * the base class, which works from the fields filled in here.
 */
#include "game/rhythm/game/touch_note_object.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/rhythm/stages/zozivo_rhythm_game_credits_controller.h"
#include "game/rhythm/stages/zozivo_rhythm_game_effects_controller.h"
#include "game/rhythm/stages/zozivo_rhythm_game_mesh_mapper.h"

namespace vp {

VP_DESCRIBE(TouchNoteObject, TouchNoteBaseObject) {
  VP_FIELDS(_cutDirectionIndicator, directionalBreakVelocityThreshold, _customMeshParent);
}

namespace {

// Breaks at the touch of any moving hand.
constexpr float kAnyMovement = 0.01f;

}  // namespace

NoteDataType TouchNoteObject::GetNoteDataType() const { return &ClassOf<TouchNoteData>(); }

void TouchNoteObject::Initialize(QMNoteDataPtr note, Ref<QMRhythmGameSettings> settings,
                                 Ref<Transform> parent, Ref<QMRhythmGameManager> newManager) {
  // An illustration worn in an earlier use may still hang here, so everything below is hidden
  // first.
  if (_customMeshParent) {
    for (const Ref<Transform> below : _customMeshParent->GetChildren()) {
      below->GetSceneObject()->SetActive(false);
    }
  }
  // Has to come before CopyCredits: run later, it would switch the shells back on over an
  // illustration.
  SelectRandomMesh(*note);
  TouchNoteBaseObject::Initialize(note, settings, parent, newManager);
  _touchNoteData = std::dynamic_pointer_cast<TouchNoteData>(note);
  if (NoteDataTypeOf(*note) != &ClassOf<TouchNoteData>()) {
    Log::Error("Wrong initialization data ({0}) for {1}", NoteDataTypeOf(*note)->GetName(),
               GetClassName());
  }
  const TouchNoteData& touch = *_touchNoteData;
  const float beatLength = settings->DistanceBetweenBeatsMeters();
  // The beat sets the distance along the lane: beat 8 with 2.5 m between beats lies at z = 20.
  GetTransform()->SetLocalPosition({SpawnScaleOffset * touch.Position.x,
                                    SpawnHeightOffset + SpawnScaleOffset * touch.Position.y,
                                    touch.BeatTime * beatLength});
  _wasHit = false;
  _scoreSent = false;
  // Set before CopyCredits, which may put it back to None for an illustration.
  CutAngle = touch.CutAngle;
  BeatTime = touch.BeatTime;
  PositionX = touch.Position.x;
  PositionY = touch.Position.y;
  CopyCredits(touch);
  FindCollider();
  ShowCutDirection();
}

void TouchNoteObject::CopyCredits(const TouchNoteData& note) {
  // A header, a first or second line, or a placement other than Auto makes this a credits note.
  // Otherwise the fields are cleared, so that a reused note does not show its previous credits.
  if (note.m_creditLine1.empty() && note.CreditHeader.empty() && note.m_creditLine2.empty() &&
      note.CreditPlacement == CreditsPlacement::Auto) {
    ClearCredits();
    return;
  }
  CreditHeader = note.CreditHeader;
  CreditLine1 = note.m_creditLine1;
  CreditLine2 = note.m_creditLine2;
  CreditLine3 = note.m_creditLine3;
  CreditIllustration = note.CreditIllustration;
  CreditPlacement = note.CreditPlacement;
  ShouldShowCreditIllustrationWithText = note.ShouldShowCreditIllustrationWithText;
  HasCredits = true;
  if (CreditIllustration != CreditsIllustration::None) WearIllustration();
}

void TouchNoteObject::WearIllustration() {
  // Comes before the lookup, so the note can be cut from any side even when no illustration is
  // found.
  CutAngle = Angle::None;
  const Ref<ZozivoRhythmGameEffectsController> credits =
      GetEffectsController().As<ZozivoRhythmGameEffectsController>();
  const Ref<ZozivoRhythmGameCreditsController> display =
      credits ? credits->CreditsController() : nullptr;
  const Ref<Transform> illustration =
      display ? display->MeshMapper()->GetObjectForCredit(CreditIllustration) : nullptr;
  if (!illustration) {
    Log::Error("Couldn't find mesh or mesh was already used");
    return;
  }
  // Keeps the illustration's own local rotation and scale; only its position is then moved to the
  // parent's centre.
  illustration->SetParent(_customMeshParent, Keep::LocalPose);
  illustration->SetLocalPosition(Vec3::Zero());
  illustration->GetSceneObject()->SetActive(true);
  if (_directionalShell) _directionalShell->SetActive(false);
  if (_nonDirectionalShell) _nonDirectionalShell->SetActive(false);
  if (_randomVisualsForNonDirectionNotesParent) {
    _randomVisualsForNonDirectionNotesParent->GetSceneObject()->SetActive(false);
  }
  // The illustration is there to be seen; with its colliders off, they take no part in the note's
  // contacts.
  for (const Ref<Collider> collider :
       illustration->GetSceneObject()->FindAllInChildren<Collider>(Search::IncludeInactive)) {
    collider->SetEnabled(false);
  }
}

void TouchNoteObject::ShowCutDirection() {
  if (CutAngle == Angle::None) {
    _cutDirectionIndicator->GetSceneObject()->SetActive(false);
    // Both branches set the threshold, since a reused note still holds the one from its last use.
    VelocityToBreakNoteThreshold = kAnyMovement;
    return;
  }
  // Indexed by the value of Angle, so the order must follow that enum: Right is 2 and rolls the
  // arrow by 270 degrees. The first entry, for None, is not reached.
  constexpr float kRollOf[] = {0.0f, 0.0f, 270.0f, 180.0f, 90.0f};
  _cutDirectionIndicator->GetSceneObject()->SetActive(true);
  _cutDirectionIndicator->SetLocalEuler({0.0f, 0.0f, kRollOf[static_cast<int>(CutAngle)]});
  VelocityToBreakNoteThreshold = directionalBreakVelocityThreshold;
}

}  // namespace vp
