/*
 * Carries the mech's body, shoulders and hips between their first-person places and those of the
 * whole body seen from outside. The first-person poses are recorded at the start; each frame then
 * sets the blend, and the hips and the limb roots are placed by it. The same frame update aims the
 * pupil, asks the locomotion for a turn toward a distant headset, and works out idle poses for the
 * hands. The order matters: the pupil's target is set before the pupil is aimed, and the hips are
 * placed before the limbs that are measured from the body.
 */
#include "game/mech/body/roro_3rd_person_body_controller.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/arms/roro_arm_ik.h"
#include "game/mech/body/roro_legs_ik.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

// The mech turns toward a headset that is far enough away, and flies on away from it.
constexpr float kTurnDistance = 5.0f;
// About 21.6 degrees: the headset's forward must be within that angle of the direction from the
// mech to the camera.
constexpr float kFlyingAwayCosine = 0.93f;
constexpr float kSlowestTurn = 15.0f;  // degrees a second
constexpr float kFastestTurn = 45.0f;
// The turn rate grows with the angle still to go: 15 degrees a second near 0, 30 at 22.5 and 45 at
// 45.
constexpr float kFastestTurnAngle = 45.0f;

constexpr float kSwayPace = 0.4f;
constexpr float kSwayDistance = 0.015f;
constexpr float kSwayLook = 15.0f;

/// Where an idle hand rests, and a sine for each axis; all along the axes of the interior.
struct HandSway {
  Vec3 rest;
  Vec3 frequency;
  Vec3 phase;
};
// The frequencies differ between axes and hands, so the hands do not move in step.
constexpr HandSway kLeftSway{
    {-0.55f, -0.25f, 1.25f}, {1.0213562f, 0.9523f, 0.876235f}, {5.235234f, 3.532465f, 2.3476233f}};
constexpr HandSway kRightSway{{0.55f, -0.25f, 1.25f},
                              {0.8924323f, 1.072436f, 0.962436f},
                              {6.2346725f, 1.236234f, 4.6235237f}};

VPTransform GetIdleHandPose(const VPTransform& interior, const HandSway& hand) {
  const Vec3 angles = hand.frequency * kSwayPace * Time::Now() + hand.phase;
  // Keeps the sideways sway on the outer side of the rest position: 0 to 1 for the right hand and
  // -1 to 0 for the left, before scaling. The hands therefore never drift toward each other past
  // their rest.
  const float outward = 0.5f * (Math::Sin(angles.x) + Math::Sign(hand.rest.x));
  const Vec3 sway = Vec3(outward, Math::Sin(angles.y), Math::Sin(angles.z)) * kSwayDistance;
  // The same sway tilts the hand's aim. At its largest it adds 0.015 * 15 = 0.225 along an axis to
  // a forward of length 1.
  return {interior.TransformPoint(hand.rest + sway),
          Quat::LookRotation(interior.rotation * (Vec3::Forward() + sway * kSwayLook))};
}

}  // namespace

VP_DESCRIBE(Roro3rdPersonBodyController, Component) {
  VP_FIELDS(ThirdPersonHeight, BodyIdealOffsetFromFirstPerson, LeftShoulderOrigin,
            RightShoulderOrigin, LeftHipOrigin, RightHipOrigin, DynamicExteriorRoot, HipsRoot,
            HatchDoor, PupilRotator, MaxPupilRotAngsX, MaxPupilRotAngsY, XAngMultByY, PupilTarget);
  VP_READOUT("FirstToThirdPersonBlend", self.FirstToThirdPersonBlend);
}

void Roro3rdPersonBodyController::WhenWoken() {
  for (const Ref<Renderer> renderer : FindAllInChildren<Renderer>()) renderer->SetEnabled(false);
}

