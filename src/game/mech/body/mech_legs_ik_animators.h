#pragma once

#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

// Two simple walkers. They move only the feet's IK goals; the body's own solvers follow those.
// Their speeds are the share of the way that is covered in a second.

namespace vp {

/// While the body moves, one foot stays planted and the other swings up to its goal and down again.
class MechLegsIKAnimator final : public Component {
 public:
  class Foot {
   public:
    /// Takes the ground below it as its place.
    void Init();
    void UpdatePlanted(float speed);
    /// True once it has landed.
    bool UpdateSwinging(float speed);
    void Ground(float speed);

   private:
    VP_DESCRIBED(Foot);

    void FindGround();
    void MoveToward(Vec3 point, float speed);

    Ref<Transform> _iKtarget;
    Ref<Transform> _goal;  // the top of its swing
    Ref<Transform> _root;  // gives the height where there is no ground
    LayerMask _groundLayerMask;

    Vec3 _currentPosition;
    Vec3 _groundedPosition;
    bool _isGoingUp = false;
  };

 private:
  VP_DESCRIBED(MechLegsIKAnimator);

  void WhenStarted() override;
  void AfterFrame() override;

  Foot _leftFoot;
  Foot _rightFoot;
  float _liftSpeed = 3.0f;
  float _groundSpeed = 4.0f;
  // The target root, which carries the goals, runs ahead of the body by an offset.
  float _maxOffsetDistance = 0.0f;
  float _offsetAccumulationRate = 1.0f;
  float _offsetDecayRate = 1.0f;
  Ref<Transform> _targetRoot;

  bool _leftFootGrounded = false;
  Vec3 _targetOffset;
  Vec3 _previousRootPos;
};

/// When a foot has strayed from its resting place, the one that lags behind steps.
class MechLegsIKAnimator2 final : public Component {
 public:
  class Foot {
   public:
    enum class State { Grounded = 0, GoingUp = 1, GoingDown = 2 };

    void Init(Ref<Transform> root, LayerMask groundLayers);
    Vec3 GetCurrentPos() const { return _ikTarget->GetPosition(); }
    bool CanStep() const { return _currentState == State::Grounded; }
    /// Each asking makes it less patient, for good.
    bool WantsToStep();
    void TryStep(Vec3 /*velocity*/) { _currentState = State::GoingUp; }
    void Update(Vec3 velocity);

   private:
    VP_DESCRIBED(Foot);

    void FindGround();

    Ref<Transform> _ikTarget;
    Ref<Transform> _maxStepGoal;
    Ref<Transform> _restingPosition;
    float _distanceDecaySpeed = 0.5f;  // m/s
    float _minDistanceAllowance = 0.2f;
    float _maxDistanceAllowance = 1.0f;
    float _currentDistanceAllowance = 1.0f;
    float _stepUpSpeed = 5.0f;
    float _stepDownSpeed = 5.0f;

    Ref<Transform> _root;
    LayerMask _groundLayerMask;
    State _currentState = State::Grounded;
    Vec3 _groundedPosition;
  };

 private:
  VP_DESCRIBED(MechLegsIKAnimator2);

  void WhenEnabled() override;
  void AfterFrame() override;
  void TryStartStep();

  Foot _leftFoot;
  Foot _rightFoot;
  float _minStepPause = 0.1f;

  float _lastStepTime = 0.0f;
  Vec3 _previousRootPos;
  Vec3 _velocity;
};
VP_ENUM(MechLegsIKAnimator2::Foot::State, Grounded, GoingUp, GoingDown);

}  // namespace vp
