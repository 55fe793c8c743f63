/*
 * Keeps one foot planted while the body moves, and bends the leg's chain to reach it. An update
 * finds where the foot ought to be, measures how far the planted foot lags behind, then advances a
 * running step or eases the shown foot to the planted one, and lastly solves the chain.
 * footTransform is the planted pose, StepTarget the pose stepped to, and footDisplayTransform the
 * one drawn. Init must come first, as the rest relies on the controller and the rest measurements
 * it stores.
 */
#include "engine/animation/ik/chain_solver.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/math/interpolation.h"
#include "game/core/math/rotation_helpers.h"
#include "game/mech/body/roro_3rd_person_body_controller.h"
#include "game/mech/body/roro_legs_ik.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

/// The ground is looked for this far above and below the floor's level.
constexpr float kGroundReach = 0.5f;
/// A move that is less sideways than this leaves the choice of leg to the turn.
constexpr float kSidewaysAlignment = 0.5f;
// The cosines off the view direction between which footsteps fade in.
constexpr float kSilentCosine = 0.55f;
// As angles these are about 57 and 18 degrees, and a cosine of 0.75, midway, gives a multiplier of
// 0.5.
constexpr float kLoudCosine = 0.95f;

}  // namespace

VP_DESCRIBE(RoroLegsIK::LegIK) { VP_FIELDS(IKSetup, Sole, Side); }

void RoroLegsIK::LegIK::Init(RoroLegsIK& owner) {
  legsController = owner;
  RootObject = IKSetup->GetSceneObject();
  Ankle = IKSetup->bones.at(IKSetup->bones.size() - 1);
  defControllerSpacePos =
      owner.GetTransform()->InverseTransformPoint(IKSetup->target->GetPosition());
  defRootPos = RootObject->GetTransform()->GetLocalPosition();
  ankleToSole = Distance(Sole->GetPosition(), Ankle->GetPosition());
}

// Plants the foot on its target without a step. FindFootTarget also refreshes
// targetOffsetFromUngrounded, so it has to run before that offset is copied.
void RoroLegsIK::LegIK::Reset() {
  IKSetup->RestoreDefaultPose();
  footTransform = footDisplayTransform = FindFootTarget();
  offsetFromUngrounded = targetOffsetFromUngrounded;
  IsStepping = false;
  StepProgress = 0.0f;
}

VPTransform RoroLegsIK::LegIK::FindFootTarget() {
  const RoroLegsIK& legs = *legsController;
  const Vec3 local = defControllerSpacePos + Mirror(legs.footRHeightOffset) +
                     legs.thirdPersonBody->ThirdPersonLocalHipsOffset;
  const Vec3 flat = legs.GetTransform()->TransformPoint(local).WithY(legs.footY);

  VPTransform target(flat, legs.GetTransform()->GetRotation());
  // With footY at 2 the ray finds ground between 2.5 and 1.5. On a miss the target stays level at
  // footY.
  if (const RayHit ground =
          Physics::Raycast({flat + Vec3::Up() * kGroundReach, Vec3::Down()}, 2.0f * kGroundReach,
                           legs.groundMask, Triggers::Ignore)) {
    target.position.y = ground.point.y;
    target.rotation = Quat::FromTo(Vec3::Up(), ground.normal) * target.rotation;
  }
  // Lifted along the tilted up axis, so that the sole and not the ankle meets a slope. The offset
  // below is zero on level ground at footY, and 0.2 upward on a level ledge 0.2 higher.
  target.position += target.GetUp() * ankleToSole;
  targetOffsetFromUngrounded = target.position - (flat + Vec3::Up() * ankleToSole);
  return target;
}