void Roro3rdPersonBodyController::WhenStarted() {
  const VPMech& mech = *VPGlobals::GetMech();
  const Transform& body = *GetTransform();
  const Transform& parent = *body.GetParent();
  // These values are read from the parent but applied to HipsRoot in PlaceHips, so they fit only
  // if HipsRoot is this body's parent.
  defHipScale = parent.GetLocalScale().x;
  firstPersonHipRootDefPos = parent.GetLocalPosition();
  dynExtDefScale = DynamicExteriorRoot->GetLocalScale().x;

  shoulderL = mech.handManager->leftArmIK->GetTransform();
  shoulderR = mech.handManager->rightArmIK->GetTransform();
  // The hips are known only once the legs have woken, so this cannot move to WhenWoken.
  hipL = mech.legsIKController->LeftLeg.RootObject->GetTransform();
  hipR = mech.legsIKController->RightLeg.RootObject->GetTransform();
  // Recorded in the body's space before any blending moves the limb roots. PlaceLimbRoot turns
  // them back into world positions wherever the body is by then.
  defShoulderL = EvenMoreExtensions::InverseTransformTransform(body, *shoulderL);
  defShoulderR = EvenMoreExtensions::InverseTransformTransform(body, *shoulderR);
  defHipL = EvenMoreExtensions::InverseTransformTransform(body, *hipL);
  defHipR = EvenMoreExtensions::InverseTransformTransform(body, *hipR);

  thirdPersonRenderers = {parent.FindComponent<MeshRenderer>(),
                          mech.handManager->leftArmIK->GetShoulderBallRenderer(),
                          mech.handManager->rightArmIK->GetShoulderBallRenderer()};
  for (const Ref<MeshRenderer> renderer :
       FindAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
    thirdPersonRenderers.push_back(renderer);
  }
  SetRenderersEnabled(false);
}

void Roro3rdPersonBodyController::EveryFrame() {
  if (!locomotion) locomotion = VPGlobals::GetMech()->locomotion;
  const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset;
  const bool isThirdPerson = headset && headset->IsPlayerInside();
  FirstToThirdPersonBlend = isThirdPerson ? 1.0f : 0.0f;
  // Cleared every frame because TurnTowardHeadset can return early; otherwise the last turn would
  // be repeated.
  locomotion->TurnOverrideAngles = 0.0f;
  if (headset && headset->IsHeadsetOn()) {
    // The default target while the headset is on. TurnTowardHeadset replaces its position when the
    // camera is far enough away, so it has to run afterwards.
    EvenMoreExtensions::SetWorldFromWorld(*PupilTarget,
                                          *VPGlobals::GetCameraAccess().GetMainCameraTransform());
    TurnTowardHeadset(headset->GetTransform()->GetForward());
  }
  ZoExtensions::SetActiveGentle(*HatchDoor, VPGlobals::GetBodyMode() == BodyMode::Mech);
  AimPupil();

  PlaceHips();
  PlaceLimbRoot(*shoulderL, defShoulderL, *LeftShoulderOrigin);
  PlaceLimbRoot(*shoulderR, defShoulderR, *RightShoulderOrigin);
  PlaceLimbRoot(*hipL, defHipL, *LeftHipOrigin);
  PlaceLimbRoot(*hipR, defHipR, *RightHipOrigin);
  SwayHands();
  if (isThirdPerson != renderersEnabled) SetRenderersEnabled(isThirdPerson);
}

void Roro3rdPersonBodyController::TurnTowardHeadset(Vec3 headsetForward) {
  const Transform& mechRoot = *VPGlobals::GetMech()->motionRoot;
  const Vec3 camera = VPGlobals::GetCameraAccess().GetPosition(true);
  // Flattened, so a headset high above the mech but close to it sideways counts as near.
  const Vec3 toCamera = (camera - mechRoot.GetPosition()).WithY(0.0f);
  if (toCamera.Length() < kTurnDistance) return;
  if (VPStaticInterior::GetActiveSpace() == VPSpaces::MechInterior) return;

  // Set before the flight direction is tested, so the eye follows a distant camera even when the
  // mech does not turn.
  PupilTarget->SetPosition(camera);
  // The headset's forward is not flattened, so a steep climb or dive stops the turn too.
  if (Dot(headsetForward, toCamera.Normalized()) < kFlyingAwayCosine) return;
  const float yaw = ZoUtil::GetSignedTwist(
      Quat::LookRotation(toCamera) * mechRoot.GetRotation().Inverse(), Vec3::Up());
  const float rate = Math::Lerp(kSlowestTurn, kFastestTurn, Math::Abs(yaw) / kFastestTurnAngle);
  // This frame's share of the turn, which stops at the yaw itself and cannot overshoot. With 22.5
  // degrees to go and a frame of 0.02 s it is 30 * 0.02 = 0.6 degrees.
  locomotion->TurnOverrideAngles = Math::MoveTowards(0.0f, yaw, rate * Time::Delta());
}

