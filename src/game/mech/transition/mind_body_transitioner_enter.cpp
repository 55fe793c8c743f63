/*
 * Carries the player from the interior into the mech. The coroutine waits for a physics step,
 * records the starting poses, then blends from them every frame, growing the rig about the head
 * while the interior and the mech's hands move to meet the view. All blends start from the
 * recorded poses rather than last frame's, so these must be carried along when the ground moves.
 */
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/mind_body_transitioner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {

/// Where things stood, in the world, as the player set out into the mech.
struct MindBodyTransitioner::WayIn {
  Quat playerStartRot;
  Quat playerEndRot;
  Vec3 startCamWPos;
  /// From the rig's root to the camera, at each of the two scales.
  Vec3 startOffsetFromRoot;
  Vec3 startOffsetFromRootScaled;
  /// What brings the grown rig's feet to the height of the mech's.
  Vec3 toCorrectedYDelta;
  Quat startIntRot;
  Vec3 camToIntVec;
  std::array<VPTransform, 2> handStarts;

  // Applies the ground's movement to the recorded start. Offsets and rotations only turn, while
  // the camera point only shifts. The height correction is left alone because it is vertical and
  // the ground turns about the vertical.
  void CarryAlong(const VPTransform& ground) {
    for (Quat* rotation : {&playerStartRot, &playerEndRot, &startIntRot}) {
      *rotation = ground.rotation * *rotation;
    }
    for (Vec3* offset : {&startOffsetFromRoot, &startOffsetFromRootScaled, &camToIntVec}) {
      *offset = ground.rotation * *offset;
    }
    startCamWPos += ground.position;
    for (VPTransform& hand : handStarts) hand = ground + hand;
  }
};

Routine MindBodyTransitioner::C_TransitionToMech() {
  targetBodyMode = BodyMode::Mech;
  movingPlatformDelta = Vec3::Zero();
  co_yield Wait::PhysicsStep();

  WayIn way = BeginWayIn();
  for (float t = 0.0f; t < 1.0f;) {
    // Clamped so that the last step runs at exactly 1. With 0.4 seconds and frames of 0.1, t is
    // 0.25, 0.5, 0.75 and 1.
    t = Math::Clamp01(t + Time::Delta() / transitionDuration);
    StepWayIn(way, t);
    co_yield Wait::NextFrame();
  }

  // The mode is set before the handle is cleared, so GetBodyModeLerp goes from the blend's 1 to
  // the mode's 1 without a jump.
  bodyMode = BodyMode::Mech;
  mechInteriorMotionRoot->SetLocalRotation(Quat::Identity());
  ForceRoomsVisible(false);
  transitionCoroutine = nullptr;
  co_yield Wait::NextFrame();
}

MindBodyTransitioner::WayIn MindBodyTransitioner::BeginWayIn() {
  ForceRoomsVisible(true);
  sfxTransitionToMech->PlayOnSelf();
  mech->controlCenter->Throttle->ResetLever();
  player->SetDataBodyAndHandsActive(false);
  DropFromMindHands();
  VPStaticInterior::SetPlayerSpace(VPSpaces::World, /*keepCameraOffsets=*/true);

  WayIn way;
  way.playerStartRot = playerRoot->GetRotation();
  // Drops the pitch, so that the rig ends upright.
  way.playerEndRot = Quat::LookRotation(playerRoot->GetForward().WithY(0.0f));
  way.startCamWPos = VPCameraAccess::Get().GetPosition(true);
  way.startOffsetFromRoot = way.startCamWPos - playerRoot->GetPosition();
  // Growing from scale 0.1 to 1, for example, turns a head height of 0.16 into 1.6.
  way.startOffsetFromRootScaled = way.startOffsetFromRoot * (playerScaleAsMech / playerScaleAsData);

  const Quat levelling = way.playerEndRot * way.playerStartRot.Inverse();
  // Where the rig's root would end if the head stayed fixed. With the camera at 10 and a scaled
  // offset of 1.6 that is 8.4; a mech at 8 then needs a correction of -0.4.
  const Vec3 grownRoot = way.startCamWPos - levelling * way.startOffsetFromRootScaled;
  way.toCorrectedYDelta = Vec3::Up() * (mechMotionRoot->GetPosition().y - grownRoot.y);

  way.handStarts = {*mech->handManager->leftMechHandRoot, *mech->handManager->rightMechHandRoot};
  way.startIntRot = mechInteriorMotionRoot->GetRotation();
  way.camToIntVec = mechInteriorMotionRoot->GetPosition() - way.startCamWPos;
  _transitionLerp = 0.0f;
  return way;
}

void MindBodyTransitioner::StepWayIn(WayIn& way, float t) {
  way.CarryAlong(TakeMovingPlatformDelta());
  _transitionLerp = t;

  const Quat rigRotation = Slerp(way.playerStartRot, way.playerEndRot, t);
  // The offset was measured in the world at the start rotation, so that rotation is undone before
  // the current one is applied.
  const Vec3 rootToHead = rigRotation * way.playerStartRot.Inverse() *
                          Lerp(way.startOffsetFromRoot, way.startOffsetFromRootScaled, t);
  playerRoot->SetLocalScale(Vec3::Splat(Math::Lerp(playerScaleAsData, playerScaleAsMech, t)));
  playerRoot->SetPose(way.startCamWPos - rootToHead + way.toCorrectedYDelta * t, rigRotation);

  // The interior travels with the view until its eye sits on the camera.
  constexpr float kCameraLead = 0.1f;
  // Read after the rig has moved, so the interior follows this frame's view.
  const VPTransform camera = *VPCameraAccess::Get().GetMainCameraTransform();
  const Vec3 eyeOnCamera =
      camera.TransformPoint({0.0f, -intEyeCenterLocalPos.y,
                             -(interiorTransitionInOffset * kCameraLead + intEyeCenterLocalPos.z)});
  // The interior's starting offset from the camera, kept while the camera moves. The pose below
  // blends away from it.
  const Vec3 carried =
      Lerp(way.startCamWPos, camera.position, t) + way.toCorrectedYDelta * t + way.camToIntVec;
  // Rotation eases out, ahead of position: at t = 0.5 it is already 0.75 of the way.
  mechInteriorMotionRoot->SetPose(
      Lerp(carried, eyeOnCamera, t),
      Slerp(way.startIntRot, camera.rotation, 1.0f - (1.0f - t) * (1.0f - t)));
  MechTransitionPivot = camera.position;

  const MechHandManager& arms = *mech->handManager;
  for (VPInput::Hand hand : kBothHands) {
    // The target is fetched anew each step, so the hands arrive on it even if it moves.
    VPTransform::Lerp(way.handStarts[ToInt(hand)], arms.GetMechPossessionHandTarget(hand), t)
        .applyToAbsoluteValuesOf(*arms.GetMechHandTransforms(hand));
  }
  BlendEyeAndSound(t);
}

}  // namespace vp
