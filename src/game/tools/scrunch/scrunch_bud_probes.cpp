/*
 * Decides where the bud may land. The searches cast rays down from the bud, from points ahead of
 * it or from above a ledge, and pass what they hit to TryLandingSpot, which tests tag, slope,
 * distance, sight and, on request, clearance. An accepted spot replaces the earlier one through
 * SetLastFoundGroundPos, while a rejected one leaves it in place. A touch close to the claw takes
 * a shorter way and stores its contact point directly.
 */
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"

namespace vp {
namespace {

constexpr std::string_view kForbiddenTag = "DontTeleport";
// Stored spots lie this far above the ground, not on it.
constexpr Vec3 kHover = Vec3::Up() * HookTargetObjBehavior::kHoverHeight;

// Metres.
constexpr float kLookDown = 7.0f;
constexpr float kLookAheadStep = 6.0f;
constexpr float kMinEyeDistance = 2.0f;
constexpr float kMinEdgeEyeDistance = 3.5f;
constexpr float kMaxEyeDistance = 60.0f;
constexpr float kSightMargin = 0.5f;
constexpr float kClearance = 0.15f;
constexpr float kCloseRange = 15.0f;
constexpr float kCloseClearance = 0.5f;

bool IsForbidden(const Collider& collider) {
  return collider.GetSceneObject()->HasTag(kForbiddenTag);
}

}  // namespace

Vec3 ScrunchBud::GetEye() { return VPGlobals::GetMech()->eyeCenter->GetPosition(); }

Vec3 ScrunchBud::GetMechUp() { return VPGlobals::GetMech()->locomotion->GetTransform()->GetUp(); }

float ScrunchBud::GetMaxWalkableAngleDeg() {
  return VPGlobals::GetMech()->GetCharacterController()->GetSlopeLimit();
}

// Compares cosines, so a larger dot product means a gentler slope. With a limit of 45 degrees the
// bound is 0.707, and a 30 degree slope passes with 0.866. The slope is taken against the mech's
// up, not the world's.
bool ScrunchBud::IsWalkable(Vec3 normal) {
  return Dot(normal, GetMechUp()) > Math::Cos(GetMaxWalkableAngleDeg() * Math::kDegToRad);
}

bool ScrunchBud::SearchForGround(Vec3 lastPosition) {
  const Vec3 bud = GetBud().GetPosition();
  const Vec3 claw = clawTool->GetTransform()->GetPosition();
  // Height above the claw is not counted, but depth below it is. A bud 30 m out and 30 m up counts
  // as 30 m away; 30 m out and 30 m down makes 42.4 m and ends the flight.
  if (Distance(bud.WithY(Math::Min(bud.y, claw.y)), claw) > maxBudFreeFlyDist) {
    SearchAhead();
    return false;
  }
  // It is fast enough to cross a narrow ledge within a frame.
  for (const float back : {0.0f, 0.666f, 0.333f}) {
    // Tries the present position first, then two points back towards the last frame's. Only the
    // first try adds to the sight timer, so that a frame is counted once.
    if (CheckDownForLandingSpot(Lerp(bud, lastPosition, back), back == 0.0f, false)) break;
  }
  return true;
}

// The last search of a flight that went too far. It looks down from points 6, 12 and 18 m along
// the present course, then tries to get on top of a wall in the way. If all fail, a spot found
// earlier in the flight still stands.
void ScrunchBud::SearchAhead() {
  constexpr int kSteps = 3;
  const Ray path(GetBud().GetPosition(), GetBody().GetVelocity().Normalized());
  for (int step = 1; step <= kSteps; ++step) {
    if (CheckDownForLandingSpot(path.GetPoint(step * kLookAheadStep), step == 1, true)) return;
  }
  const RayHit wall =
      Physics::Raycast(path, kSteps * kLookAheadStep, scrunchCollisionMask, Triggers::Ignore);
  if (wall) TryEdgeWraps(wall.point, path.direction.WithY(0.0f));
}

bool ScrunchBud::CheckDownForLandingSpot(Vec3 position, bool lineOfSightCheck, bool checkInside) {
  const RayHit ground = Physics::Raycast(Ray(position, Vec3::Down()), kLookDown,
                                         scrunchCollisionMask, Triggers::Ignore);
  if (!ground) return false;
  // Counts up whenever there is ground below; TryLandingSpot sets it back to zero if it accepts
  // that ground. Over a void it stands still.
  if (lineOfSightCheck) lastLineOfSightTimer += Time::Delta();
  return TryLandingSpot(ground, kMinEyeDistance, checkInside);
}

bool ScrunchBud::EdgeWrapCheck(Vec3 position, float downDist) {
  const RayHit ground = Physics::Raycast(Ray(position, Vec3::Down()), downDist,
                                         scrunchCollisionMask, Triggers::Ignore);
  if (!ground || !TryLandingSpot(ground, kMinEdgeEyeDistance, true)) return false;
  // Tells C_Fly that this spot is final, so it does not wait for the bud to settle.
  goodCloseCollisionOverride = true;
  return true;
}

/// Looks for the top of the ledge whose face is at `point`, ever higher and further in.
void ScrunchBud::TryEdgeWraps(Vec3 point, Vec3 forward) {
  const Vec3 up = Vec3::Up();
  const Vec3 aside = Cross(up, forward) * 0.25f;
  // Each ray ends 0.5 m below the contact point: 2.5 m up and 3 m down, then 3.5 and 4, then 4.5
  // and 5. The later two also step aside, one to each side.
  if (EdgeWrapCheck(point + up * 2.5f + forward * 0.5f, 3.0f)) return;
  if (EdgeWrapCheck(point + up * 3.5f + forward * 0.75f + aside, 4.0f)) return;
  EdgeWrapCheck(point + up * 4.5f + forward - aside, 5.0f);
}

bool ScrunchBud::TryLandingSpot(const RayHit& ground, float minEyeDistance, bool checkInside) {
  if (IsForbidden(*ground.collider) || !IsWalkable(ground.normal)) return false;
  const Vec3 spot = ground.point + kHover;
  // The sight ray starts below the hover point and stops short of the eye by the same margin. With
  // the eye 10 m away it is 9.5 m long, so geometry right at the eye does not block it.
  const Vec3 origin = spot - Vec3::Up() * kSightMargin;
  const float distance = Distance(origin, GetEye());
  if (distance <= minEyeDistance || distance >= kMaxEyeDistance) return false;
  if (Physics::Raycast(Ray(origin, GetEye() - origin), distance - kSightMargin,
                       scrunchCollisionMask, Triggers::Ignore)) {
    return false;
  }
  if (checkInside &&
      Physics::IsSphereTouching(origin, kClearance, scrunchCollisionMask, Triggers::Ignore)) {
    return false;
  }
  lastLineOfSightTimer = 0.0f;
  SetLastFoundGroundPos(spot, ground.normal, *ground.collider);
  return true;
}

void ScrunchBud::OnHookTargetEnteredCollision(const Collision& collision) {
  if (IsForbidden(*collision.collider)) {
    enteredRetractCol = true;
    return;
  }
  // Each new touch withdraws the earlier choice; the edge wraps or the close range case below may
  // make it again.
  goodCloseCollisionOverride = false;
  colEntered = true;
  const ContactPoint& contact = collision.GetContact(0);
  if (!IsWalkable(contact.normal)) {
    TryEdgeWraps(contact.point, (contact.point - GetEye()).WithY(0.0f).Normalized());
    return;
  }

  const Vec3 spot = contact.point + kHover;
  const LayerMask obstacles =
      LayerMask::Of({GameLayers::kExteriorDynamic, GameLayers::kExteriorFixed});
  // Near the claw the contact itself is enough, without the eye's distance and sight tests.
  // Farther out, or with too little room, the downward checks have to find the spot.
  if (Distance(spot, GetTransform()->GetPosition()) < kCloseRange &&
      !Physics::IsSphereTouching(spot, kCloseClearance, obstacles, Triggers::Ignore)) {
    goodCloseCollisionOverride = true;
    SetLastFoundGroundPos(spot, contact.normal, *collision.collider);
  }
}

// Stores all that belongs to one spot together. Landing uses the offset in the ground's space, so
// the spot moves with its ground, and the spawn count shows whether that ground is still the same.
void ScrunchBud::SetLastFoundGroundPos(Vec3 point, Vec3 normal, Collider& collider) {
  const Ref<Transform> ground = collider.GetTransform();
  lastFoundGroundPos = point;
  lastFoundGround = collider;
  lastFoundGroundSpawnCount = TransformChangedResetterExtensions::GetSpawnCount(ground);
  groundToDeployedOffset = ground->InverseTransformPoint(point);
  groundNormal = ground->InverseTransformDirection(normal);
}

}  // namespace vp
