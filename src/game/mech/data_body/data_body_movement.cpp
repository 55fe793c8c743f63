/*
 * Moves the data body through the geometry by sweeping its capsule ahead and shifting the player's
 * root by what the sweep allows. A walk that is blocked tries to step up, then to slide along the
 * surface, and stops at ledges. `SnapToGround` records the floor in `currentFloorHit`, on which
 * the walk's slope limit, the ledge stop and the platform carry of later steps depend. The follow
 * of the player's real steps is worked out apart from these moves and reaches the rigid body at
 * the end.
 */
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/data_body/data_body_moveable_platform.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

/// A walk that was blocked before this fraction, by a surface whose normal rises less than this,
/// tries to step up.
constexpr float kBlockedFraction = 0.9f;
constexpr float kMaxWallNormalRise = 0.4f;
// Lifts the ray's start off the floor, so that it does not begin level with or below the surface
// it looks for.
constexpr float kLedgeProbeLift = 0.01f;
constexpr float kGroundProbeLift = 0.05f;
constexpr float kRoomscaleFollowSpeed = 4.0f;
constexpr float kRoomscaleTolerance = 0.001f;

/// Loose objects never block the body.
bool IsObstruction(const Collider& collider) {
  // Colliders without a body, such as fixed walls, and those on kinematic bodies block; a
  // simulated body does not.
  const Ref<RigidBody> body = collider.GetBody();
  return !body || body->IsKinematic();
}

void MoveRig(Vec3 offset) { VPGlobals::GetPlayerRoot()->Translate(offset); }

/// Slows the walk at the levers, while the player faces them.
float GetSpeedFactor() {
  constexpr float kAtLeversFactor = 0.2f;
  // Front is the scene's +z, which works because the interior stands still there. Above 0.5 means
  // that the gaze is within 60 degrees of it.
  const bool facesFront = VPCameraAccess::Get().GetForward().z > 0.5f;
  return MechControlCenter::IsPlayerAtLevers && facesFront ? kAtLeversFactor : 1.0f;
}

/// What is left of a slide that has met a second surface.
Vec3 SlideAlongSurfaceTwoWallAdjust(Vec3 slide, float remaining, Vec3 oldNormal, Vec3 newNormal) {
  constexpr float kSameWallTolerance = 1e-6f;
  constexpr float kSameWallNudge = 0.01f;

  const float alignment = Dot(oldNormal, newNormal);
  // The surfaces meet at a right angle or sharper, so the crease between them is the one way left.
  // For two upright walls the crease is vertical, and a level slide ends there.
  if (alignment <= 0.0f) {
    const Vec3 crease = Cross(newNormal, oldNormal).Normalized();
    const Vec3 alongCrease = crease * Dot(slide, crease) * remaining;
    return Dot(alongCrease, slide) < 0.0f ? -alongCrease : alongCrease;
  }
  // In a wider corner the slide turns along the new surface. A slide of (1, 0, 0) with half
  // remaining, against a normal of (-0.6, 0, 0.8), becomes (0.32, 0, 0.24).
  const Vec3 alongWall = ProjectOnPlane(slide, newNormal) * remaining;
  if (Dot(alongWall, slide) <= 0.0f) return Vec3::Zero();
  const bool isSameWall = Math::Abs(alignment - 1.0f) < kSameWallTolerance;
  // The nudge moves the body off a wall met twice, so that the next sweep is not caught by it
  // again.
  return isSameWall ? alongWall + newNormal * kSameWallNudge : alongWall;
}

}  // namespace

Vec3 DataBodyLocomotion::GetCapsulePosition() const {
  return capsule->GetTransform()->GetPosition();
}

LayerMask DataBodyLocomotion::GetCollisionMask() const {
  return ZoExtensions::GetCollisionMask(*capsule->GetSceneObject());
}