void Roro3rdPersonBodyController::AimPupil() {
  const Vec3 direction = GetTransform()->InverseTransformVector(PupilTarget->GetPosition() -
                                                                PupilRotator->GetPosition());
  const Quat look = Quat::FromTo(Vec3::Forward(), direction.Normalized());
  const float yaw =
      Math::Clamp(ZoUtil::GetSignedTwist(look, Vec3::Up()), -MaxPupilRotAngsY, MaxPupilRotAngsY);
  // The room for pitch depends on the clamped yaw. With limits of 40 for yaw and 30 for pitch, a
  // yaw of 20 reads the curve at 0.5; if that gives 0.6, the pitch may reach 18 degrees either
  // way.
  const float pitchLimit =
      XAngMultByY.Evaluate(Math::InverseLerp(0.0f, MaxPupilRotAngsY, Math::Abs(yaw))) *
      MaxPupilRotAngsX;
  const float pitch =
      Math::Clamp(ZoUtil::GetSignedTwist(look, Vec3::Right()), -pitchLimit, pitchLimit);
  PupilRotator->SetLocalEuler({pitch, yaw, 0.0f});
}

void Roro3rdPersonBodyController::PlaceHips() {
  const float blend = FirstToThirdPersonBlend;
  const Ref<Transform> interior = VPGlobals::GetMech()->interiorRoot;
  // Both scales are set before anything is measured, since the ideal point and the body's position
  // can depend on them.
  DynamicExteriorRoot->SetLocalScale(
      Vec3::Splat(Math::Lerp(dynExtDefScale, interior->GetLocalScale().x, blend)));
  HipsRoot->SetLocalScale(Vec3::Splat(Math::Lerp(defHipScale, 1.0f, blend)));

  const Ref<Transform> reference =
      VPGlobals::GetBodyMode() == BodyMode::Mech ? DynamicExteriorRoot : interior;
  // The way from the body to its ideal place. Moving the hips by it carries the body along, and
  // once the body is there it is zero, so nothing builds up from frame to frame.
  const Vec3 toIdeal =
      reference->TransformPoint(BodyIdealOffsetFromFirstPerson) - GetTransform()->GetPosition();
  const Vec3 thirdPerson =
      HipsRoot->GetParent()->InverseTransformPoint(HipsRoot->GetPosition() + toIdeal);
  HipsRoot->SetLocalPosition(Lerp(firstPersonHipRootDefPos, thirdPerson, blend));
  ThirdPersonLocalHipsOffset = HipsRoot->GetLocalPosition() - firstPersonHipRootDefPos;
}

void Roro3rdPersonBodyController::PlaceLimbRoot(Transform& root, const VPTransform& firstPerson,
                                                const Transform& origin) const {
  // Only the position is blended; the recorded rotation and scale are left unused.
  root.SetPosition(Lerp(GetTransform()->TransformPoint(firstPerson.position), origin.GetPosition(),
                        FirstToThirdPersonBlend));
}

void Roro3rdPersonBodyController::SwayHands() {
  const VPTransform interior = *VPGlobals::GetMech()->interiorRoot;
  ThirdPersonHandPosL = GetIdleHandPose(interior, kLeftSway);
  ThirdPersonHandPosR = GetIdleHandPose(interior, kRightSway);
}

void Roro3rdPersonBodyController::SetRenderersEnabled(bool enable) {
  renderersEnabled = enable;
  for (const Ref<Renderer> renderer : thirdPersonRenderers) {
    // An entry can be null, for example when the parent has no mesh renderer.
    if (renderer) renderer->SetEnabled(enable);
  }
}

}  // namespace vp
