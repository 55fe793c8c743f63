#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Animator;
class FxStateComponent;
class KnifeSwitchObjBehavior;
class MaterialGroup;
class MeshRenderer;
class NetworkMergeConnectivity;
class ParticleSystem;
class PunchCollider;
class VPAudioEvent;

/// Drives the machine's animator.
class MergeMachineStateController final : public Component {
 public:
  enum class States {
    Off = 0,
    WaitingForConnectors = 1,
    Priming = 2,
    ReadyForSwitch = 3,
    Merging = 4,
    MergeComplete = 5
  };

  void SetState(States state);
  void SetUnplugged();
  void SetConnectionBlown();

  Ref<Animator> _animator;

 private:
  VP_DESCRIBED(MergeMachineStateController);
};
VP_ENUM(MergeMachineStateController::States, Off, WaitingForConnectors, Priming, ReadyForSwitch,
        Merging, MergeComplete);

/// The shader-driven rebuild of a group of renderers: below a moving height they show, above it
/// they are dissolved.
class LocalRebuildHelper final : public Component {
 public:
  void Init();
  /// `t` from 0 to 1; answers the height of the line.
  void SetRebuild(float t, float& worldHeight);
  float MinY() const;
  float MaxY() const;
  void CleanUp();

  bool IsInitialized() const { return _isInitialized; }

  Ref<Transform> _root;
  bool _getRenderersFromRootChildren = false;
  std::vector<Ref<MeshRenderer>> _renderers;
  float _minLocalY = 0.0f;
  float _maxLocalY = 1.0f;

 private:
  VP_DESCRIBED(LocalRebuildHelper);

  void WhenDestroyed() override { CleanUp(); }

  std::shared_ptr<MaterialGroup> _materialGroup;
  bool _isInitialized = false;
};

/// The smoke and the rebuilding glass of the primer.
class PrimeStateController final : public Component {
 public:
  void Init();
  /// A puff of smoke.
  void OnButton();
  /// The glass rebuilt up to `primedAmount`, 0 to 1.
  void SetPrimeState(float primedAmount);

  Ref<LocalRebuildHelper> _glassRebuilder;
  Ref<ParticleSystem> _smokeParticles;
  Vec2 _emitRange{10.0f, 20.0f};
  Ref<SceneObject> _gooRoot;

 private:
  VP_DESCRIBED(PrimeStateController);
};

/// The button under the lid: each punch charges it, the charge drains, and a full charge primes
/// the machine for good.
class MergeMachinePrimer final : public Component {
 public:
  static constexpr float _chargeOnPress = 0.19f;
  static constexpr float _chargeDecaySpeed = 0.06f;  // per second
  static constexpr float _maxCharge = 1.0f;

  void SetPoweredState(bool isPowered);
  /// Primes it at once, without punches. A primed primer stays as it is.
  void ForcePrimed();
  bool IsPrimed() const { return _isPrimed; }
  float GetCharge() const { return _currentCharge; }
  bool IsCharging() const { return static_cast<bool>(_chargeRoutine); }

  template <class Owner, class Method>
  void SubscribeOnPrimed(Owner& owner, Method method) {
    _onPrimed.AddUnique(owner, method);
  }
  template <class Owner, class Method>
  void UnsubscribeOnPrimed(Owner& owner, Method method) {
    _onPrimed.Remove(owner, method);
  }

  Ref<PunchCollider> _primerButton;
  Ref<Transform> _buttonRoot;
  Ref<Transform> _pushedGoal;
  Ref<VPAudioEvent> _primeSoundEffect;
  Ref<PrimeStateController> _primeStateController;
  float _returnDuration = 0.2f;

 private:
  VP_DESCRIBED(MergeMachinePrimer);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void OnPress();
  void ShowGlass(float amount);
  Routine C_Charge();
  Routine C_Depress();

  bool _isPoweredUp = false;
  float _currentCharge = 0.0f;
  bool _isPrimed = false;
  RoutineHandle _chargeRoutine;
  RoutineHandle _depressRoutine;
  Vec3 _homePosition;
  Event<> _onPrimed;
};

/// Turns a transform between an open and a closed rotation.
class ToggleRotationObject final : public Component {
 public:
  enum class State { None = 0, Open = 1, Closed = 2 };

  void SetState(State state);
  State GetState() const { return _currentState; }

  Ref<Transform> _root;
  State _initialState = State::None;
  float _transitionSpeed = 1.0f;
  Ref<Transform> _openTransform;
  Ref<Transform> _closedTransform;
  Event<> onOpen;
  Event<> onClose;

 private:
  VP_DESCRIBED(ToggleRotationObject);

  void WhenWoken() override;
  Routine C_Turn();

  State _currentState = State::None;
  State _goalState = State::None;
  RoutineHandle _activeRoutine;
};
VP_ENUM(ToggleRotationObject::State, None, Open, Closed);

/// Merges the two guests plugged into it: powered up, primed by punches until the glass has
/// rebuilt, then the knife switch thrown. A throw while unprimed, or refused by the network, blows
/// the switch for a moment.
class MergeMachine final : public Component {
 public:
  void PowerUp();
  void PrepareForPriming();
  void ForcePrimed();
  void OnUnplugged();
  void ConnectionLost();
  void OnMergeComplete();

  bool IsPrimed() const;
  bool IsActivated() const { return _isActivated; }
  bool IsSwitchBlown() const { return _inSwitchBlownRoutine; }

  Ref<MergeMachinePrimer> _primer;
  Ref<KnifeSwitchObjBehavior> _knifeSwitch;
  Ref<ToggleRotationObject> _primerLidObject;
  Ref<FxStateComponent> _switchFxState;
  Ref<FxStateComponent> _primerFxState;
  Ref<MergeMachineStateController> _stateController;
  /// Without one, every primed throw merges.
  Ref<NetworkMergeConnectivity> _connectivityModule;
  Vec2 _blownTimerRange{0.5f, 1.0f};

 private:
  VP_DESCRIBED(MergeMachine);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void PrimerOnPrimed();
  void EnableSwitch();
  void SetSwitchGrabbable(bool grabbable);
  void OnKnifeSwitchUp() {}
  void OnKnifeSwitchDown();
  void SetAnimatorState(MergeMachineStateController::States state);
  Routine C_SwitchBlown();

  bool _isActivated = false;
  bool _inSwitchBlownRoutine = false;
};

}  // namespace vp
