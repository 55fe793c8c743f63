#pragma once

#include <vector>

#include "game/rhythm/game/vp_note_object.h"

namespace vp {

class Collider;
class MechCollisionTrigger;
class ParticleSystem;
class WallNoteData;

/// An obstacle on the left, the right or overhead. Running the mech into it costs an F and knocks
/// the mech back; it adds nothing to the score.
class WallNoteObject final : public VPNoteObject {
 public:
  void Initialize(QMNoteDataPtr noteData, Ref<QMRhythmGameSettings> rhythmGameSettings,
                  Ref<Transform> parent, Ref<QMRhythmGameManager> manager) override;
  NoteDataType GetNoteDataType() const override;

  void OnMechTriggerCollided();
  void OnMechTriggerCollidedExit();

 private:
  VP_DESCRIBED(WallNoteObject);

  void ListenToShownPiece();

  Ref<ParticleSystem> _explosion;
  Ref<Collider> _collider;
  Ref<SceneObject> _leftWall;
  Ref<SceneObject> _rightWall;
  Ref<SceneObject> _topWall;
  Ref<Transform> _stretchParent;
  std::vector<Ref<MechCollisionTrigger>> _mechCollisionTrigger;
  std::shared_ptr<WallNoteData> _wallNotedata;
  bool _playerIsInsideWall = false;
};

}  // namespace vp