std::array<Vec3, 2> DataBodyLocomotion::GetCapsuleEnds(Vec3 position, Quat rotation) const {
  // Position and rotation come from the caller, so that a pose can be tried before the body is
  // moved there.
  const Vec3 scale = capsule->GetTransform()->GetLossyScale();
  const Vec3 center = capsule->GetCenter();
  return {ZoExtensions::GetCapsuleCylinderBottom(position, rotation, scale, center, cHeightLocal,
                                                 cRadiusLocal),
          ZoExtensions::GetCapsuleCylinderTop(position, rotation, scale, center, cHeightLocal,
                                              cRadiusLocal)};
}

RayHit DataBodyLocomotion::FindNearestObstruction(int hitCount) const {
  RayHit nearest;
  for (const RayHit& hit : std::span(_hitAlloc).first(hitCount)) {
    // The hits are searched in full, without relying on their order, and loose objects are passed
    // over, so one lying in front cannot hide the wall behind it.
    if (IsObstruction(*hit.collider) && (!nearest || hit.distance < nearest.distance))
      nearest = hit;
  }
  return nearest;
}

DataBodyLocomotion::Sweep DataBodyLocomotion::SweepCapsule(Vec3 start, Vec3 move, Quat rotation) {
  const float length = move.Length();
  // Avoids a division by zero; the result has a fraction of 0 and no hit.
  if (length <= 0.0f) return {};
  const Vec3 direction = move / length;
  const auto [bottom, top] = GetCapsuleEnds(start, rotation);
  const RayHit hit = FindNearestObstruction(
      Physics::CapsuleCastAll(bottom, top, cRadiusWorld, direction, _hitAlloc, length,
                              GetCollisionMask(), Triggers::Ignore));
  // Stops a skin's width short of the surface. With a skin of 0.08, a move of 0.5 that hits at 0.3
  // is allowed 0.22, a fraction of 0.44. Closer than the skin, it is allowed nothing, not a move
  // backwards.
  const float allowed = hit ? Math::Max(hit.distance - GetSkinWidth(), 0.0f) : length;
  return {direction * allowed, allowed / length, hit};
}

void DataBodyLocomotion::Walk() {
  // On ground too steep to walk, the climbing part of the input is removed; going across or down
  // stays possible.
  if (GetFloorNormal().y < minSlopeNormalDot) movementInput.y = Math::Min(movementInput.y, 0.0f);
  const Vec3 move =
      movementInput * (GetSpeedFactor() * Time::Delta() * relativeMoveSpeed * GetBodyScale());

  const Sweep walk = TryWalk(move);
  const float remaining = 1.0f - walk.fraction;
  // A normal that rises less than 0.4 belongs to a surface more than about 66 degrees from level.
  // Gentler ones go straight to the slide, which carries the body up them.
  const bool isAtWall = walk.fraction < kBlockedFraction &&
                        Math::Abs(Dot(GetBodyUp(), walk.blockingHit.normal)) < kMaxWallNormalRise;
  if (isAtWall && TryStepUp(move, remaining)) return;
  SlideAlongSurface(move, remaining, walk.blockingHit);
}

DataBodyLocomotion::Sweep DataBodyLocomotion::TryWalk(Vec3 move) {
  if (!IsEnabled() || !capsule->IsEnabled()) return {};
  const Vec3 start = GetCapsulePosition();
  const Sweep sweep = SweepCapsule(start, move, GetBodyRotation());

  const Vec3 up = GetBodyUp();
  const float depth = relativeGroundingDistance * GetBodyScale();
  const Ray belowGoal{start + sweep.allowedMove + up * (kLedgeProbeLift * GetBodyScale()), -up};
  // Ground under the goal lets the whole allowed move through. The returned fraction tells of
  // obstructions, not of a ledge that cut the move short.
  if (!shouldStopAtLedges ||
      Physics::Raycast(belowGoal, depth, GetCollisionMask(), Triggers::Ignore)) {
    MoveRig(sweep.allowedMove);
    return sweep;
  }

  // A sphere as wide as the move comes down on the edge, where the body then stops.
  constexpr float kMinRadius = 0.001f;
  constexpr float kClearance = 1.001f;
  const Vec3 normal = GetFloorNormal();
  const float radius = Math::Max(sweep.allowedMove.Length() * 0.5f, kMinRadius);
  // The sphere starts centred on the move and just clear of the floor plane, so it spans the way
  // from start to goal.
  const Ray belowMove{start + sweep.allowedMove * 0.5f + normal * (radius * kClearance), -normal};
  if (const RayHit edge =
          Physics::SphereCast(belowMove, radius, depth, GetCollisionMask(), Triggers::Ignore)) {
    // Flattened onto the floor, the contact point gives how far to go without sinking over the
    // edge. If the sphere finds nothing either, the rig stays put.
    MoveRig(ProjectOnPlane(edge.point - start, normal));
  }
  return sweep;
}

