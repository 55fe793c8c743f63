#pragma once

#include <unordered_map>

#include "engine/scene/component.h"
#include "game/mech/cockpit/mech_control.h"

namespace vp {

class AnalogMechThrottle;
class DataBodyCollisionTrigger;
class MechPulleyObjBehavior;
class MindMechArmLever;
class PinballPlunger;

/// Stands on the trigger volume of the cockpit's control area. It brings the controls out for
/// whoever steps in, stows them when the area is empty, and locks those whose ability is forbidden.
class MechControlCenter final : public Component {
 public:
  static inline bool IsPlayerAtLevers = false;
  static inline bool IsPlayerInControlArea = false;

  Ref<AnalogMechThrottle> Throttle;
  std::vector<Ref<MindMechArmLever>> ArmLevers;     ///< Left, right.
  std::vector<Ref<MechPulleyObjBehavior>> Pulleys;  ///< Left, right.
  std::vector<Ref<PinballPlunger>> JumpPlungers;

  void SetAllControlsLocked(bool locked);
  void LockAllControls() { SetAllControlsLocked(true); }
  void UnlockAllControls() { SetAllControlsLocked(false); }
  /// Locks each control whose ability the story has come to forbid, and unlocks each that it has
  /// come to permit again.
  void UpdateLocks();

 private:
  VP_DESCRIBED(MechControlCenter);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void WhenDestroyed() override;

  void AddControl(Ref<Component> component);
  void SetControlsReady(bool ready);
  void RemoveVanishedOccupants();

  Ref<DataBodyCollisionTrigger> atLevers;

  std::vector<Ref<Collider>> occupants;
  std::vector<Ref<IMechControl>> allControls;
  std::vector<Ref<Component>> allControlComponents;     ///< Throttle, levers, pulleys, plungers.
  std::vector<VPRestrictableAbility> controlAbilities;  ///< In the order they first appear.
  /// By entry of `controlAbilities`. One entry is added per control, so it may run longer.
  std::vector<bool> wereAbilitiesPermitted;
  std::unordered_map<VPRestrictableAbility, std::vector<Ref<IMechControl>>> abilitiesToControls;
  bool initializedControls = false;
  bool controlsAnimatedIn = false;
  float noOccupantTimer = 0.0f;
};

/// A test volume: while something stands in it, the bracket keys change one value, and semicolon
/// and quote another.
class MechControlLocation final : public Component {
 public:
  float currentThrottle = 0.0f;
  float currentPulley = 0.0f;

 private:
  VP_DESCRIBED(MechControlLocation);

  void WhenTriggerStayed(Collider& other) override;

  float _throttleSpeed = 1.0f;
  float _turnSpeed = 1.0f;
  std::string _requiredTag;  // empty admits anything
};

}  // namespace vp
