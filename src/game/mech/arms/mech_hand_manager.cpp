/*
 * Poses the mech's hand roots and shoulders, and feeds the rebuild shader effect on the arms. Each
 * physics step takes the hands to the controllers or the 2D controller in mech mode, and to the
 * cockpit levers otherwise, then stores their poses relative to the motion root. AfterFrame moves
 * the shoulders and updates the effect from where the hands now are. Folding the hands away is a
 * routine that writes the same hand roots, so the physics step leaves them alone while
 * `isHidingHands` is set. The moved flags and time stamps decide whether a possessed arm stays
 * folded, swings out or is on its target at once.
 */
#include "game/mech/arms/mech_hand_manager.h"

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_tool_manager.h"
#include "game/mech/arms/roro_arm_ik.h"
#include "game/mech/body/roro_3rd_person_body_controller.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

namespace vp {

VP_DESCRIBE(MechHandManager, Component) {
  VP_FIELDS(_debugAllToolsUnlocked, toolManager, armShouldersRoot, leftArmIK, rightArmIK,
            leftMechHandRoot, rightMechHandRoot, leftArmRenderers, rightArmRenderers,
            leftArmColliders, rightArmColliders);
  VP_FIELDS(minShoulderRotateAngle, maxShoulderRotateAngle, minShoulderRotateSpeed,
            maxShoulderRotateSpeed, shoulderMoveSpeed, handHideXDisplacement);
  VP_FIELDS(RebuildDist, RebuildDistPointToCenterOffset, RebuildWidth, RebuildLines);
  VP_OPERATIONS(IterateTool, SwapTool, SetToolQuickForMechHand, DisableAllTools, EnableTools,
                SetIsHidingHideHands, ForceRefreshHandRoots);
  VP_READOUT("leftTool", std::string(self.GetToolForMechHand(VPInput::Hand::left)->GetToolName()));
  VP_READOUT("rightTool",
             std::string(self.GetToolForMechHand(VPInput::Hand::right)->GetToolName()));
  VP_ORDER(5);  // after the mech has moved
}

namespace {

// Compared with a squared length, so the threshold is a speed of about 0.07.
constexpr float kMovingSpeedSquared = 0.005f;
constexpr float kIdleTimeToHide = 2.0f;  // seconds
constexpr float kSwingOutTime = 0.25f;
// As a first-move time this puts the swing-out long past its end, so the hand starts on its target
// instead of swinging to it.
constexpr float kLongAgo = -100000.0f;
constexpr float kHideTime = 0.5f;
constexpr float kHiddenHandDrop = 0.5f;      // below the interior root
constexpr float kShouldersForward = 0.425f;  // of the interior root
constexpr float kPlugGunRebuildScale = 1.05f;
constexpr float kClawRebuildScale = 0.95f;
constexpr float kPossessedRebuildLift = 3.0f;

bool IsMoving(VPInput::Hand controller) {
  return VPInput::GetFinessedVelocity(controller).LengthSquared() > kMovingSpeedSquared;
}

float OutwardSign(VPInput::Hand arm) { return arm == VPInput::Hand::right ? 1.0f : -1.0f; }

// Crossing is its own inverse, so the same call turns an arm into its controller and a controller
// into its arm.
VPInput::Hand CrossedIf(bool crossed, VPInput::Hand hand) {
  if (!crossed) return hand;
  return hand == VPInput::Hand::left ? VPInput::Hand::right : VPInput::Hand::left;
}

/// Level, and still defined for a head that looks straight up or down.
Quat GetHeading(Quat head) {
  // Straight down gives 1 and the probe becomes the head's up axis, which then points where the
  // player faces. Straight up gives -1 and the probe becomes the down axis, for the same reason. A
  // level head gives 0 and keeps plain forward. Without this the flattened vector would shrink to
  // nothing at both extremes.
  const float lookingDown = Dot(head * Vec3::Forward(), Vec3::Down());
  const Vec3 probe =
      Lerp(Lerp(Vec3::Forward(), Vec3::Up(), lookingDown), Vec3::Down(), -lookingDown);
  return Quat::LookRotation((head * probe).WithY(0.0f).Normalized());
}

}  // namespace

void MechHandManager::WhenWoken() {
  // With no control center `levers` stays empty, which is why later code tests it before following
  // a lever.
  if (const Ref<MechControlCenter> center = VPGlobals::GetMech()->controlCenter) {
    levers = center->ArmLevers;
  }
  handParent = leftMechHandRoot->GetParent();
  for (Ref<Collider> collider : leftArmColliders) armCollidersToToolSide[collider] = Hand::left;
  for (Ref<Collider> collider : rightArmColliders) armCollidersToToolSide[collider] = Hand::right;
}

void MechHandManager::WhenStarted() {
  // The shoulders otherwise cover only a share of the way each frame, so a start in mech mode puts
  // them at the head at once. Only the yaw is taken, to keep them level.
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    VPCameraAccess& camera = VPGlobals::GetCameraAccess();
    armShouldersRoot->SetPose(camera.GetPosition(true),
                              Quat::Euler(0.0f, camera.GetRotation(true).ToEuler().y, 0.0f));
  }
  for (Hand arm : kBothHands) {
    std::shared_ptr<MaterialGroup>& group = rebuildMatGroups[ToInt(arm)];
    group = VPMaterialManager::GetNewMaterialGroup(
        arm == Hand::left ? "Left Arm Tools" : "Right Arm Tools", false);
    if (!group) continue;
    // Inactive renderers are included so that tools hidden at the start get the effect too. The
    // group is filled only here, so a renderer put under a hand later does not join it.
    for (Ref<Renderer> renderer :
         GetMechHandTransforms(arm)->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
      group->AddRenderer(renderer);
    }
    group->SetShaderFeatures(VPShaderFeatures::Rebuild, true);
  }
}

