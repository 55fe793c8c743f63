#pragma once

#include "game/mech/spawn/vp_spawn_point.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

class AutoMechMovementController;
class MechTransformFollower;

/// Glides the mech to where the target is as the moment begins. It does not take the controls from
/// the player.
class LerpMechToTransformSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(LerpMechToTransformSequenceMoment);

  Routine C_RunMoment() override;

  Ref<Transform> _target;
  float _duration = 2.0f;
  bool _matchPosition = true;
  bool _matchRotation = true;
};

/// Takes the mech over, walks it to the start and jumps it to the target.
class MechJumpToPointSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(MechJumpToPointSequenceMoment);

  Routine C_RunMoment() override;
  void ONJumpComplete() { _isJumpComplete = true; }

  Ref<Transform> _jumpStart;
  Ref<Transform> _jumpTarget;
  float _jumpPower = 5.0f;  // m/s over the ground
  float _minArcHeight = 1.0f;
  Ref<AutoMechMovementController> _autoMechMovementController;

  bool _isJumpComplete = false;
};

/// Ends once the mech has reached the follower, which it then stays with.
class SetMechFollowTransformSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetMechFollowTransformSequenceMoment);

  Routine C_RunMoment() override;

  Ref<MechTransformFollower> _follower;
  float _lerpToFollowerDuration = 2.0f;
};

/// Hangs the mech under a transform, until the moment is reverted or destroyed.
class SetMechParentSequenceMoment final : public BaseSequenceMoment,
                                          public IRevertableSequenceMoment {
 public:
  void Revert() override;

 private:
  VP_DESCRIBED(SetMechParentSequenceMoment);

  Routine C_RunMoment() override;
  void WhenDestroyed() override;

  Ref<Transform> _mechParent;

  Ref<Transform> _previousMechParent;
  bool _isSet = false;
};

/// Takes the mech's controls from the player, or hands them back.
class SetMechUnderExternalControlSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetMechUnderExternalControlSequenceMoment);

  Routine C_RunMoment() override;
  void WhenDestroyed() override;

  bool _toValue = false;
  bool _turningEnabled = false;
  bool _clearOnDestroy = true;

  bool _hasRun = false;
};

/// Cuts the player out of possession, unless a switch is under way.
class ForceMechInteriorModeSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(ForceMechInteriorModeSequenceMoment);

  Routine C_RunMoment() override;
};

class TeleportPlayerToTransformSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(TeleportPlayerToTransformSequenceMoment);

  Routine C_RunMoment() override;

  Ref<Transform> _teleportTarget;
  bool _forceConfig = false;  // otherwise the player arrives as they last spawned
  VPSpawnPoint::SpawnConfig _config = VPSpawnPoint::SpawnConfig::StandaloneDataBody;
};

}  // namespace vp