bool DataBodyLocomotion::TryStepUp(Vec3 move, float remaining) {
  const Vec3 up = GetBodyUp();
  const float stepHeight = maxRelativeStepHeight * GetTransform()->GetLossyScale().x;
  const Vec3 raised = GetCapsulePosition() + move * remaining + up * stepHeight;
  // The capsule is tried further on and one step height up, then swept down by two. With the
  // capsule 0.08 above the floor and a tread at 0.15, raising it by 0.2 leaves 0.13 to the tread;
  // the skin allows 0.05 of that, so the body gains 0.15.
  const Sweep descent = SweepCapsule(raised, up * (-2.0f * stepHeight), GetBodyRotation());
  const RayHit& step = descent.blockingHit;
  // A distance of zero means that the raised capsule already touches something, so there is no
  // room above the step.
  if (!step || step.distance <= 0.0f) return false;

  // A capsule that lands on an edge gets a slanted normal, so a short ray a little further on
  // reads the slope of the tread itself.
  const Ray aboveTread{step.point + move + Vec3::Up() * kGroundProbeLift, Vec3::Down()};
  const RayHit tread = step.collider->Raycast(aboveTread, 2.0f * kGroundProbeLift);
  if (Dot(tread.normal, up) <= minSlopeNormalDot) return false;
  MoveRig(raised + descent.allowedMove - GetCapsulePosition());
  return true;
}

float DataBodyLocomotion::SlideAlongSurface(Vec3 move, float remaining, const RayHit& hit) {
  if (!hit) return 0.0f;
  const Vec3 slide = ProjectOnPlane(move, hit.normal) * remaining;
  // Head-on into the surface nothing is left to slide.
  if (Dot(slide, move) <= 0.0f) return 0.0f;

  const Sweep first = TryWalk(slide);
  float travelled = first.fraction;
  if (first.blockingHit) {
    const Vec3 rest = SlideAlongSurfaceTwoWallAdjust(slide, 1.0f - travelled, hit.normal,
                                                     first.blockingHit.normal);
    // The second slide must still go along with the original move, or a corner would send the body
    // back and forth. There is no third.
    if (rest != Vec3::Zero() && Dot(rest, move) > 0.0f) {
      // The second part counts as a share of what the first left: 0.5 and then 0.6 make 0.8.
      travelled += (1.0f - travelled) * TryWalk(rest).fraction;
    }
  }
  return Math::Clamp01(travelled);
}

void DataBodyLocomotion::SnapToGround() {
  const Vec3 up = GetBodyUp();
  const float lift = kGroundProbeLift * GetBodyScale();
  const Vec3 lowerEnd = ZoExtensions::GetCylinderBottom(*capsule, cRadiusLocal, cHeightLocal);
  const Ref<Collider> formerGround = currentFloorHit.collider;
  currentFloorHit = FindNearestObstruction(Physics::SphereCastAll(
      {lowerEnd + up * lift, -up}, cRadiusWorld, _hitAlloc,
      relativeGroundingDistance * GetBodyScale(), GetCollisionMask(), Triggers::Ignore));

  if (currentFloorHit) {
    // The lift and the skin are taken off the measured distance: at scale 1, 0.33 lowers the rig
    // by 0.20, while 0.10 gives -0.03 and leaves it. The snap lowers the body but does not raise
    // it.
    const float drop = currentFloorHit.distance - lift - GetSkinWidth();
    if (drop > 0.0f) MoveRig(up * -drop);
    // New ground needs a fresh starting point, or the distance between the old ground and the new
    // would be taken for platform movement.
    if (currentFloorHit.collider != formerGround) NoteFloorPosition();
  }
  isOnMoveablePlatform = DataBodyMoveablePlatform::IsColliderMovingPlatform(GetCurrentGround());
}

