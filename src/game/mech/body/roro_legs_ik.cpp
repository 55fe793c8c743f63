/*
 * Keeps the legs under the mech's shoulders and decides which foot steps next. After every frame
 * it shows or hides the legs, places the body and derives height offsets from its distance to the
 * floor, updates both legs and then picks a step. The parity of nSteps drives the choice: an even
 * count waits for a foot that is free to make a manual step, an odd one makes the other foot
 * follow. The blend of the third-person body scales step distances and durations and can show the
 * legs by itself.
 */
#include "game/mech/body/roro_legs_ik.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/body/roro_3rd_person_body_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

/// The volume of the quickest step, against that of the slowest.
constexpr float kQuickStepVolume = 0.6f;

}  // namespace

VP_DESCRIBE(RoroLegsIK, Component) {
  VP_FIELDS(LeftLeg, RightLeg, MinHeight, MaxHeight, MinHeightFootOffsetR, MaxHeightFootOffsetR,
            MinHeightHipOffsetR, MaxHeightHipOffsetR, HeightOffsetCurve, DoHeightCorrection);
  VP_FIELDS(StepHeight, StepHeightCurve, StepRotCurve, StepDisplaceCurve, StepStartThreshold,
            StepFinishThreshold, StepStartAngsThreshold, StepFinishAngsThreshold,
            MinManualStepDuration, MinAutoStepDuration, MaxAutoStepDuration, ManualStepTimeout,
            FootLiftTilt, FootSnapSpeed);
  VP_FIELDS(TestAutoSteps, AutoStepHeightCurve, AutoStepRotCurve, AutoStepDisplaceCurve,
            AutoStepSnapFactor, ThirdPersonStepDistanceMult, ThirdPersonStepDurationMult,
            PreRotateAnkle, FootStepAudio);
  VP_OPERATIONS(Reset, HandleMXRModeChange);
  VP_READOUT("nSteps", self.nSteps);
  // After the hand manager has placed the shoulders.
  VP_ORDER(100);
}

void RoroLegsIK::WhenWoken() {
  groundMask = LayerMask::Of(
      {GameLayers::kExteriorDynamic, GameLayers::kExteriorFixed, GameLayers::kMechWalkable});
  LeftLeg.Init(*this);
  RightLeg.Init(*this);
}

void RoroLegsIK::WhenStarted() {
  const VPMech& mech = *VPGlobals::GetMech();
  shoulders = mech.handManager->armShouldersRoot;
  thirdPersonBody = mech.thirdPersonBodyController;
  // The resting place relative to the shoulders, from which PlaceBody restores the body each
  // frame.
  defPos = shoulders->InverseTransformPoint(GetTransform()->GetPosition());
  // The authored volume is kept because PlayFootstep overwrites it in the event's data. Scaling
  // the current value instead would make the steps fade from one to the next.
  if (FootStepAudio) defStepAudio = FootStepAudio->GetData().volume;
  LeftLeg.thirdPersonHipTarget = thirdPersonBody->LeftHipOrigin;
  RightLeg.thirdPersonHipTarget = thirdPersonBody->RightHipOrigin;
}

float RoroLegsIK::GetBlend() const { return thirdPersonBody->FirstToThirdPersonBlend; }

float RoroLegsIK::GetDistanceMult() const {
  return Math::Lerp(1.0f, ThirdPersonStepDistanceMult, GetBlend());
}

float RoroLegsIK::GetDurationMult() const {
  return Math::Lerp(1.0f, ThirdPersonStepDurationMult, GetBlend());
}

void RoroLegsIK::AfterFrame() {
  // The third-person mech of the flat screen has legs of its own.
  const bool isPossessed =
      VPGlobals::GetBodyMode() == BodyMode::Mech && VPGlobals::I->currentGameMode == VPGameMode::VR;
  // hardDisable affects only the possessed view; any third-person blend above 0 still shows the
  // legs.
  const bool active = (isPossessed && !hardDisable) || GetBlend() > 0.0f;
  const bool changed = active != LeftLeg.RootObject->IsActiveSelf();
  if (changed) {
    LeftLeg.RootObject->SetActive(active);
    RightLeg.RootObject->SetActive(active);
  }
  if (!active) return;

  // Has to precede the legs' update, which should see this frame's body, floor height and offsets.
  PlaceBody();
  if (changed) Reset();  // only now: the floor and the body may be far from where they were
  LeftLeg.Update();
  RightLeg.Update();
  ChooseStep();
}