void MechHandManager::WhenDestroyed() {
  for (std::shared_ptr<MaterialGroup>& group : rebuildMatGroups) {
    // The slot is emptied before the group goes back, so no pointer to a pooled group is left
    // behind.
    if (group) std::exchange(group, nullptr)->ReturnToPool();
  }
}

Ref<Transform> MechHandManager::GetMechHandTransforms(Hand side) const {
  return side == Hand::left ? leftMechHandRoot : rightMechHandRoot;
}

VPTransform MechHandManager::GetMechHandTransformsDirect(Hand side) const {
  return EvenMoreExtensions::TransformTransform(
      *VPGlobals::GetMech()->motionRoot, Pick(side, leftMechHandDirectT, rightMechHandDirectT));
}

const std::vector<Ref<Renderer>>& MechHandManager::GetArmRenderers(Hand hand) const {
  return hand == Hand::left ? leftArmRenderers : rightArmRenderers;
}

bool MechHandManager::GetArmSideFromCollider(Ref<Collider> collider, Hand& side) const {
  const auto found = armCollidersToToolSide.find(collider);
  if (found == armCollidersToToolSide.end()) return false;
  side = found->second;
  return true;
}

MechHandManager::Hand MechHandManager::GetDrivingHand(Hand arm) {
  return CrossedIf(VPGlobals::GetMech()->transitioner->GetExteriorHandsFlipped(), arm);
}

void MechHandManager::Initialize2D(Ref<VP2DMechArmController> controller) {
  _isIn2dMode = true;
  _2dMechArmController = controller;
}

void MechHandManager::ForceRefreshHandRoots() {
  // The hands go first because AfterFrame computes the rebuild effect from their poses. In mech
  // mode this also moves the shoulders one more step towards the head.
  UpdateRootAndHands();
  AfterFrame();
}

void MechHandManager::UpdateRootAndHands() {
  // Stamped by controller, in both body modes and even while the hands are hidden, because
  // OnTransitionToMech later asks how long each controller has been at rest.
  for (Hand controller : kBothHands) {
    if (IsMoving(controller))
      Pick(controller, timeLastMovedLeft, timeLastMovedRight) = VPTimeInfo::Now();
  }
  if (!isHidingHands) {
    if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
      FollowControllers();
    } else if (!levers.empty()) {
      for (Hand arm : kBothHands) FollowLever(arm);
    }
  }
  // Stored even when nothing above moved the hands, so the direct poses also keep up with the hide
  // routine.
  StoreDirectHandPoses();
}

