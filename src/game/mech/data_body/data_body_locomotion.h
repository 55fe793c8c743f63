#pragma once

#include <array>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class CapsuleCollider;

/// Walks, turns and teleports the data body by moving the player's root. There is no acceleration
/// and no gravity. Lengths that are called relative are in body scales.
class DataBodyLocomotion final : public Component {
 public:
  /// Turns the player about their feet in snaps.
  class QuickTurner {
   public:
    static constexpr float K_TurnDuration = 0.1f;
    static constexpr float K_TurnDegrees = 45.0f;

    /// -1 turns left, +1 right.
    void StartQuickTurn(float direction);
    void TickTurn(float deltaTime);
    void StopQuickTurn();
    bool IsInProgress() const { return isQuickTurnInProgress; }

   private:
    float turnProgressNormalized = 0.0f;
    bool isQuickTurnInProgress = false;
    float turnDir = 0.0f;
  };

  Ref<CapsuleCollider> capsule;
  Ref<RigidBody> rigidbody;      ///< Carries the capsule, and trails the point under the head.
  Ref<RigidBody> headRigidbody;  ///< Kept at the camera's pose.
  bool shouldStopAtLedges = true;
  float relativeMoveSpeed = 2.0f;
  float relativeTeleportSpeed = 16.66f;
  float relativeGroundingDistance = 1.0f;
  float maxWalkableSlopeDegrees = 50.0f;
  float maxRelativeStepHeight = 0.2f;
  float relativeSkinWidth = 0.08f;

  /// The capsule, or what stands in its place on the capsule's object, as the character
  /// controller of a flat-screen body does: what triggers and touches should take for the body.
  bool IsBodyCollider(const Collider& collider) const;
  bool IsQuickTurning() const { return _quickTurner.IsInProgress(); }
  /// Of unit length, or zero.
  Vec3 GetLastMovementInput() const { return movementInput; }
  Ref<Collider> GetCurrentGround() const { return currentFloorHit.collider; }
  float GetBodyScale() const;
  Quat GetBodyRotation() const;
  Vec3 GetBodyUp() const;
  /// The body's up where there is no ground.
  Vec3 GetFloorNormal() const;
  float GetSkinWidth() const { return relativeSkinWidth * GetBodyScale(); }

  /// The stick is ignored until it has been back at its centre.
  void RequestJoystickReset(bool left);
  /// For half a second from now, the hand's stick neither walks nor turns.
  void UpdateDropTS(VPInput::Hand hand);
  bool HandRecentlyGrabbingLever(VPInput::Hand hand) const;
  bool IsLeftRecentlyGrabbingLever() const {
    return HandRecentlyGrabbingLever(VPInput::Hand::left);
  }
  bool IsRightRecentlyGrabbingLever() const {
    return HandRecentlyGrabbingLever(VPInput::Hand::right);
  }

  /// Puts the capsule just above this point at once.
  void UpdateTorso(Vec3 position);
  void SetPosAndRot(Vec3 position, Vec3 forward);
  /// From white to red.
  static Color ColorByT(float t);

  // Teleports: data_body_teleport.cpp. The head, not the rig's origin, arrives over the point.

  /// A dash, or with the blink setting a fade out and in.
  void ExecuteBallisticTeleport(Vec3 destination, const RayHit& destinationHit,
                                float speedMultiplier);
  /// Leaves the rig where it is. A blink cannot be stopped.
  void StopBallisticTeleport();
  /// At once, or by a blink. With `raycast` it looks for the interior's floor at the destination.
  void TeleportDataPlayer(Vec3 destination, bool raycast, bool instant);
  bool IsTeleporting() const { return teleportCoroutine.IsRunning() || walksForTeleport; }
  /// Where another walker moves the body, as on a flat screen, it reports each step's walk here,
  /// of unit length or zero, for whoever asks whether the player walks. Where no teleport can be
  /// aimed, the walk takes its place: one made while only teleporting is permitted counts as a
  /// teleport, which finishes when the walk stops.
  void ReportWalk(Vec3 input, bool inPlaceOfTeleport);
  /// During one too. `threshold` is in pause-friendly seconds.
  bool HasRecentlyTeleported(float threshold) const;
  void UpdateLastTeleportTimestamp();

 private:
  VP_DESCRIBED(DataBodyLocomotion);

  struct Sweep {
    Vec3 allowedMove;
    float fraction = 0.0f;  ///< Of the move that was asked for.
    RayHit blockingHit;
  };

  void WhenEnabled() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;

  static bool UsesBlink();
  bool& JoystickNeedsReset(VPInput::Hand hand) {
    return hand == VPInput::Hand::left ? _leftJoystickNeedsReset : _rightJoystickNeedsReset;
  }
  float& DropTS(VPInput::Hand hand) {
    return hand == VPInput::Hand::left ? _leftDropTS : _rightDropTS;
  }
  bool IsStickFree(VPInput::Hand hand) const;
  Vec3 ReadMoveInput();
  void ReadQuickTurn();
  void PositionDataHead();

  // Moving through the geometry: data_body_movement.cpp.
  Vec3 GetCapsulePosition() const;
  LayerMask GetCollisionMask() const;
  /// The centres of the two end spheres, the lower first.
  std::array<Vec3, 2> GetCapsuleEnds(Vec3 position, Quat rotation) const;
  RayHit FindNearestObstruction(int hitCount) const;
  Sweep SweepCapsule(Vec3 start, Vec3 move, Quat rotation);
  void Walk();
  Sweep TryWalk(Vec3 move);
  bool TryStepUp(Vec3 move, float remaining);
  float SlideAlongSurface(Vec3 move, float remaining, const RayHit& hit);
  void SnapToGround();
  void NoteFloorPosition();
  void CheckHandleMovingPlatforms();
  void ManageRoomscaleWalkingDeviation();
  void ApplyRoomscaleFollowMove();
  void CheckDepenetrate();

  Vec3 GetRigDestination(Vec3 destination, const RayHit& hit) const;
  void FinishTeleport(Vec3 rigDestination, const RayHit& hit);
  Routine ExecuteTeleportSequence(Vec3 destination, RayHit hit, float speedMultiplier);
  Routine ExecuteTeleportSequenceLowMotion(Vec3 destination, RayHit hit);

  QuickTurner _quickTurner;
  // A stick is ignored until it is back at its centre, and while its hand held a lever lately.
  bool _leftJoystickNeedsReset = false;
  bool _rightJoystickNeedsReset = false;
  float _leftDropTS = -9999.0f;  // scaled game time at which the hand last held a lever
  float _rightDropTS = -9999.0f;
  Vec3 movementInput;
  Vec3 roomscaleFollowMove;  // this step's follow of the head, handed to the body last
  RayHit currentFloorHit;
  bool isOnMoveablePlatform = false;
  Vec3 lastRelativeFloorPos;  // in the interior's coordinates
  RoutineHandle teleportCoroutine;
  bool walksForTeleport = false;  // reported by another walker
  float lastTeleportFinishTimestamp = 0.0f;

  float minSlopeNormalDot = 0.0f;
  float cRadiusLocal = 0.0f;
  float cRadiusWorld = 0.0f;
  float cHeightLocal = 0.0f;
  float cHeightWorld = 0.0f;
  std::array<RayHit, 32> _hitAlloc;
  std::array<Ref<Collider>, 16> capsuleOverlaps;
};

}  // namespace vp
