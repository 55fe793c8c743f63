/*
 * Places a camera once at its leader's pose, then eases it after that leader in each AfterFrame.
 * The mech transition's progress becomes one share that drives both offset and field of view, so
 * the two blends stay in step.
 */
#include "game/core/components/aiming/laggy_follow.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(LaggyFollow, Component) {
  VP_FIELDS(transformToMatch, noDutch, dutchCounter, rotationLerp, rotationLerpSpeed,
            transformOffsetInternal, transformOffsetExternal, positionLerp, positionLerpSpeed,
            controlFOV, eFov, iFov, playerOn, playerOff, handsOnly, showPlayer, onlyShowHands);
}

void LaggyFollow::WhenStarted() {
  GetTransform()->SetPose(transformToMatch->GetPosition(), transformToMatch->GetRotation());
  myCam = FindComponent<Camera>();
}

void LaggyFollow::AfterFrame() {
  constexpr float kLead = 1.5f;  // The camera is done at two thirds of the switch.
  // Progress 0.5 gives a share of 0.75, and so a default field of view of 80 - 0.75 * 15 = 68.75.
  const float externalShare =
      Math::Clamp01(kLead * VPPlayerGlobals::Mech->transitioner->GetBodyModeLerp());
  Follow(externalShare);
  if (controlFOV) myCam->fieldOfView = Math::Lerp(iFov, eFov, externalShare);
  // Has to come after Follow, which writes the whole rotation and would bring the roll back.
  if (noDutch) GetTransform()->SetLocalEuler(GetTransform()->GetLocalEuler().WithZ(0.0f));
  myCam->cullingMask = !showPlayer ? playerOff : onlyShowHands ? handsOnly : playerOn;
}

void LaggyFollow::Follow(float externalShare) {
  const Transform& leader = *transformToMatch;
  const Vec3 offset = Lerp(transformOffsetInternal, transformOffsetExternal, externalShare);
  // The leader's own height replaces that of the offset point, so the offset shifts the camera
  // only horizontally.
  const Vec3 position = leader.TransformPoint(offset).WithY(leader.GetPosition().y);
  const Quat rotation = leader.GetRotation() * Quat::AngleAxis(dutchCounter, leader.GetForward());

  Transform& own = *GetTransform();
  // A factor of 1 snaps to the goal; at speed 5, a delta of 0.02 closes a tenth of the gap.
  own.SetPose(
      Lerp(own.GetPosition(), position, positionLerp ? Time::Delta() * positionLerpSpeed : 1.0f),
      Lerp(own.GetRotation(), rotation, rotationLerp ? Time::Delta() * rotationLerpSpeed : 1.0f));
}

}  // namespace vp