void MechHandManager::StoreDirectHandPoses() {
  const Transform& motionRoot = *VPGlobals::GetMech()->motionRoot;
  for (Hand arm : kBothHands) {
    Pick(arm, leftMechHandDirectT, rightMechHandDirectT) =
        EvenMoreExtensions::InverseTransformTransform(motionRoot, *GetMechHandTransforms(arm));
  }
}

// Only places the hands: the movement stamps and the tool routing wait for the physics step.
// Storing the direct poses again keeps GetMechHandTransformsDirect in agreement with the hand
// roots.
void MechHandManager::FollowPossessionTargetsNow() {
  if (isHidingHands || VPGlobals::GetBodyMode() != BodyMode::Mech) return;
  PlaceHandsOnTargets();
  StoreDirectHandPoses();
}

void MechHandManager::FollowControllers() {
  for (Hand side : kBothHands) {
    const Hand controller = GetDrivingHand(side);
    // Repeated every step, so when the player's hands cross or uncross the tools change controller
    // without a separate event.
    toolManager->UpdateActiveToolForDataHand(GetToolForMechHand(side), controller);
    bool& hasMoved = Pick(side, movedLeftInMechYet, movedRightInMechYet);
    // The flag latches, so the first-move time is written once and the swing-out is timed from it.
    // OnTransitionToMech sets the flag afresh.
    if (!hasMoved && IsMoving(controller)) {
      hasMoved = true;
      Pick(side, timeFirstMovedLeft, timeFirstMovedRight) = VPTimeInfo::Now();
    }
  }
  PlaceHandsOnTargets();
}

void MechHandManager::PlaceHandsOnTargets() {
  // During a transition the hand roots keep the pose they have.
  if (VPGlobals::GetMech()->transitioner->IsPlayingTransition()) return;
  for (Hand side : kBothHands) {
    GetMechPossessionHandTarget(side).applyToAbsoluteValuesOf(*GetMechHandTransforms(side));
  }
}

void MechHandManager::FollowLever(Hand arm) {
  MindMechArmLever& lever = *levers.at(ToInt(arm));
  const Ref<Roro3rdPersonBodyController> body = VPGlobals::GetMech()->thirdPersonBodyController;
  const float blend = body ? body->FirstToThirdPersonBlend : 0.0f;
  // The third-person pose must reach the hand even when the lever does not control it, so any
  // blend above 0 carries on. With neither, the hand stays where it was.
  if (!lever.ShouldBeControllingHands() && blend <= 0.0f) return;

  VPTransform pose = lever.GetMechHandTargetsBasedOnLeverPos();
  if (blend > 0.0f) {
    // A blend of 0.25 puts the hand a quarter of the way from its lever pose to its third-person
    // pose.
    pose = VPTransform::Lerp(
        pose, arm == Hand::left ? body->ThirdPersonHandPosL : body->ThirdPersonHandPosR, blend);
  }
  pose.applyToAbsoluteValuesOf(*GetMechHandTransforms(arm));
}

VPTransform MechHandManager::GetMechPossessionHandTarget(Hand hand) const {
  if (_isIn2dMode) return *_2dMechArmController->GetHandTarget(hand);
  // Stays 0 until the controller first moves, which holds the hand at its hidden pose. From then
  // on it counts up: 0.1 seconds after the first move, 0.1 / 0.25 puts the hand 40 percent of the
  // way out.
  const float timeOut =
      Pick(hand, movedLeftInMechYet, movedRightInMechYet)
          ? VPTimeInfo::Now() - Pick(hand, timeFirstMovedLeft, timeFirstMovedRight)
          : 0.0f;
  const VPCameraAccess& camera = VPGlobals::GetCameraAccess();
  // The controller is measured from the tracked head and put back at the same offset from the main
  // camera, so the hand keeps its place in view wherever that camera is.
  const VPTransform fromHead = camera.TrackingSpaceInverseTransformTransform(
      *VPInput::GetHandTransform(GetDrivingHand(hand)));
  return VPTransform::Lerp(GetHandHiddenPos(hand), camera.MainCameraTransformTransform(fromHead),
                           timeOut / kSwingOutTime);
}

