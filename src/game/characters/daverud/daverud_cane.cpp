/*
 * Drives the cane's handle toward a desired pose in the physics step and carries one object at a
 * time on the tip. `EveryFrame` picks the idle pose while `wantsIdlePose` is set, and a point
 * target or a skewer switches that choice off. During a skewer the routine moves the handle itself
 * and `shouldOverrideDefaultPoseFollowing` keeps the normal following away. `InitializeFromNpc`
 * has to run first: it supplies the owner, the first pose and the travel speed.
 */
#include "game/characters/daverud/daverud_cane.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

const VPCustomDialogueActionHandle cda_PointCane(
    "Daverud_PointCane", "Points the daverud's cane at a target LookupableObject transform",
    LookupableCdaArgBase("Target Lookupable"));
const VPCustomDialogueActionHandle cda_ClearPointCane("Daverud_ClearPointCane",
                                                      "Clears the daverud cane's point target");

/// The rotation that turns the pose's down axis onto `direction`, applied to the pose.
Quat TurnDownAxisOnto(Quat rotation, Vec3 direction) {
  // `rotation * Down` is a world direction, so the correcting turn goes on the left. Once the axis
  // lies on `direction` the correction is no turn at all, which lets callers repeat this every
  // frame.
  return Quat::FromTo(rotation * Vec3::Down(), direction) * rotation;
}

}  // namespace

VP_DESCRIBE(DaverudCane, Component) {
  VP_FIELDS(handleMotionRoot, tipLocator, gesturalLocator, walkLocator, pointBodyCenterLocator,
            poseResting, skewerSpeed, defaultPoseMatchingVelocity, pointMaxYAmplitude,
            pointRadiusFromBody, stabWindupDist, sfx_cinematicStab, OnGrab, OnRelease);
  VP_OPERATIONS(ClearPointTarget, PlayIdle, CinematicSkewer, Drop);
}

void DaverudCane::InitializeFromNpc(Ref<DaverudNpc> ownerDaverud) {
  daverud = ownerDaverud;
  // Gathered once, so colliders added under the handle later are not in the list.
  GrabberColliders = handleMotionRoot->FindAllInChildren<Collider>();
  currentPoseMatchingVelocity = defaultPoseMatchingVelocity;
  desiredPose = poseResting;
  const Ref<DaverudCane> self = this;
  daverud->SubscribeToOwnLines(cda_PointCane, [self](const VPDialogueAction& action) {
    Ref<LookupableObject> target;
    // If the action's object can't be resolved, the cane keeps its present pose.
    if (LookupableObject::GetFromDgAction(action, 0, target)) self->SetPointTarget(target);
  });
  daverud->SubscribeToOwnLines(cda_ClearPointCane,
                               [self](const VPDialogueAction&) { self->ClearPointTarget(); });
}

void DaverudCane::SetPointTarget(VPSpatialTarget target) {
  pointAtTarget = std::move(target);
  // The pose is a function worked out anew at each read, so the cane keeps pointing at a target
  // that moves.
  desiredPose = VPSpatialTarget(std::function<VPTransform()>([this] {
                                  return GetPointAtTransform(pointAtTarget.GetPosition());
                                }),
                                this);
  currentPoseMatchingVelocity = defaultPoseMatchingVelocity;
  shouldOverrideDefaultPoseFollowing = false;
  wantsIdlePose = false;
  hasSnappedToTargetPose = false;
}

void DaverudCane::ClearPointTarget() {
  pointAtTarget = VPSpatialTarget::None;
  // The handle is not moved here; the next `EveryFrame` picks the idle pose and the physics step
  // travels there.
  wantsIdlePose = true;
  hasSnappedToTargetPose = false;
}

void DaverudCane::SetTargetPose(VPSpatialTarget newPose) {
  SetTargetPose(std::move(newPose), defaultPoseMatchingVelocity);
}

void DaverudCane::SetTargetPose(VPSpatialTarget newPose, float velocity) {
  desiredPose = std::move(newPose);
  currentPoseMatchingVelocity = velocity;
  shouldOverrideDefaultPoseFollowing = false;
  hasSnappedToTargetPose = false;
}

void DaverudCane::PlayIdle() {
  wantsIdlePose = true;
  hasSnappedToTargetPose = false;
}

void DaverudCane::EveryFrame() {
  if (wantsIdlePose && !shouldOverrideDefaultPoseFollowing && daverud) ChooseIdlePose();
}

