#pragma once

#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/npc/crowd/generic_npc_state.h"

namespace vp {

class Animator;
class GenericNPCBrain;

/// One thing that a `GenericNPCBrain` can be doing. It keeps its fields between visits, and is not
/// told when the brain leaves it.
class GenericNPCBrainState : public Component {
 public:
  struct Status {
    bool IsComplete = false;
    GenericNPCState FollowUpState = GenericNPCState::None;  ///< None: the next of the loop.
  };

  /// Begins a visit.
  void Initialize(Ref<GenericNPCBrain> brain);

  virtual std::string GetStateAnimationTrigger() const { return {}; }
  virtual void Interrupt() {}
  virtual GenericNPCState GetStateType() const = 0;
  virtual void Init() = 0;
  virtual Status UpdateState() = 0;
  /// When the brain starts, and when the state is put into a new loop.
  virtual void OnReset() {}

  Ref<GenericNPCBrain> Brain;

 private:
  VP_DESCRIBED(GenericNPCBrainState);
};

/// Rests for a random time.
class IdleNPCBrainState : public GenericNPCBrainState {
 public:
  std::string GetStateAnimationTrigger() const override { return _idleAnimationTrigger; }
  GenericNPCState GetStateType() const override { return GenericNPCState::Idle; }
  void Init() override;
  Status UpdateState() override;

 protected:
  std::string _idleAnimationTrigger = "Idle";
  Vec2 _restRange;               // seconds
  bool _isConversation = false;  // the first rest lasts _restTimer
  float _restTimer = 0.0f;

 private:
  VP_DESCRIBED(IdleNPCBrainState);
};

/// The rest of Razoze's kind, which floats all the time and picks among its idle animations.
class IdleRazozeStateNPC final : public IdleNPCBrainState {
 public:
  IdleRazozeStateNPC() { _idleAnimationTrigger.clear(); }

 private:
  VP_DESCRIBED(IdleRazozeStateNPC);

  void WhenStarted() override;
  void EveryFrame() override;
  void PickIdleAnimation();

  Ref<Transform> razozeRoot;
  Ref<Animator> anim;  // its first six parameters are the idle triggers

  float floatTimer = 0.0f;
};

/// Walks to one of its targets, or without any to a random point.
class WanderNPCBrainState final : public GenericNPCBrainState {
 public:
  std::string GetStateAnimationTrigger() const override { return "Move"; }
  GenericNPCState GetStateType() const override { return GenericNPCState::Wander; }
  void Init() override;
  Status UpdateState() override { return _status; }

  Vec3 ChooseWanderPosition(int prevIndex);

 private:
  VP_DESCRIBED(WanderNPCBrainState);

  Vec2 wanderDistanceRange{3.0f, 6.0f};
  bool _stayCloseToHome = true;
  std::vector<Ref<Transform>> wanderTargets;
  bool _isInOrder = false;

  int _previousIndex = -1;
  Status _status;
  int _order = 0;
};

/// Walks to the brain's cached target.
class GoToTargetNPCBrainState final : public GenericNPCBrainState {
 public:
  std::string GetStateAnimationTrigger() const override { return "Move"; }
  void Interrupt() override;
  GenericNPCState GetStateType() const override { return GenericNPCState::MovingToTarget; }
  void Init() override;
  Status UpdateState() override;

  /// Whether or not it got there.
  Event<> FinishedMoving;

 private:
  VP_DESCRIBED(GoToTargetNPCBrainState);

  void OnTaskFinishCallback(bool success);

  float _timeout = 120.0f;
  float _maximumDistance = 100.0f;  // from the target to the navigation mesh

  Status _status;
  float _timeoutTimer = 0.0f;
};

/// Makes the brain wander without rest until it is given another loop.
class PanicNPCBrainState final : public GenericNPCBrainState {
 public:
  std::string GetStateAnimationTrigger() const override { return _panicAnimationTrigger; }
  GenericNPCState GetStateType() const override { return GenericNPCState::Panic; }
  void Init() override;
  Status UpdateState() override { return {.IsComplete = true}; }

 private:
  VP_DESCRIBED(PanicNPCBrainState);

  std::string _panicAnimationTrigger = "Panic";
};

class StartleNPCBrainState final : public GenericNPCBrainState {
 public:
  std::string GetStateAnimationTrigger() const override { return _startleAnimationTrigger; }
  GenericNPCState GetStateType() const override { return GenericNPCState::Startle; }
  void Init() override { _timer = 0.0f; }
  Status UpdateState() override;

 private:
  VP_DESCRIBED(StartleNPCBrainState);

  std::string _startleAnimationTrigger = "Startle";
  float _startleTimer = 0.5f;

  float _timer = 0.0f;
};

}  // namespace vp