VPTransform MechHandManager::GetHandHiddenPos(Hand hand) const {
  VPMech& mech = *VPGlobals::GetMech();
  // The frame only settles which way is outward. The position starts from the interior root in
  // either mode.
  const Ref<Transform> frame =
      VPGlobals::GetBodyMode() == BodyMode::Data ? mech.interiorRoot : mech.GetRotation();
  const Vec3 outward = frame->GetRight() * OutwardSign(hand);
  return {mech.interiorRoot->GetPosition() + Vec3::Down() * kHiddenHandDrop +
              outward * handHideXDisplacement,
          Quat::LookRotation(outward)};
}

void MechHandManager::OnTransitionToMech(bool flipped, int handsGrabbed) {
  for (Hand side : kBothHands) {
    // A lever counts as not held only when the value names the other one alone: 0 leaves the right
    // arm unheld, 1 the left, and 2 neither.
    const bool heldLever = handsGrabbed != (side == Hand::left ? kOnlyRightLever : kOnlyLeftLever);
    // The stamps are kept by controller, so a crossed player's left arm is judged by the right
    // controller.
    const float idleTime =
        VPTimeInfo::Now() - Pick(CrossedIf(flipped, side), timeLastMovedLeft, timeLastMovedRight);
    bool& hasMoved = Pick(side, movedLeftInMechYet, movedRightInMechYet);
    hasMoved = heldLever || idleTime < kIdleTimeToHide;
    // An arm already in use skips the swing-out. One left unmoved gets its time from
    // FollowControllers when its controller first moves.
    if (hasMoved) Pick(side, timeFirstMovedLeft, timeFirstMovedRight) = kLongAgo;
  }
}

void MechHandManager::SetIsHidingHideHands(bool hiding) {
  // Asking for the present state again returns here, so a caller may repeat it every frame without
  // restarting the move.
  if (std::exchange(isHidingHands, hiding) == hiding) return;
  hideHandsRoutine.StopIfActive();
  hideHandsRoutine = GlobalCoroutineContainer::AddThread(C_HideHands(), *this);
}

Routine MechHandManager::C_HideHands() {
  // Copied once, from wherever the hands are now, so reversing a half-finished move does not jump.
  // The new move still takes the full half second.
  const std::array<VPTransform, 2> starts{*leftMechHandRoot, *rightMechHandRoot};
  for (float timer = 0.0f; timer < kHideTime;) {
    // Time is added before the pose is set, so the last pass reaches the goal: from 0.48, a frame
    // of 0.03 gives 0.51 and a share just over 1.
    timer += Time::Delta();
    for (Hand arm : kBothHands) {
      // Worked out anew each frame, since the mech and its levers may move meanwhile. The way back
      // reads the levers, so it needs them to exist.
      const VPTransform goal = isHidingHands
                                   ? GetHandHiddenPos(arm)
                                   : levers.at(ToInt(arm))->GetMechHandTargetsBasedOnLeverPos();
      VPTransform::Lerp(starts[ToInt(arm)], goal, timer / kHideTime)
          .applyToAbsoluteValuesOf(*GetMechHandTransforms(arm));
    }
    co_yield Wait::NextFrame();
  }
}

void MechHandManager::AfterFrame() {
  if (VPGlobals::I->currentGameMode == VPGameMode::NonVr) return;
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    TrailShouldersBehindHead();
  } else {
    const Transform& interior = *VPGlobals::GetMech()->interiorRoot;
    armShouldersRoot->SetPose(interior.GetPosition() + interior.GetForward() * kShouldersForward,
                              interior.GetRotation());
  }
  for (Hand arm : kBothHands) UpdateRebuildEffect(arm);
}

