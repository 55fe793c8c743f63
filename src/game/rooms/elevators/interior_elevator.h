#pragma once

#include <unordered_map>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/rooms/interior_elevator_id.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class DataBodyCollisionTrigger;
class NavLink;
class VPAudioEvent;
namespace Curvanta {
class BezierSpline;
}

/// A lift between two floors of the mech. The player rides it by stepping in. A character reserves
/// it, calls it and rides it with `SendElevatorToPosition`, and then clears the reservation.
class InteriorElevator final : public Component, public IRestricterGeneric<VPRestrictableAbility> {
 public:
  using Id = InteriorElevatorId;
  enum class Status { WaitingAtBottom, ApproachingBottom, ApproachingTop, WaitingAtTop };

  static inline std::unordered_map<Ref<NavLink>, Ref<InteriorElevator>> navLinksToElevators;

  Id id = Id::MainRoomHangar;
  float travelDuration = 3.0f;
  /// When free, it comes to the player's floor.
  bool shouldMoveWithPlayer = false;
  Ref<Transform> bottomFloorPos;
  Ref<Transform> topFloorPos;
  Ref<Transform> motionRoot;
  Ref<Transform> aiPassengerStandPoint;
  Ref<NavLink> aiNavLink;  ///< Optional; from the top to the bottom.
  Event<> OnElevatorHitTop;
  Event<> OnElevatorHitBottom;

  Status status = Status::WaitingAtBottom;
  Ref<SceneObject> reservationHolder;
  /// Refuses reservations and the player, but not `SendElevatorToPosition`.
  bool isLocked = false;

  bool TryReserve(Ref<SceneObject> holder);
  /// Only the holder can.
  bool TryClearReservation(Ref<SceneObject> clearer);
  /// Starts a trip whatever the state. The passenger is a child of the cab meanwhile.
  void SendElevatorToPosition(bool up, Ref<Transform> passenger = nullptr);
  void SnapElevatorToPosition(bool up);

  /// The player can neither walk, teleport nor change body while riding.
  bool IsPermitted(VPRestrictableAbility ability) const override;

 private:
  VP_DESCRIBED(InteriorElevator);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  bool IsFree() const { return !elevatorMoveRoutine.IsActive() && !reservationHolder && !isLocked; }
  void MeetPlayer();
  void OnPlayerEnter();
  void OnPlayerExit();
  Routine SendElevatorToPositionSequence(bool up, Ref<Transform> passenger);
  Routine LerpToDestination(bool up);
  Vec3 GetPointAtHeight(float share) const;

  bool useMotionCurve = false;
  Curve motionCurve;
  Ref<VPAudioEvent> travelAudioLoop;
  Curve audioPitchCurve;
  Ref<VPAudioEvent> travelStartAudio;
  Ref<VPAudioEvent> travelEndAudio;
  float travelEndAudioThreshold = 0.9f;
  Ref<Transform> yCutoffObject;  // above it, the player is upstairs
  bool playRoroLines = false;
  Ref<DataBodyCollisionTrigger> playerEnterTriggerZone;
  Ref<DataBodyCollisionTrigger> playerExitTriggerZone;  // optional
  Ref<Curvanta::BezierSpline> bezierWalker;             // optional; from the top to the bottom

  RoutineHandle elevatorMoveRoutine;
  Ref<Transform> passengerChild;
};
VP_ENUM(InteriorElevator::Status, WaitingAtBottom, ApproachingBottom, ApproachingTop, WaitingAtTop);

}  // namespace vp