void RoroLegsIK::LegIK::Update() {
  const RoroLegsIK& legs = *legsController;
  Transform& hip = *RootObject->GetTransform();
  // Set afresh from the rest position, or the translations below would pile up from frame to
  // frame.
  hip.SetLocalPosition(defRootPos + Mirror(legs.hipRHeightOffset));

  const float reach = MeasureTarget();
  if (IsStepping) {
    AdvanceStep(reach);
  } else {
    footDisplayTransform =
        VPTransform::Lerp(footDisplayTransform, footTransform, Time::Delta() * legs.FootSnapSpeed);
    hip.Translate(offsetFromUngrounded);
  }
  hip.SetPosition(Lerp(hip.GetPosition(), thirdPersonHipTarget->GetPosition(), legs.GetBlend()));
  Solve();

  const Transform& camera = *VPGlobals::GetCameraAccess().GetMainCameraTransform();
  const Vec3 toFoot = (footDisplayTransform.position - camera.GetPosition()).Normalized();
  SingleLegVolMult =
      Math::InverseLerp(kSilentCosine, kLoudCosine, Dot(camera.GetForward(), toFoot));
}

/// Decides whether it may step. Answers how far off the target is, by distance or by turn: 0 where
/// a step may start, and 1 where it may end.
float RoroLegsIK::LegIK::MeasureTarget() {
  const RoroLegsIK& legs = *legsController;
  StepTarget = FindFootTarget();
  const Vec3 toTarget = StepTarget.position - footTransform.position;
  ToTargetDelta = toTarget.Length();
  const float turn = ZoUtil::GetSignedTwist(StepTarget.rotation * footTransform.rotation.Inverse(),
                                            StepTarget.GetUp());

  const float scale = legs.GetDistanceMult();
  // With a start of 0.1, a finish of 0.3 and a scale of 2, a distance of 0.4 gives (0.4 - 0.2) /
  // 0.4 = 0.5. The result is not clamped, and AdvanceStep relies on values above 1 to finish a
  // manual step.
  const auto ratio = [scale](float value, float start, float finish) {
    return (value - scale * start) / (scale * (finish - start));
  };
  const float byDistance = ratio(ToTargetDelta, legs.StepStartThreshold, legs.StepFinishThreshold);
  const float byTurn =
      ratio(Math::Abs(turn), legs.StepStartAngsThreshold, legs.StepFinishAngsThreshold);

  ToTargetAlignment = GetSideSign() * Dot(legs.GetTransform()->GetRight(), toTarget.Normalized());
  // The limit is the cosine of 60 degrees. Past it the alignment holds a signed turn instead of a
  // cosine, which is on another scale.
  if (Math::Abs(ToTargetAlignment) < kSidewaysAlignment || byTurn > byDistance) {
    ToTargetAlignment = turn * GetSideSign();
  }

  // An automatic step runs on even if the target comes back within the start thresholds. A manual
  // one is dropped then, and Update eases the shown foot back to the old plant.
  CanStep = ToTargetDelta > scale * legs.StepStartThreshold ||
            Math::Abs(turn) > scale * legs.StepStartAngsThreshold || (IsStepping && autoStep);
  if (!CanStep) {
    StepProgress = 0.0f;
    IsStepping = false;
  }
  return Math::Max(byDistance, byTurn);
}

// Clearing stepDur keeps the previous step's time out of FinishStep. The left leg is told by its
// address, so this must be the controller's own member and not a copy.
void RoroLegsIK::LegIK::StartStep(bool automatic) {
  stepDur.reset();
  legsController->lastSteppedLeft = this == &legsController->LeftLeg;
  stepStartTime = Time::Now();
  IsStepping = true;
  autoStep = automatic;
}