void DaverudCane::ChooseIdlePose() {
  Ref<Transform> wanted = poseResting;
  // Walking outranks talking: if he does both, the walk pose wins, and resting is what remains
  // when he does neither.
  if (daverud->locomotion && daverud->locomotion->HasTask()) {
    wanted = walkLocator;
  } else if (daverud->dialogueSource && daverud->dialogueSource->IsPlaying()) {
    wanted = gesturalLocator;
  }
  // Without this return the snap flag would be cleared each frame and the handle could not stick
  // to a moving locator.
  if (desiredPose.IsSetAndValid() && desiredPose.WrapsTransform(wanted)) return;
  desiredPose = wanted;
  currentPoseMatchingVelocity = defaultPoseMatchingVelocity;
  hasSnappedToTargetPose = false;
}

void DaverudCane::EveryPhysicsStep() {
  // Comes before the early return so that the held object is still updated while a skewer drives
  // the handle or the cane has reached its goal.
  if (GrabbedObject) GrabbedObject->GrabFixedUpdate();
  if (shouldOverrideDefaultPoseFollowing || HasMatchedDesiredTrans()) return;
  FollowDesiredPose();
}

void DaverudCane::FollowDesiredPose() {
  const VPTransform goal = desiredPose.GetTransform();
  // Once stuck, the handle copies the goal outright and so does not trail behind a locator that
  // moves with his body.
  if (hasSnappedToTargetPose) {
    SetHandlePose(goal);
    return;
  }
  const VPTransform handle = *handleMotionRoot;
  const float distance = Distance(handle.position, goal.position);
  const float step = currentPoseMatchingVelocity * Time::Delta();
  // Turns a speed into a share of the way left. At 5 m/s and a step of 0.02 s the handle may go
  // 0.1 m: from 2 m away the share is 0.05, from 0.1 m or less it is 1, which also avoids dividing
  // by a zero distance. Rotation is blended by the same share, so both arrive together.
  const float share = distance > step ? step / distance : 1.0f;
  const VPTransform next = VPTransform::Lerp(handle, goal, share);
  SetHandlePose(next);
  // At 0.105 m with a 0.1 m step the share is about 0.952, enough to stick from the next step on.
  if (share >= k_snapShare) hasSnappedToTargetPose = true;
}

void DaverudCane::SetHandlePose(const VPTransform& pose) {
  handleMotionRoot->SetPosition(pose.position);
  handleMotionRoot->SetRotation(pose.rotation);
}

// Position and rotation must both match. The goal is read afresh, so a locator that moves away
// sets the following going again.
bool DaverudCane::HasMatchedDesiredTrans() const {
  const VPTransform goal = desiredPose.GetTransform();
  return DistanceSquared(handleMotionRoot->GetPosition(), goal.position) <=
             k_matchedDistance * k_matchedDistance &&
         Angle(handleMotionRoot->GetRotation(), goal.rotation) <= k_matchedAngle;
}

// Places the handle on a circle around the body centre, on the target's side. With the centre at
// height 1.0, a target at 2.5 and an amplitude of 0.3, a third of the rise gives 1.5, which is
// clamped to 1.3. An amplitude of 0 keeps the handle level with the centre.
VPTransform DaverudCane::GetPointAtTransform(Vec3 target) const {
  const Vec3 center = pointBodyCenterLocator->GetPosition();
  // The cane rises a third of the way toward the target's height.
  const float y = Math::Clamp(center.y + (target.y - center.y) / 3.0f,
                              center.y - pointMaxYAmplitude, center.y + pointMaxYAmplitude);
  const Vec3 flat = (target - center).WithY(0.0f).Normalized();
  const Vec3 position = (center + flat * pointRadiusFromBody).WithY(y);
  const Quat look = Quat::LookRotation(target - position, Vec3::Up());
  // The tip lies along the down axis, which is what must point at the target.
  return {position, look * Quat::AngleAxis(-90.0f, Vec3::Right())};
}

RoutineHandle DaverudCane::CinematicSkewer(Ref<VPObject> voiceBox) {
  return GlobalCoroutineContainer::AddThread(CinematicSkewerSequence(voiceBox), this);
}

RoutineHandle DaverudCane::DrawBack(Vec3 stabDirection, float distance, float duration) {
  const VPTransform from = *handleMotionRoot;
  return ZoExtensions::zoTween(
      this,
      [this, from, stabDirection, distance](float t) {
        // The goal itself slides back with `t` and the blend below uses `t` again, so the motion
        // starts gently. From the resting pose with a distance of 0.5 m, at `t` = 0.5 the goal is
        // 0.25 m back and the handle 0.125 m.
        const VPTransform goal(poseResting->GetPosition() - stabDirection * t * distance,
                               TurnDownAxisOnto(handleMotionRoot->GetRotation(), stabDirection));
        const VPTransform pose = VPTransform::Lerp(from, goal, t);
        SetHandlePose(pose);
      },
      duration);
}

