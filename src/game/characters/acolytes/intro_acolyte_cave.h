#pragma once

#include <vector>

#include "engine/scene/transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class RestrictionController;
class SimpleBoatLocomotion;
class VPSceneRoot;

/// Carries the mech into the acolytes' cave on a boat: seats it, keeps the player from walking and
/// from the restricted abilities during the ride, and at the end turns it toward the acolytes and
/// hands it back.
class IntroAcolyteCave final : public Component {
 public:
  void InitializeBoatCave();
  RoutineHandle MoveOffBoat();
  void ActivateFlamingoNeck();
  void RestrictMovement(bool areRestricted);
  /// Back under the parent it had before the ride, where it is now.
  void Revert();
  RoutineHandle MechRotation(Ref<Transform> goal, float seconds);

 private:
  VP_DESCRIBED(IntroAcolyteCave);

  static constexpr float k_turnDuration = 0.5f;  // seconds

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  /// A soft reset mid-ride must not leave the mech on the boat.
  void WhenSceneReset(VPSceneRoot& root);
  Routine MoveOffBoatLerp();

  Ref<SimpleBoatLocomotion> boatLocomotion;
  Ref<RestrictionController> _controller;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<SceneObject> boatNeck;
  Ref<Transform> _mechParent;
  Ref<Transform> _previousMechParent;
  bool _isSet = false;
  Ref<Transform> _lookAtMechPos;
  RoutineHandle moveOffRoutine;
};

}  // namespace vp
