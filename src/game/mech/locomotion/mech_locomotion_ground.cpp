/*
 * Finds what the mech stands on, keeps it in contact and carries it along when that ground moves.
 * A downward sphere cast picks the nearest collider, a slope test decides whether it can be stood
 * on, and small gaps are closed by moving down. The ground's pose is kept between steps, and its
 * change becomes a shift and a yaw for the root that leads in the present body mode. The same cast
 * feeds the timer that respawns the player after too long over nothing.
 */
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/body/roro_legs_ik.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {
namespace {

constexpr float kProbeLift = 0.05f;
/// Snapping down aims a little into the skin, so that it ends in contact.
constexpr float kSkinShareLeft = 0.66f;
constexpr float kNormalRayLift = 0.001f;
constexpr float kNormalRayLength = 0.0015f;
/// Seconds in the air from which touching down counts as a landing.
constexpr float kShortestFlight = 0.15f;
constexpr float kPlatformBlendRate = 1.5f;
constexpr float kShortestTeleport = 0.000001f;
constexpr float kLoggedTeleport = 0.1f;

// Recording and comparing both go through here, so a ground's old and new pose come from the same
// source.
VPTransform GetGroundPose(const Collider& ground) {
  if (const Ref<RigidBody> body = ground.GetBody()) {
    return {body->GetPosition(), body->GetRotation()};
  }
  return *ground.GetTransform();
}

}  // namespace

void MechLocomotion::UpdateGroundedness() {
  // Cleared first, so during a jump, or over ground too steep to stand on, there is no current
  // ground and no platform carries the mech.
  const Ref<Collider> previousGround = std::exchange(currentGround, nullptr);
  if (const RayHit ground = FindGround()) {
    // Any hit resets the timer, even while jumping or on a slope too steep to stand on; it counts
    // only time over a void.
    fallResetTimer = 0.0f;
    if (!isJumping) StandOn(ground);
  } else {
    fallResetTimer += Time::Delta();
  }
  // Recorded only for a new ground. Doing so for the same one would wipe out its movement since
  // the last step before CheckHandleMovingPlatform could apply it.
  if (currentGround && currentGround != previousGround) RecordGroundPose();

  // Tested after StandOn, whose snap down may itself have made the contact.
  if (!wasGroundedAtFrameStart && characterController->IsGrounded() &&
      Time::Now() - timestampAtLastGrounded > kShortestFlight) {
    onLandedEvent.Raise();
  }
  // A scene change can take the floor away for a while, which must not count towards a respawn.
  if (VPChangeScenes::IsChangingScenes) fallResetTimer = 0.0f;
  if (fallResetTimer > fallResetDelay) VPGlobalEventRouter::Instance()->Respawn();
}

RayHit MechLocomotion::FindGround() {
  const float radius = ZoExtensions::GetScaledRadius(*characterController);
  // The sphere's lowest point starts kProbeLift above the root, so standing on flat ground gives a
  // distance near 0.05, not 0.
  const Vec3 origin = motionRoot->GetPosition() + motionRoot->GetUp() * (radius + kProbeLift);
  const int count = Physics::SphereCastAll({origin, Vec3::Down()}, radius, hitAlloc,
                                           fallResetDistance, defCollisionMask, Triggers::Ignore);
  RayHit nearest;
  for (const RayHit& hit : std::span(hitAlloc).first(count)) {
    // The hits are not taken to be sorted, so the nearest is searched for among all of them.
    if (nearest && hit.distance >= nearest.distance) continue;
    if (MechHitter::collidersToMechHitters.contains(hit.collider)) continue;
    if (!Physics::IsCollisionIgnored(*hit.collider, *characterController)) nearest = hit;
  }
  return nearest;
}

void MechLocomotion::StandOn(const RayHit& ground) {
  if (ground.distance <= 0.0f) return;  // the probe began inside it, and found no point

  // A sphere's normal leans over at edges; a short ray finds that of the surface itself.
  const RayHit surface =
      Physics::Raycast({ground.point + Vec3::Up() * kNormalRayLift, Vec3::Down()}, kNormalRayLength,
                       defCollisionMask, Triggers::Ignore);
  // The y of a unit normal is the cosine of the slope. With a limit of 45 degrees it must exceed
  // about 0.707, so a 60 degree slope, at 0.5, is refused.
  if (surface.normal.y <= Math::Cos(characterController->GetSlopeLimit() * Math::kDegToRad)) return;
  // Set before the gap is checked, so this may be ground still far below;
  // CheckHandleMovingPlatform therefore also asks whether the controller is grounded.
  currentGround = ground.collider;
  currentGroundNormal = surface.normal.Normalized();

  const float skin = kSkinShareLeft * characterController->GetSkinWidth();
  // A distance of 0.20 with a skin of 0.03 leaves 0.20 - 0.05 - 0.02 = 0.13, which is under the
  // default 0.2 and is closed at once. A wider gap is left to gravity.
  const float gap = Math::Max(0.0f, ground.distance - kProbeLift - skin);
  if (characterController->IsGrounded() || gap >= groundingDistance) return;
  const Vec3 bottomBefore = ZoExtensions::GetBotttom(*characterController);
  characterController->Move(Vec3::Down() * gap);
  SmoothStep(Vec3::Zero(), bottomBefore);
}

void MechLocomotion::ManuallySetGround(Ref<Collider> ground, Vec3 /*groundSpaceNormal*/) {
  const Ref<Collider> previousGround = std::exchange(currentGround, ground);
  // Null is allowed and means no ground, but RecordGroundPose needs one. The next
  // UpdateGroundedness replaces whatever is set here.
  if (ground && ground != previousGround) RecordGroundPose();
}

void MechLocomotion::RecordGroundPose() {
  const VPTransform pose = GetGroundPose(*currentGround);
  lastGroundPos = pose.position;
  lastGroundRot = pose.rotation;
}

void MechLocomotion::CheckHandleMovingPlatform() {
  if (!characterController->IsGrounded() || !currentGround) return;
  if (currentGround->GetSceneObject()->GetLayer() != GameLayers::kExteriorFixed) return;
  TransformChangedResetterExtensions::ResetHasChanged(currentGround->GetTransform());

  const VPMech& mech = *VPGlobals::GetMech();
  const bool inTransition = VPGlobals::IsPlayingBodyTransition();
  const bool isPossessed = VPGlobals::GetBodyMode() == BodyMode::Mech;
  // The pivot is the point the platform has to carry along: the controller, the transition's own
  // pivot, or the player's camera when possessed.
  Vec3 pivot = characterController->GetTransform()->GetPosition();
  if (inTransition) {
    pivot = mech.transitioner->MechTransitionPivot;
  } else if (isPossessed) {
    pivot = VPGlobals::GetCameraAccess().GetPosition(true);
  }

  // Ground that stands still gives exactly no turn, whatever the rounding of its rotation.
  const VPTransform ground = GetGroundPose(*currentGround);
  const bool hasTurned = !ground.rotation.ExactlyEquals(lastGroundRot);
  const Quat turn = hasTurned ? ground.rotation * lastGroundRot.Inverse() : Quat::Identity();
  const Vec3 arm = pivot - lastGroundPos;
  // The second part is the arc that a turning platform adds away from its origin. With the pivot 3
  // m out, a turn of 10 degrees shifts it by about 0.52 m even if the platform's origin stays put.
  const Vec3 delta = (ground.position - lastGroundPos) + (turn * arm - arm);
  // Only the turn about the vertical is passed on, so a tilting platform shifts the mech without
  // tipping it.
  const float yaw = ZoUtil::GetSignedTwist(turn, Vec3::Up());

  if (inTransition) {
    // During a transition the transitioner takes the movement, and neither root is moved here.
    mech.transitioner->AddMovingPlatformDelta(delta, yaw);
  } else {
    ApplyTeleportDelta(delta);
    ApplyYRotationDelta(yaw, true);
    // Being carried also uses up the transition blend, from 1 to 0 in about 0.67 s. When possessed
    // only a turn does so, not a plain shift.
    if ((!isPossessed && delta != Vec3::Zero()) || turn != Quat::Identity()) {
      remainingTransitionBlend -= kPlatformBlendRate * Time::Delta();
    }
  }
  // The legs get the same movement in every case, as the calls above go to the transitioner or the
  // roots.
  mech.legsIKController->ApplyMovingPlatformDelta(delta, yaw);
  AccumulatedMovingPlatformDelta += delta;
  AccumulatedMovingPlatformTimeDelta += Time::Delta();
  // The next step measures from here; without this the same movement would be applied again.
  lastGroundPos = ground.position;
  lastGroundRot = ground.rotation;
}

void MechLocomotion::ApplyTeleportDelta(Vec3 delta) {
  const float distance = delta.Length();
  if (distance > kLoggedTeleport) {
    Log::Info("<color=teal>Apply Teledelt:</color> {0}",
              fmt::format("({:.2f}, {:.2f}, {:.2f})", delta.x, delta.y, delta.z));
  }
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    VPGlobals::GetPlayerRoot()->Translate(delta);
    return;
  }
  if (distance < kShortestTeleport) return;
  SceneObject& body = *characterController->GetSceneObject();
  const int layer = body.GetLayer();
  // The layer is switched only for this move, so that obstacles do not stop it, and must be put
  // back or the mech would go on without collision.
  body.SetLayer(GameLayers::kNoCollision);
  characterController->Move(delta);
  body.SetLayer(layer);
}

void MechLocomotion::ApplyYRotationDelta(float yRotAng, bool forceShoulderRotation) {
  if (yRotAng == 0.0f) return;
  const Quat turn = Quat::AngleAxis(yRotAng, Vec3::Up());
  const VPMech& mech = *VPGlobals::GetMech();
  if (VPGlobals::GetBodyMode() == BodyMode::Data) {
    mech.motionRoot->Rotate(turn);
    return;
  }
  // The shoulders get a turn of their own only on request, as the moving platform makes.
  if (forceShoulderRotation) mech.handManager->armShouldersRoot->Rotate(turn);
  // Turning about the feet keeps the player on the spot; the root may lie elsewhere and then
  // swings round them.
  VPGlobals::GetPlayerRoot()->RotateAround(VPGlobals::GetPlayer()->GetFeetPosition(), Vec3::Up(),
                                           yRotAng);
}

}  // namespace vp
