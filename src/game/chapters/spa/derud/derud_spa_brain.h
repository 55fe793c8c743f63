#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class DerudController;
class IceCreamCone;
class LockerBehaviour;
class VPObject;

namespace Curvanta {
class BezierSpline;
}  // namespace Curvanta

/// Derud hiding in his locker in the spa's break room. It keeps the locker rattling, pulls the door
/// shut whenever the player opens it against his will, takes a cone with his tentacle, eats its
/// scoops and throws it back, and passes his access card out through the hallway door. The spa hub
/// and the errand's sequences set `stage` as the errand goes on. Reached through `i`.
class DerudSpaBrain final : public Component {
 public:
  enum class Stage { hiding = 0, iceCream = 1, end = 2 };
  enum class Flavour { vanilla = 0, chocolate = 1, strawberry = 2 };
  enum class DerudState { hiding = 0, idle = 1, wantsIceCream = 2 };

  static inline Ref<DerudSpaBrain> i;

  Stage stage = Stage::hiding;
  /// Shut in his locker.
  bool hiding = false;
  /// Derud holds the door open himself; otherwise an opened locker is pulled shut.
  bool wantsDoorOpen = false;
  /// Keeps the rattles coming one after another.
  bool shakeLocker = false;
  /// A hand-over is under way; the player leaving the locker changes nothing meanwhile.
  bool talking = false;
  /// The eye and head follow the grab point instead of the mech.
  bool lookAtIceCream = false;
  /// The player has tried to open the locker while he hid.
  bool playerFoundDerud = false;
  Ref<IceCreamCone> coneToGrab;

  Ref<LockerBehaviour> DerudLocker() const { return locker; }
  Ref<DerudController> GetController() const { return derudController; }

  /// The player's attempt on the locker.
  void TryOpenLocker();
  void PlayerLeaveLocker();
  void CloseLockerDoor();
  /// The door has finished swinging open.
  void OnLockerOpened();

  // Routines for the caller to start with an owner.
  Routine ShakeLocker();
  Routine OpenLockerDoor(bool open);
  /// With no cone, the one taken before.
  Routine TakeIceCream(Ref<IceCreamCone> cone);
  Routine OpenHallwayDoor();

 private:
  VP_DESCRIBED(DerudSpaBrain);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Vec3 MouthPoint() const;
  void HoldAtSucker(VPObject& object) const;

  Ref<LockerBehaviour> locker;
  Ref<DerudController> derudController;
  Ref<VPObject> accessCard;
  Ref<Curvanta::BezierSpline> openLockerSpline;
  Ref<Curvanta::BezierSpline> hallwayDoorSpline;
};
VP_ENUM(DerudSpaBrain::Stage, hiding, iceCream, end);
VP_ENUM(DerudSpaBrain::Flavour, vanilla, chocolate, strawberry);
VP_ENUM(DerudSpaBrain::DerudState, hiding, idle, wantsIceCream);

}  // namespace vp