void RoroLegsIK::LegIK::AdvanceStep(float reach) {
  const RoroLegsIK& legs = *legsController;
  const float elapsed = Time::Now() - stepStartTime;
  if (reach > 1.0f) stepDur = elapsed;
  // A manual step follows the body, but no faster than its minimum duration: a reach of 0.8 after
  // 0.1 of 0.4 seconds gives 0.25.
  const float paced = autoStep ? elapsed / legs.autoStepDuration
                               : Math::Min(reach, elapsed / legs.GetActualMinManualStepDuration());
  // However slowly the body moves, the step is over at the timeout.
  const float forced =
      1.0f + (elapsed - legs.GetActualManualStepTimeout()) / legs.GetActualMaxAutoStepDuration();
  // With a timeout of 1 second and a longest automatic step of 0.5, the forced part is 0 at 0.5
  // seconds, 0.5 at 0.75 and 1 at the timeout.
  const float progress = Math::Max(paced, forced);
  StepProgress = autoStep ? ZoUtil::EaseExp(progress, ZoUtil::EasingFunctions::EaseOut,
                                            legs.AutoStepSnapFactor)
                          : Math::Clamp01(progress);

  const auto sample = [this](const Curve& manual, const Curve& automatic) {
    return (autoStep ? automatic : manual).Evaluate(StepProgress);
  };
  const float way = sample(legs.StepDisplaceCurve, legs.AutoStepDisplaceCurve);
  const float lift = sample(legs.StepHeightCurve, legs.AutoStepHeightCurve) * legs.StepHeight;
  const float tilt = sample(legs.StepRotCurve, legs.AutoStepRotCurve) * legs.FootLiftTilt;
  footDisplayTransform = VPTransform::LerpUnclamped(footTransform, StepTarget, way);
  footDisplayTransform.position += legs.GetTransform()->GetUp() * lift;
  footDisplayTransform.rotation *= Quat::AngleAxis(tilt, Vec3::Right());
  RootObject->GetTransform()->Translate(
      Lerp(offsetFromUngrounded, targetOffsetFromUngrounded, StepProgress));

  if (progress <= 1.0f) return;
  if (!stepDur) stepDur = elapsed;
  FinishStep();
}

void RoroLegsIK::LegIK::FinishStep() {
  RoroLegsIK& legs = *legsController;
  StepProgress = 0.0f;
  IsStepping = false;
  CanStep = false;
  footTransform = StepTarget;
  offsetFromUngrounded = targetOffsetFromUngrounded;
  ++legs.nSteps;

  const float quickest = legs.GetActualMinAutoStepDuration();
  const float slowest = legs.GetActualMaxAutoStepDuration();
  // With manual steps of 0.2 to 0.6 seconds and automatic ones of 0.1 to 0.6, a manual step of 0.4
  // sets the automatic duration to 0.35.
  if (!autoStep) {
    // The other foot follows as briskly.
    legs.autoStepDuration =
        Math::Lerp(quickest, slowest,
                   Math::InverseLerp(legs.GetActualMinManualStepDuration(), slowest, *stepDur));
  }
  legs.PlayFootstep(Sole, Math::InverseLerp(quickest, slowest, *stepDur));
}

void RoroLegsIK::LegIK::Solve() {
  footDisplayTransform.applyToAbsoluteValuesOf(*IKSetup->target);
  // Solving from the default pose keeps the last frame's result out of this one. The ankle is
  // turned again afterwards, since the solve may have moved it.
  IKSetup->RestoreDefaultPose();
  if (legsController->PreRotateAnkle) Ankle->SetRotation(footDisplayTransform.rotation);
  IKSetup->Solve();
  Ankle->SetRotation(footDisplayTransform.rotation);
}

// Shifts first and turns second, so the pivot is given as it stands after the shift. StepTarget is
// not carried, as Update finds it anew.
void RoroLegsIK::LegIK::MoveWithGround(Vec3 groundDelta, Quat turn, Vec3 pivot) {
  const auto carry = [&](const VPTransform& foot) {
    return VPTransform(pivot + turn * (foot.position + groundDelta - pivot),
                       (turn * foot.rotation).Normalized());
  };
  footTransform = carry(footTransform);
  footDisplayTransform = carry(footDisplayTransform);
}

}  // namespace vp
