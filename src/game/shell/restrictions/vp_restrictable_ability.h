#pragma once

#include "engine/base/enum.h"

namespace vp {

/// What the story, the cockpit and the tools can forbid the player for a while.
enum class VPRestrictableAbility {
  None = -1,
  AnyTool = 0,
  SwapPerspective = 1,
  ChangeToolLeft = 2,
  ChangeToolRight = 3,
  ShopVacTool = 4,
  HackingGloveTool = 5,
  SimpleManipulatorTool = 7,
  ConfettiTool = 8,
  UNUSED = 8,
  MindHandTool = 9,
  DataJoystickMove = 10,
  DataQuickTurn = 11,
  DataTeleport = 12,
  MechTurnPulleys = 13,
  MechArmLevers = 14,
  MechThrottle = 15,
  MechJump = 16,
  Speak = 17,
  ScrunchBud = 18,
  MindHandGrabber = 19,
  MindSnap = 20,
  PuppetTool = 21,
  ElectroBoxingGlove = 22,
  TakeMechDamage = 23,
  ClawDropObject = 24,
  COUNT = 25,
};
VP_ENUM(VPRestrictableAbility, None, AnyTool, SwapPerspective, ChangeToolLeft, ChangeToolRight,
        ShopVacTool, HackingGloveTool, SimpleManipulatorTool, ConfettiTool, UNUSED, MindHandTool,
        DataJoystickMove, DataQuickTurn, DataTeleport, MechTurnPulleys, MechArmLevers, MechThrottle,
        MechJump, Speak, ScrunchBud, MindHandGrabber, MindSnap, PuppetTool, ElectroBoxingGlove,
        TakeMechDamage, ClawDropObject, COUNT);

/// The pulleys, the arm levers, the throttle and the jump: everything that moves the mech.
constexpr bool IsMechMovement(VPRestrictableAbility ability) {
  using enum VPRestrictableAbility;
  return ability == MechTurnPulleys || ability == MechArmLevers || ability == MechThrottle ||
         ability == MechJump;
}

/// Every tool, the swap of perspective and everything that moves the mech: what a sequence takes
/// from the player while it steers the mech itself.
constexpr bool IsToolOrMechMovement(VPRestrictableAbility ability) {
  using enum VPRestrictableAbility;
  return ability == AnyTool || ability == SwapPerspective || ability == ShopVacTool ||
         ability == HackingGloveTool || ability == SimpleManipulatorTool || IsMechMovement(ability);
}

/// Something that has a say in whether abilities are permitted. An implementer is an `Object`; one
/// that belongs to no scene object is made with `Create`.
template <class T>
class IRestricterGeneric {
 public:
  virtual bool IsPermitted(T ability) const = 0;

 protected:
  ~IRestricterGeneric() = default;
};

using IAbilityRestricter = IRestricterGeneric<VPRestrictableAbility>;

}  // namespace vp
