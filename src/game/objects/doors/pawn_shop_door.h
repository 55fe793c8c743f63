#pragma once

#include "engine/scene/component.h"

namespace vp {

class OnTriggerEnterExitHelper;
class VPAudioEvent;

/// The pawn shop's doorway: a gate that grows across it in a second, and a force field that sends
/// the shop's goods back to their shelves, locked or not.
class PawnShopDoor final : public Component {
 public:
  /// Arms the force field.
  void Initialize();
  /// The blocker changes at once, and the gate follows.
  void SetDoorState(bool isLocked);

 private:
  VP_DESCRIBED(PawnShopDoor);

  void OnDoorwayEntered(Collider& other);
  Routine C_MoveGate();
  Routine C_FlashForceField();

  Ref<SceneObject> _pawnShopDoorCollider;
  Ref<Transform> _pawnShopGate;
  Ref<OnTriggerEnterExitHelper> _doorTrigger;
  Ref<SceneObject> _doorForceField;
  float _resetDuration = 1.0f;  // seconds in which goods fly home
  Ref<VPAudioEvent> _openSfx;
  Ref<VPAudioEvent> _closeSfx;

  RoutineHandle _forceFieldRoutine;
  RoutineHandle _doorLockRoutine;
  bool _isCurrentlyLocked = false;  // where the last movement ended
  bool _shouldBeLocked = false;
  float _gateLockAmount = 0.0f;
};

}  // namespace vp
