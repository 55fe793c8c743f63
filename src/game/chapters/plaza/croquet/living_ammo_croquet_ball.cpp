/*
 * Steers a ball on legs after a goal point and plays the sounds of its trips. EveryFrame asks
 * FindTarget for the goal, moves the physics mover's target there, and switches walking off within
 * reachRadius and on again beyond it, unless the ball is held. Being shot out, the first impact
 * after that and the next arrival move sfxState on in that order, so the impact and return sounds
 * play at most once per shot.
 */
#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/croquet/legs.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

namespace {

constexpr float kPersonalOffset = 0.5f;   // metres off the common target
constexpr float kCatchupHeight = 1.25f;   // metres above the catch-up point
constexpr float kCatchupSpread = 1.5f;    // metres around it
constexpr float kTargetRayLift = 2.0f;    // metres above the point in front of the mech
constexpr float kTargetRayLength = 4.0f;  // metres
constexpr LayerMask kTargetGround = 1 << 10;

// A unit vector with no height, so scaling it gives a point on a circle of that radius, not
// somewhere inside it.
Vec3 RandomLevelDirection() {
  const float angle = Random::Range(0.0f, 360.0f);
  return Quat::AngleAxis(angle, Vec3::Up()) * Vec3::Forward();
}

}  // namespace

VP_DESCRIBE(LivingAmmoCroquetBall, VPObjectBehavior) {
  VP_FIELDS(physicsMover, legs, rb, movementType, inFrontOfMechDistance, reachRadius, killFloor,
            sfx_FirstApproach, sfx_SuckedIn, sfx_Ejected, sfx_Return, sfx_HitWeakSpot,
            sfx_HitNonWeakSpot);
  VP_OPERATIONS(Initialize, EnableWalk, DisableWalk, MoveToDiscreetCatchup);
  VP_READOUT("shouldWalk", self.shouldWalk);
  VP_READOUT("sfxState", self.sfxState);
}

void LivingAmmoCroquetBall::Initialize() {
  // Picked here and kept, so the ball's place beside the shared target does not jump from frame to
  // frame.
  personalTargetOffset = RandomLevelDirection() * kPersonalOffset;
  EnableWalk();
}

void LivingAmmoCroquetBall::EnableWalk() {
  shouldWalk = true;
  legs->col->SetEnabled(true);
  legs->canWalk = true;
  physicsMover->SetEnabled(true);
}

void LivingAmmoCroquetBall::DisableWalk() {
  shouldWalk = false;
  legs->col->SetEnabled(false);
  legs->canWalk = false;
  physicsMover->SetEnabled(false);
  // With the mover off, leftover speed would carry the ball on past its place.
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
}

void LivingAmmoCroquetBall::GoToCustomTarget(Vec3 target, bool usePersonalOffset) {
  customTarget = target;
  movementType = MovementType::CustomTarget;
  shouldApplyPersonalOffset = usePersonalOffset;
}

void LivingAmmoCroquetBall::MoveToDiscreetCatchup() {
  const Vec3 place = CharmedLarvaeManager::GetDiscreetCatchupLocation() +
                     Vec3::Up() * kCatchupHeight + RandomLevelDirection() * kCatchupSpread;
  // Body and transform are both set so that they agree at once; clearing the velocities below
  // drops the speed of a fall that brought the ball here.
  rb->SetPosition(place);
  GetTransform()->SetPosition(place);
  GetSceneObject()->SetActive(true);
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
}

Vec3 LivingAmmoCroquetBall::FindTarget() {
  if (movementType == MovementType::CustomTarget) {
    return shouldApplyPersonalOffset ? customTarget + personalTargetOffset : customTarget;
  }
  // Each ball casts at most one ray a frame; all share the point it finds.
  if (lastTargetRaycastFrame != Time::FrameCount()) {
    lastTargetRaycastFrame = Time::FrameCount();
    const Ref<VPMech> mech = VPGlobals::GetMech();
    const Vec3 ahead =
        mech->motionRoot->GetPosition() + mech->GetRotation()->GetForward() * inFrontOfMechDistance;
    // Covers 2 m above to 2 m below the point: with the point at height 10, ground from 12 down to
    // 8 is found. Without a hit the point itself serves.
    const RayHit hit = Physics::Raycast(Ray(ahead + Vec3::Up() * kTargetRayLift, Vec3::Down()),
                                        kTargetRayLength, kTargetGround);
    lastMechTarget = hit ? hit.point : ahead;
  }
  return lastMechTarget + personalTargetOffset;
}

void LivingAmmoCroquetBall::EveryFrame() {
  const Vec3 target = FindTarget();
  const Ref<Transform> goal = physicsMover->_target;
  const Vec3 here = GetTransform()->GetPosition();
  // Measured to where the goal stood before this frame's move, and squared to spare a root: a
  // reachRadius of 0.75 m compares against 0.5625.
  const float sqrDistance = (here - goal->GetPosition()).LengthSquared();
  goal->SetPosition(target);
  const bool arrived = sqrDistance < reachRadius * reachRadius;
  if (arrived && shouldWalk) {
    DisableWalk();
  } else if (!arrived && !shouldWalk && !legs->isGrabbed()) {
    EnableWalk();
  }
  if (arrived && sfxState == SfxState::AwaitReturn) {
    PlayAttached(sfx_Return);
    sfxState = SfxState::DidReturn;
  } else if (arrived && sfxState == SfxState::AwaitFirstApproach) {
    PlayAttached(sfx_FirstApproach);
    sfxState = SfxState::DidFirstApproach;
  }
  if (here.y < killFloor) MoveToDiscreetCatchup();
}

void LivingAmmoCroquetBall::PlayAttached(const Ref<VPAudioEvent>& sound) {
  if (sound) sound->PlayEvent(GetTransform());
}

// EveryFrame leaves walking off while legs->isGrabbed() holds; once let go outside reachRadius,
// the ball sets off again.
void LivingAmmoCroquetBall::OnGrabInitialize(IGrabber& /*newGrabber*/) { DisableWalk(); }

void LivingAmmoCroquetBall::OnVacuumIn(ShopVacTool& /*tool*/) { PlayAttached(sfx_SuckedIn); }

void LivingAmmoCroquetBall::OnRegurgitate(RegurgitationDestination /*dest*/, Vec3 /*positionHint*/,
                                          bool& positionHintUsed) {
  PlayAttached(sfx_Ejected);
  // Arms OnCollisionEntered for one impact, and holds back the return sound until that impact has
  // come.
  sfxState = SfxState::Ejected;
  positionHintUsed = false;
}

void LivingAmmoCroquetBall::OnCollisionEntered(const Collision& collision) {
  if (sfxState != SfxState::Ejected) return;
  sfxState = SfxState::AwaitReturn;
  // An impact without a body counts as no weak spot.
  const bool weakSpot =
      collision.body && collision.body->GetSceneObject()->FindComponent<VulnerablePointSculpture>();
  PlayAttached(weakSpot ? sfx_HitWeakSpot : sfx_HitNonWeakSpot);
}

}  // namespace vp
