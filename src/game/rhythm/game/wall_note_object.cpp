/*
 * Sets up one wall of the lane from its note and reacts when the mech touches it. Initialize
 * places the object by its beat, stretches it by its length, shows one of three pieces and
 * subscribes to the triggers of that piece. From then on the trigger events drive it: entering
 * deals the hit and raises _playerIsInsideWall, while leaving only lowers the flag.
 */
#include "game/rhythm/game/wall_note_object.h"

#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rhythm/base/qm_rhythm_game_settings.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(WallNoteObject, VPNoteObject) {
  VP_FIELDS(_explosion, _collider, _leftWall, _rightWall, _topWall, _stretchParent,
            _mechCollisionTrigger);
  VP_OPERATIONS(OnMechTriggerCollided, OnMechTriggerCollidedExit);
  VP_READOUT("playerIsInside", self._playerIsInsideWall);
}

namespace {

// The knock of a wall: as if a body of this mass ran into the mech at this velocity.
constexpr Vec3 kKnockVelocity{0.0f, 0.0f, 2.0f};
constexpr float kKnockMass = 75.0f;

}  // namespace

NoteDataType WallNoteObject::GetNoteDataType() const { return &ClassOf<WallNoteData>(); }

void WallNoteObject::Initialize(QMNoteDataPtr note, Ref<QMRhythmGameSettings> settings,
                                Ref<Transform> parent, Ref<QMRhythmGameManager> newManager) {
  VPNoteObject::Initialize(note, settings, parent, newManager);
  if (NoteDataTypeOf(*note) != &ClassOf<WallNoteData>()) {
    Log::Error("Wrong initialization data ({0}) for {1}", NoteDataTypeOf(*note)->GetName(),
               GetClassName());
  }
  _wallNotedata = std::dynamic_pointer_cast<WallNoteData>(note);
  const float beatLength = settings->DistanceBetweenBeatsMeters();
  // Beats become metres along local z: with 2 m between beats, a note on beat 16 sits at z = 32.
  GetTransform()->SetLocalPosition({0.0f, SpawnHeightOffset, note->BeatTime * beatLength});
  if (_explosion) _explosion->GetSceneObject()->SetActive(false);
  if (!_collider) _collider = GetSceneObject()->FindComponent<Collider>();
  if (!_collider) Log::Error("No collider assigned or found");
  _playerIsInsideWall = false;
  // Stretched in z alone, with the same metres per beat: 4 beats at 2 m give a scale of 8.
  _stretchParent->SetLocalScale({1.0f, 1.0f, _wallNotedata->DurationBeats * beatLength});
  const WallNoteData::Position side = _wallNotedata->PositionToPlayer;
  _topWall->SetActive(side == WallNoteData::Position::Top);
  _leftWall->SetActive(side == WallNoteData::Position::Left);
  _rightWall->SetActive(side == WallNoteData::Position::Right);
  // Has to follow the three SetActive calls, because it picks the triggers by whether they are
  // active at this moment.
  ListenToShownPiece();
}

void WallNoteObject::ListenToShownPiece() {
  for (const Ref<MechCollisionTrigger> trigger : _mechCollisionTrigger) {
    // Both handlers are removed before the active check, so a repeated Initialize neither
    // subscribes a trigger twice nor leaves a hidden piece listening.
    trigger->OnPlayerEnter.Remove(*this, &WallNoteObject::OnMechTriggerCollided);
    trigger->OnPlayerExit.Remove(*this, &WallNoteObject::OnMechTriggerCollidedExit);
    if (!trigger->GetSceneObject()->IsActiveInHierarchy()) continue;
    trigger->OnPlayerEnter.Add(*this, &WallNoteObject::OnMechTriggerCollided);
    trigger->OnPlayerExit.Add(*this, &WallNoteObject::OnMechTriggerCollidedExit);
  }
}

// Each enter event is a hit of its own: leaving the wall and running in again brings another knock
// and another F. The mech and the controller are checked separately, so the lack of one does not
// suppress the other's part.
void WallNoteObject::OnMechTriggerCollided() {
  _playerIsInsideWall = true;
  if (Duzu9000::i) Duzu9000::i->DamageMech(0, true);
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    mech->locomotion->ApplyHit(GetSceneObject(), kKnockVelocity, kKnockMass, false);
  }
  if (const Ref<VPRhythmGameController> controller = GetController()) {
    controller->PlayWallNoteHitSound();
    controller->ReceiveScoreGrade(VPRhythmGameController::ScoreGrade::F);
  }
}

void WallNoteObject::OnMechTriggerCollidedExit() { _playerIsInsideWall = false; }

}  // namespace vp