void MechHandManager::TrailShouldersBehindHead() {
  const VPMech& mech = *VPGlobals::GetMech();
  VPCameraAccess& camera = VPGlobals::GetCameraAccess();
  Transform& shoulders = *armShouldersRoot;
  // The platform's movement is added in full first, so that the smoothing below applies to the
  // head's own movement and the shoulders do not lag behind a moving platform.
  shoulders.Translate(mech.locomotion->AccumulatedMovingPlatformDelta);

  Vec3 head = camera.GetTrackingSpaceCameraLocalPosition();
  if (const Ref<Roro3rdPersonBodyController> body = mech.thirdPersonBodyController) {
    head.y = Math::Lerp(head.y, body->ThirdPersonHeight, body->FirstToThirdPersonBlend);
  }
  // Taken off after the third-person blend, so it lowers both heights alike, and before the point
  // is turned into world space.
  head.y -= VPCameraAccess::GetCameraHeightOffset();
  const Vec3 goal = camera.GetMainCameraTransform()->GetParent()->TransformPoint(head);

  const Quat heading = GetHeading(camera.GetRotation(true));
  // With the default values, shoulders 30 degrees off the heading are halfway between 15 and 45,
  // so they turn 0.0625 of the way this frame.
  const float rate =
      ZoUtil::RemapLerp(minShoulderRotateAngle, maxShoulderRotateAngle, minShoulderRotateSpeed,
                        maxShoulderRotateSpeed, Angle(shoulders.GetRotation(), heading));
  shoulders.SetPose(Lerp(shoulders.GetPosition(), goal, shoulderMoveSpeed),
                    Slerp(shoulders.GetRotation(), heading, rate));
}

void MechHandManager::UpdateRebuildEffect(Hand arm) {
  const std::shared_ptr<MaterialGroup>& group = rebuildMatGroups[ToInt(arm)];
  const VPMech& mech = *VPGlobals::GetMech();
  if (!group) return;

  const float possessed = mech.transitioner->GetBodyModeLerp();
  // Moves from the motion root to the camera as the mech is possessed, so the effect changes over
  // gradually with the transition.
  const VPTransform reference = VPTransform::Lerp(
      *mech.motionRoot, *VPGlobals::GetCameraAccess().GetMainCameraTransform(), possessed);
  const Vec3 outward = reference.GetRight() * OutwardSign(arm);
  // Points backward and towards the other arm, at equal parts, so the two arms get mirrored
  // directions.
  const Vec3 direction = -(reference.GetForward() + outward).Normalized();

  // 0 for a hand that points forward or outward, 1 for one that points straight across the body.
  // At 30 degrees inward it is 0.5, which adds half of the offset.
  const float inward = Math::Clamp01(-Dot(GetMechHandTransforms(arm)->GetForward(), outward));
  float distance = RebuildDist + inward * RebuildDistPointToCenterOffset;
  if (const Ref<VPTool> tool = GetToolForMechHand(arm)) {
    if (tool->GetToolName() == "PlugGun") distance *= kPlugGunRebuildScale;
    if (tool->GetToolName() == "ClawManipulator") distance *= kClawRebuildScale;
  }

  group->SetVector(VPGlobalConstants::rebuildVectorPropId, direction);
  // The reference's own position along the direction is added to the distance, so the value
  // travels with the mech. It is only meaningful together with the direction set just above.
  group->SetFloat(
      VPGlobalConstants::rebuildWorldHeightPropId,
      distance + Dot(reference.position, direction) + kPossessedRebuildLift * possessed);
  group->SetFloat(VPGlobalConstants::rebuildWidthPropId, RebuildWidth);
  group->SetFloat(VPGlobalConstants::rebuildLinesPropId, RebuildLines);
}

// Gathers the same renderers that WhenStarted puts in the material groups, both arms together
// whatever the group number.
std::vector<Ref<Renderer>> MechHandManager::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> all;
  for (Hand arm : kBothHands) {
    std::ranges::copy(
        GetMechHandTransforms(arm)->FindAllInChildren<Renderer>(Search::IncludeInactive),
        std::back_inserter(all));
  }
  return all;
}

std::vector<VPFeatureCombination> MechHandManager::GetFeatureCombinations(int /*group*/) {
  // Must name the same feature that WhenStarted turns on for the arms' material groups.
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Rebuild, true)};
}

}  // namespace vp
