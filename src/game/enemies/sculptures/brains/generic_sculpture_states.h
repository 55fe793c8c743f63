#pragma once

#include <vector>

#include "engine/scene/layers.h"
#include "game/enemies/sculptures/brains/generic_sculpture_brain.h"

namespace vp {

class DebugTransformVisualizer;
class HingeJoint;
class MoveWithPhysics;

/// One state of a generic sculpture brain: it starts with `Init`, is updated every frame, and
/// says when it is complete and which state follows.
class GenericSculptureBrainState : public Component {
 public:
  struct Status {
    bool IsComplete = false;
    GenericSculptState FollowUpState = GenericSculptState::Wander;
  };

  virtual std::string_view StateAnimationTrigger() const { return {}; }
  virtual void Interrupt() {}
  virtual GenericSculptState StateType() const = 0;
  virtual void Init() = 0;
  virtual Status UpdateState() = 0;
  virtual void OnReset() {}

  void Initialize(Ref<GenericSculptureBrain> brain);
  Ref<GenericSculptureBrain> GetBrain() const { return brainRef; }
  void SetBrain(Ref<GenericSculptureBrain> brain) { brainRef = brain; }

 protected:
  Ref<GenericSculptureBrain> brainRef;

 private:
  VP_DESCRIBED(GenericSculptureBrainState);
};

/// Wanders by navigation to a point near home, or to its targets.
class WanderStateNoPhysicsSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::Wander; }
  void Init() override;
  Status UpdateState() override { return _status; }
  Vec3 ChooseWanderPosition(int prevIndex);

 private:
  VP_DESCRIBED(WanderStateNoPhysicsSculpt);

  Vec2 wanderDistanceRange{3.0f, 6.0f};
  bool _stayCloseToHome = true;
  std::vector<Ref<Transform>> wanderTargets;
  bool _isInOrder = false;
  int _previousIndex = -1;
  int _order = 0;
  Status _status;
  int run = 0;  // of the Init whose move counts
};

/// Puts the wander marker at a random point round the rolling part, by physics.
class WanderStateSulpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::Wander; }
  void Init() override;
  Status UpdateState() override;

 private:
  VP_DESCRIBED(WanderStateSulpt);

  float wanderRadious = 8.0f;
  float randomWanderPostArondScultp = 2.0f;
  Ref<Transform> target;
  Vec3 randomPosAroundSculpt;
  Status _status;
  Vec3 randomPos;
};

/// Goes to where the mech stands.
class FindPlayerStateSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::FindPlayer; }
  void Init() override;
  Status UpdateState() override;

 private:
  VP_DESCRIBED(FindPlayerStateSculpt);

  static constexpr float kArrived = 1.0f;  // metres

  Status _status;
  Ref<Transform> body;
  bool _startAttack = false;
  Ref<Transform> target;
  Vec3 playerTargetP;
  int run = 0;
};

/// Looks for the nearest loose object, widening its search once when it finds none.
class FindVPObjectStateSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::FindVPObject; }
  void Init() override { _status = {}; }
  Status UpdateState() override;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(FindVPObjectStateSculpt);

  static constexpr float kWidening = 2.5f;  // metres added to the small search

  Ref<class FindVPObjectsAround> findVPObject;
  Status _status;
  Ref<Transform> target;
  float smallSearchDistance = 2.0f;
  float expandingSearch = 0.0f;
};

/// Rolls to the brain's target.
class MovingToTargetStateSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::MovingToTarget; }
  void Init() override;
  Status UpdateState() override;

 private:
  VP_DESCRIBED(MovingToTargetStateSculpt);

  static constexpr float kArrived = 1.0f;

  bool _movesWithPhysics = false;
  bool _moveWithNav = false;
  Status _status;
  Ref<MoveWithPhysics> moveWithPhyisics;
  Ref<NpcLocomotion> _navigator;
};

/// Prepares the Tresk's attach attack; it never completes.
class PrepAttachTreskSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::PrepAttack; }
  void Init() override { _status = {}; }
  Status UpdateState() override { return _status; }

 private:
  VP_DESCRIBED(PrepAttachTreskSculpt);

  Status _status;
};

/// Spins the arms once it holds more than one object.
class AttackStateSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::Attacking; }
  void Init() override { _status = {}; }
  Status UpdateState() override;

 private:
  VP_DESCRIBED(AttackStateSculpt);

  Status _status;
  Ref<HingeJoint> topOfArms;
};

/// Rests for its time; the time is never given back, so later rests end at once.
class IdleStateSculpt final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::Idle; }
  void Init() override {}
  Status UpdateState() override;

 private:
  VP_DESCRIBED(IdleStateSculpt);

  float _restTimer = 0.0f;  // seconds
};

/// Gathers more objects while fewer than six are attached, else goes back to the default loop.
class CheckObjCountState final : public GenericSculptureBrainState {
 public:
  GenericSculptState StateType() const override { return GenericSculptState::Count; }
  void Init() override;
  Status UpdateState() override { return {true, GenericSculptState::None}; }

 private:
  VP_DESCRIBED(CheckObjCountState);

  static constexpr size_t kEnoughObjects = 6;
};

/// Marks a dead sculpture for the scene; it does nothing itself.
class DeadStateSculpt final : public Component {
 private:
  VP_DESCRIBED(DeadStateSculpt);
};

/// Marks a startled sculpture for the scene; it does nothing itself.
class StartleStateSculpt final : public Component {
 private:
  VP_DESCRIBED(StartleStateSculpt);
};

/// Finds the loose objects within a radius.
class FindVPObjectsAround final : public Component {
 public:
  float radius = 0.0f;

  void FindVPObjects();
  Ref<Transform> FindClosesObject();

 private:
  VP_DESCRIBED(FindVPObjectsAround);

  Ref<DebugTransformVisualizer> drawSphere;
  LayerMask mask;
  int searchCap = 16;
  std::vector<Ref<VPObject>> listVPObj;  // once for each collider
  std::vector<Ref<class Collider>> buffer;
};

}  // namespace vp