void RoroLegsIK::PlaceBody() {
  Transform& body = *GetTransform();
  body.SetPose(shoulders->TransformPoint(defPos), shoulders->GetRotation());
  const Ref<Transform> floor = VPGlobals::GetBodyMode() == BodyMode::Mech
                                   ? VPGlobals::GetPlayerRoot()
                                   : VPGlobals::GetMech()->locomotion->GetTransform();
  footY = floor->GetPosition().y;

  const float height = body.GetPosition().y - footY;
  const float clamped = Math::Clamp(height, MinHeight, MaxHeight);
  // From -1 at the low end to 1 at the high end.
  const float stretch =
      2.0f * HeightOffsetCurve.Evaluate(Math::InverseLerp(MinHeight, MaxHeight, clamped)) - 1.0f;
  // Only one end contributes at a time. With heights from 1 to 2 and a straight curve, a height of
  // 1.25 gives 0.25, so a stretch of -0.5 and half of the low offset. At 1.5 there is none.
  hipRHeightOffset =
      stretch < 0.0f ? MinHeightHipOffsetR * -stretch : MaxHeightHipOffsetR * stretch;
  footRHeightOffset =
      stretch < 0.0f ? MinHeightFootOffsetR * -stretch : MaxHeightFootOffsetR * stretch;
  // Moves the body only when its height is out of range: at 2.3 with a maximum of 2, by -0.3.
  if (DoHeightCorrection) body.Translate(Vec3::Up() * (clamped - height));
}

void RoroLegsIK::ChooseStep() {
  // One foot at a time, so the other always carries the mech.
  if (LeftLeg.IsStepping || RightLeg.IsStepping) return;
  if (nSteps % 2 == 1) {
    LegIK& follower = lastSteppedLeft ? RightLeg : LeftLeg;
    if (TestAutoSteps && !follower.CanStep) {
      // Skipping the automatic step makes the count even again, so the next frame can choose a
      // manual one. Without TestAutoSteps the follower steps even when its CanStep is false.
      ++nSteps;
    } else {
      follower.StartStep(true);
    }
  } else if (LeftLeg.CanStep && RightLeg.CanStep) {
    (LeftLeg.ToTargetAlignment > RightLeg.ToTargetAlignment ? LeftLeg : RightLeg).StartStep(false);
  } else {
    // At most one foot can step here. The right is also picked when neither can, hence the second
    // test of CanStep. A lone foot must be on the side the body moves or turns to, whereas with
    // both free the better aligned one goes whatever its sign.
    LegIK& leg = LeftLeg.CanStep ? LeftLeg : RightLeg;
    if (leg.CanStep && leg.ToTargetAlignment > 0.0f) leg.StartStep(false);
  }
}

void RoroLegsIK::PlayFootstep(Ref<Transform> sole, float slowness) {
  // The better seen foot sets the volume for either foot's step; with neither in view, nothing
  // plays.
  const float inView = Math::Max(LeftLeg.SingleLegVolMult, RightLeg.SingleLegVolMult);
  if (!FootStepAudio || inView == 0.0f) return;
  // A slowness of 0 gives 0.6 of the volume, 0.5 gives 0.8 and 1 all of it. With inView at 0.5,
  // the middle case plays at 0.4 of the authored volume.
  FootStepAudio->GetData().volume =
      inView * defStepAudio * Math::Lerp(kQuickStepVolume, 1.0f, slowness);
  FootStepAudio->PlayEvent(sole);
}

void RoroLegsIK::Reset() {
  if (!thirdPersonBody) return;  // it plants the feet by itself once it has started
  // An even count, so the first step after a reset is a manual one and lastSteppedLeft is not
  // consulted.
  nSteps = 0;
  LeftLeg.Reset();
  RightLeg.Reset();
}

void RoroLegsIK::ApplyMovingPlatformDelta(Vec3 groundDelta, float yRotAng) {
  const Quat turn = Quat::AngleAxis(yRotAng, Vec3::Up());
  // Both feet get the same turn and the same pivot, at the shoulders, so they keep their places
  // relative to each other.
  LeftLeg.MoveWithGround(groundDelta, turn, shoulders->GetPosition());
  RightLeg.MoveWithGround(groundDelta, turn, shoulders->GetPosition());
}

}  // namespace vp