void DataBodyLocomotion::NoteFloorPosition() {
  // The interior stands still in the scene, so that world positions are its own.
  if (GetCurrentGround()) lastRelativeFloorPos = currentFloorHit.GetTransform()->GetPosition();
}

void DataBodyLocomotion::CheckHandleMovingPlatforms() {
  constexpr float kMinMoveSquared = 1.0000001e-6f;
  if (!isOnMoveablePlatform) return;
  const Vec3 before = lastRelativeFloorPos;
  // The stored position is renewed even when the carry below is not applied, so that movement does
  // not pile up and arrive in one jump.
  NoteFloorPosition();

  const Vec3 moved = lastRelativeFloorPos - before;
  const bool isInMech = VPGlobals::GetPlayer()->GetCurrentSpace() == VPSpaces::MechInterior ||
                        capsule->GetTransform()->IsChildOf(VPGlobals::GetMech()->passengerParent);
  if (isInMech && moved.LengthSquared() > kMinMoveSquared) MoveRig(moved);
}

void DataBodyLocomotion::ManageRoomscaleWalkingDeviation() {
  const Vec3 toFeet = VPGlobals::GetPlayer()->GetFeetPosition() - GetCapsulePosition();
  const float distance = toFeet.Length();
  if (distance <= kRoomscaleTolerance * GetBodyScale()) return;

  // Limits the follow to 4 units per second over the step: at 0.02 s and a distance of 0.5, the
  // share is 0.16, or 0.08 units. Within 0.08 the body catches up at once.
  const float share = Math::Min(kRoomscaleFollowSpeed * Time::Delta(), distance) / distance;
  const Sweep sweep =
      SweepCapsule(GetCapsulePosition(), toFeet.WithY(0.0f) * share, GetBodyRotation());
  // Swept, so the body stays behind a wall that the player's head has leaned through.
  roomscaleFollowMove = sweep.allowedMove;
}

void DataBodyLocomotion::ApplyRoomscaleFollowMove() {
  // The kinematic move is handed over only once the rig has taken its own moves of this step: a
  // target taken before a push out of an obstruction would put the body back inside it, and the
  // next step would push the rig again.
  if (roomscaleFollowMove == Vec3::Zero()) return;
  rigidbody->MovePosition(rigidbody->GetPosition() + roomscaleFollowMove);
  roomscaleFollowMove = Vec3::Zero();
}

void DataBodyLocomotion::CheckDepenetrate() {
  const Quat rotation = capsule->GetTransform()->GetRotation();
  const auto [bottom, top] = GetCapsuleEnds(GetCapsulePosition(), rotation);
  const int count = Physics::OverlapCapsule(bottom, top, cRadiusWorld, capsuleOverlaps,
                                            GetCollisionMask(), Triggers::Ignore);
  for (Ref<Collider> other : std::span(capsuleOverlaps).first(count)) {
    if (!IsObstruction(*other)) continue;
    const Transform& otherPose = *other->GetTransform();
    const std::optional<Penetration> overlap =
        Physics::ComputePenetration(*capsule, GetCapsulePosition(), rotation, *other,
                                    otherPose.GetPosition(), otherPose.GetRotation());
    // Positions are read anew for each collider, so an earlier push may already have cleared this
    // one.
    if (!overlap) continue;

    const Vec3 wayOut = overlap->direction * overlap->depth;
    const Sweep back = SweepCapsule(GetCapsulePosition() + wayOut, -wayOut, rotation);
    // The sweep back returns what the push overshot beyond the skin's width. If it meets another
    // collider first, or none, the push is taken whole.
    MoveRig(back.blockingHit.collider == other ? wayOut + back.allowedMove : wayOut);
  }
}

}  // namespace vp