Routine DaverudCane::CinematicSkewerSequence(Ref<VPObject> voiceBox) {
  // Set before the first move, as the idle choice and the pose following would otherwise pull the
  // handle away from the routine.
  shouldOverrideDefaultPoseFollowing = true;
  // Fixed here, so the windup and the pull back share one line even if the box moves in between.
  const Vec3 stabDirection =
      (voiceBox->GetTransform()->GetPosition() - poseResting->GetPosition()).Normalized();
  co_yield DrawBack(stabDirection, stabWindupDist, k_windupDuration);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_aimPause, this);

  const Transform& box = *voiceBox->GetTransform();
  while (DistanceSquared(box.GetPosition(), tipLocator->GetPosition()) >
         k_skewerReach * k_skewerReach) {
    // Turning the handle also moves the tip, so the way to the box is measured after the turn.
    handleMotionRoot->SetRotation(TurnDownAxisOnto(
        handleMotionRoot->GetRotation(), box.GetPosition() - handleMotionRoot->GetPosition()));
    const Vec3 toBox = box.GetPosition() - tipLocator->GetPosition();
    // The step is capped at the distance left so that the tip can't overshoot: at 5 m/s and 0.02 s
    // it may go 0.1 m, but with 0.06 m left it goes 0.06 m.
    handleMotionRoot->Translate(toBox.Normalized() *
                                std::min(skewerSpeed * Time::Delta(), toBox.Length()));
    co_yield Wait::NextFrame();
  }

  // On the tip it travels with the mech.
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    voiceBox->GetTransform()->SetParent(mech->staticMechInterior->GetTransform());
  }
  Grab(*voiceBox, tipLocator->GetPosition(), false);
  sfx_cinematicStab->PlayEvent(voiceBox->GetTransform());
  co_yield Wait::Seconds(k_impactPause);

  // Measured from the resting pose, not from the point of impact, so the cane ends behind its rest
  // with the box on the tip.
  co_yield DrawBack(stabDirection, stabWindupDist / 2.0f, k_pullBackDuration);
  // A copy of the pose instead of the transform itself holds the cane where the pull back ended.
  // With the idle choice off it stays there until another pose is asked for.
  desiredPose = VPTransform(*handleMotionRoot);
  shouldOverrideDefaultPoseFollowing = false;
  wantsIdlePose = false;
}

void DaverudCane::Grab(VPObject& obj, Vec3 /*grabPoint*/, bool /*playSound*/) {
  const VPTransform tip = *tipLocator;
  Ref<GrabHandle> handle;
  const Vec3 grip = obj.GetGrabPointFromGrabberPoint(tip.position, *this, handle);
  // A refused grab returns before anything changes, so an object already on the tip stays there.
  if (!obj.GrabInitialize(*this, handle)) return;
  // One object at a time: a second grab lets go of the first.
  if (GrabbedObject && GrabbedObject != Ref<VPObject>(obj)) Drop(false);
  GrabbedObject = obj;
  // Stored in the object's own frame so that `GetHeldObjectAnchor` can find the grip again
  // wherever the object has moved.
  localGrabOffset =
      EvenMoreExtensions::InverseTransformTransform(*obj.GetTransform(), {grip, tip.rotation});
  // While held, the body follows the cane and not gravity or collisions; `Drop` hands it back to
  // physics.
  if (obj.rb) obj.rb->SetKinematic(true);
  OnGrab.Raise(*this, GrabbedObject);
}

void DaverudCane::Drop(bool /*playSound*/) {
  const Ref<VPObject> released = GrabbedObject;
  if (released) {
    if (released->rb) released->rb->SetKinematic(false);
    released->GrabRelease(*this);
  }
  OnRelease.Raise(*this, released);
  // Cleared after the event, so a listener called by it can still get the object from
  // `GetGrabbedObject`.
  GrabbedObject = nullptr;
}

VPTransform DaverudCane::GetHeldObjectAnchor() const {
  if (!GrabbedObject) return *tipLocator;
  return EvenMoreExtensions::TransformTransform(*GrabbedObject->GetTransform(), localGrabOffset);
}

// Call it while an object is held, as `GrabbedObject` is used directly. An object with a rigid
// body is placed through that body, any other through its transform.
void DaverudCane::ExecuteCustomGrabLogic() {
  const VPTransform pose = VPTransform(*tipLocator).TransformTransform(localGrabOffset, 1.0f);
  if (GrabbedObject->rb) {
    pose.applyToRigidbody(*GrabbedObject->rb);
  } else {
    pose.applyToAbsoluteValuesOf(*GrabbedObject->GetTransform());
  }
}

}  // namespace vp
