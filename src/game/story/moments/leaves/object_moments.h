#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "game/story/moments/base_sequence_moment.h"

namespace vp {

class ClipPlayer;
class RigidBody;
class TransformProvider;

class SetActiveStateSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetActiveStateSequenceMoment);

  Routine C_RunMoment() override;

  bool _activeState = false;
  Ref<TransformProvider> _provider;
};

class SetRigidbodyKinematicSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetRigidbodyKinematicSequenceMoment);

  Routine C_RunMoment() override;

  Ref<RigidBody> _rigidbody;
  bool _isKinematic = false;
};

/// Pushes a body for one physics step.
class ApplyForcesToRigidbodySequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(ApplyForcesToRigidbodySequenceMoment);

  Routine C_RunMoment() override;

  Ref<RigidBody> _rigidbody;
  Vec3 _force;   // in the world's axes
  Vec3 _torque;  // in the body's own
};

/// Blends an object's local scale to a goal, or without a duration sets it.
class SetScaleSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(SetScaleSequenceMoment);

  Routine C_RunMoment() override;

  Ref<TransformProvider> _transformProvider;
  Vec3 _goalScale;
  float _duration = 0.0f;
  Curve _curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);  // the blend by the progress
};

/// Glides an object to where the goal is as the moment begins.
class LerpTransformSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(LerpTransformSequenceMoment);

  Routine C_RunMoment() override;

  Ref<Transform> _transform;
  Ref<Transform> _goal;
  bool _lerpPosition = true;
  bool _lerpRotation = true;
  float _lerpDuration = 5.0f;
};

/// Moves an object at once, deactivating it for the move.
class TeleportToTargetSequenceMoment final : public BaseSequenceMoment {
 private:
  VP_DESCRIBED(TeleportToTargetSequenceMoment);

  Routine C_RunMoment() override;

  Ref<TransformProvider> _transformProvider;
  Ref<TransformProvider> _targetProvider;
};

/// Plays a clip player's default clip to its end.
class PlayAnimationSequenceMoment final : public BaseSequenceMoment {
 public:
  void StopMoment() override;

 private:
  VP_DESCRIBED(PlayAnimationSequenceMoment);

  Routine C_RunMoment() override;

  Ref<ClipPlayer> _animation;
};

}  // namespace vp
