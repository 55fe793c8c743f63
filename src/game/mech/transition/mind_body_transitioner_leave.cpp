/*
 * Brings the player out of the mech and into the interior, either gradually or in one cut. Both
 * ways first compute where rig, mech and interior must stand to keep the head in place, then turn
 * the mech and finally move the rig into the interior's own space. The gradual way can be turned
 * back in its first half. Levers still gripped on arrival pass to the player's hands, and lever
 * positions are cached last.
 */
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/mech/transition/mind_body_transitioner.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/wrist/notification_system.h"

namespace vp {
namespace {

using Hand = VPInput::Hand;

/// Until this much of the way out is done, letting go of the button turns it back.
constexpr float kPointOfNoReturn = 0.5f;
/// Above zero, which is where a transition that turned back ends.
constexpr float kFirstProgress = 0.00001f;

// True for as long as the grip is held, not just on the press.
bool IsGripping(Hand hand) { return VPInput::GetButton(VPInput::Intent::Grab, hand); }

}  // namespace

/// How the rig, the mech and the interior must stand for the head to stay where it is.
struct MindBodyTransitioner::OutOfMechState {
  Quat mechRotation;
  Vec3 playerEndPos;        ///< In the world.
  Vec3 mechInteriorEndPos;  ///< Under the motion root.
};

struct MindBodyTransitioner::WayOut {
  Vec3 startCamPos;
  Vec3 camToRootStartOffset;
  Vec3 camToRootEndOffset;
  Vec3 mechInteriorStartPos;
  Vec3 mechInteriorEndPos;

  // Follows the ground, because StepWayOut carries both terms along.
  Vec3 GetPlayerEndPos() const { return startCamPos + camToRootEndOffset; }
};

// Scales the head's offset from the rig's root down to data size. With scales 1 and 0.1, a head
// 1.7 above the root becomes 0.17, so the root must rise by 1.53 to leave the head in place. The
// interior rises by the same amount, less the start point's own offset. Also stores that position
// in lastMechInteriorLocalPos.
MindBodyTransitioner::OutOfMechState MindBodyTransitioner::ComputeOutOfMechState() {
  VPCameraAccess& camera = VPCameraAccess::Get();
  const Vec3 headAsMech = camera.GetPosition(true) - playerRoot->GetPosition();
  const Vec3 headAsData = headAsMech / playerScaleAsMech * playerScaleAsData;
  lastMechInteriorLocalPos = Vec3::Up() * (headAsMech.y - headAsData.y) -
                             GetDataBodyStart()->GetLocalPosition() * playerScaleAsData;
  return {Quat::LookRotation(camera.GetForward(true).WithY(0.0f).Normalized()),
          camera.GetPosition(true) - headAsData, lastMechInteriorLocalPos};
}

Routine MindBodyTransitioner::C_TransitionToDataBody(bool forced) {
  targetBodyMode = BodyMode::Data;
  movingPlatformDelta = Vec3::Zero();
  co_yield Wait::PhysicsStep();

  WayOut way = BeginWayOut();
  float direction = 1.0f;
  float t = kFirstProgress;
  while (t > 0.0f && t < 1.0f) {
    // Once reversed, the direction is never set forward again: pressing the button anew does not
    // resume the way out. From the halfway point on, releasing it has no effect.
    if (t < kPointOfNoReturn && !forced && !VPInput::GetButton(VPInput::Intent::SwapPerspective)) {
      direction = -1.0f;
    }
    t = Math::Clamp01(t + direction * Time::Delta() / transitionDuration);
    StepWayOut(way, t);
    co_yield Wait::NextFrame();
  }

  // A forward direction here means t reached 1; otherwise it ran back to 0 and the player is still
  // the mech.
  if (direction > 0.0f) {
    ArriveInDataBody(way.GetPlayerEndPos());
  } else {
    // Undoes the mode that BeginWayOut set in advance.
    bodyMode = BodyMode::Mech;
    DropFromMindHands();
  }
  ForceRoomsVisible(false);
  transitionCoroutine = nullptr;
}

MindBodyTransitioner::WayOut MindBodyTransitioner::BeginWayOut() {
  bodyMode = BodyMode::Data;
  _transitionLerp = 1.0f;
  ForceRoomsVisible(true);
  sfxTransitionToData->PlayOnSelf();

  const Vec3 head = VPCameraAccess::Get().GetPosition(true);
  // Puts the mech under the head at the rig's height, since the interior's end position is
  // relative to this root.
  mechMotionRoot->SetPosition(head.WithY(playerRoot->GetPosition().y));
  const OutOfMechState end = ComputeOutOfMechState();
  TurnMechUnderHands(end.mechRotation);

  for (Hand side : kBothHands) {
    const Ref<MindMechArmLever> lever = GetLever(side);
    // A lever whose hand still grips is left as it is, to be put into that hand on arrival.
    if (!IsGripping(GetHandForLever(side))) lever->ResetLeverPosition();
  }
  return {
      .startCamPos = head,
      .camToRootStartOffset = playerRoot->GetPosition() - head,
      .camToRootEndOffset = end.playerEndPos - head,
      .mechInteriorStartPos = end.mechInteriorEndPos - Vec3::Forward() * interiorTransitionInOffset,
      .mechInteriorEndPos = end.mechInteriorEndPos,
  };
}

void MindBodyTransitioner::StepWayOut(WayOut& way, float t) {
  // Taken first, so that everything placed below includes this step's ground movement.
  const VPTransform ground = TakeMovingPlatformDelta();
  way.startCamPos += ground.position;
  way.camToRootStartOffset = ground.rotation * way.camToRootStartOffset;
  way.camToRootEndOffset = ground.rotation * way.camToRootEndOffset;
  mechMotionRoot->Translate(ground.position);
  mechMotionRoot->Rotate(ground.rotation);
  MechTransitionPivot = mechMotionRoot->GetPosition();
  _transitionLerp = 1.0f - t;

  playerRoot->SetLocalScale(Vec3::Splat(Math::Lerp(playerScaleAsMech, playerScaleAsData, t)));
  playerRoot->Rotate(ground.rotation);
  // Offset and scale shrink by the same t, which keeps the head still. Between scales 1 and 0.1,
  // an offset of 1.7 is 0.935 halfway, matching the scale of 0.55.
  playerRoot->SetPosition(way.startCamPos +
                          Lerp(way.camToRootStartOffset, way.camToRootEndOffset, t));

  Transform& interior = *mechInteriorMotionRoot;
  // Placed at its end for a moment so that PlayerEndTransform is measured against the final
  // interior. The sliding position is set right after; measured from that, the result would drift
  // with the slide.
  interior.SetLocalPosition(way.mechInteriorEndPos);
  PlayerEndTransform = EvenMoreExtensions::InverseTransformTransform(
      interior, {way.GetPlayerEndPos(), playerRoot->GetRotation()});
  interior.SetLocalPosition(Lerp(way.mechInteriorStartPos, way.mechInteriorEndPos, t));

  const MechHandManager& arms = *mech->handManager;
  for (Hand hand : kBothHands) {
    arms.GetMechHandTransforms(hand)->SetRotation(arms.GetMechPossessionHandTarget(hand).rotation);
  }
  BlendEyeAndSound(1.0f - t);
}

void MindBodyTransitioner::ArriveInDataBody(Vec3 playerEndPos) {
  bodyMode = BodyMode::Data;
  // Comes before the levers are handed over, because it activates the hands and refreshes their
  // positions.
  MoveRigIntoInterior(playerEndPos);

  for (Hand side : kBothHands) {
    const Hand hand = GetHandForLever(side);
    const Ref<MindMechArmLever> lever = GetLever(side);
    if (IsGripping(hand)) {
      lever->PutInto(*player->GetMindHand(hand));
    } else {
      // Takes the controller's side, which differs from the lever's side when the hands are
      // crossed.
      mech->handManager->UnEquipToolsForDataHand(hand);
    }
  }
  mech->locomotion->motionlessInteriorRoot = *mechInteriorMotionRoot;
  CacheLeverPositions();
  if (NotificationSystem::instance) NotificationSystem::instance->RefreshVisible();
}

// Re-expresses the rig's world pose relative to the interior and then uses that as its absolute
// pose, so from here on the player lives in the interior's own coordinates at scale one. The
// interior must already stand at its final pose when this is called.
void MindBodyTransitioner::MoveRigIntoInterior(Vec3 worldPosition) const {
  EvenMoreExtensions::InverseTransformTransform(*mechInteriorMotionRoot,
                                                {worldPosition, playerRoot->GetRotation()})
      .applyToAbsoluteValuesOf(*playerRoot);
  playerRoot->SetLocalScale(Vec3::One());
  VPStaticInterior::SetPlayerSpace(VPSpaces::MechInterior, /*keepCameraOffsets=*/true);
  // A player who spawned as the mech still has the world's layers.
  player->SetPlayerRenderersSpace(VPSpaces::MechInterior);
  player->SetDataBodyAndHandsActive(true);
  for (Hand hand : kBothHands) player->GetMindHand(hand)->RefreshHandPositions();
}

void MindBodyTransitioner::CacheLeverPositions() const {
  for (Hand side : kBothHands) GetLever(side)->CacheLeverPosition();
}

void MindBodyTransitioner::HardCutToData(bool grabArmsIfAppropriate) {
  // Also returns during most of a transition: the way out has already set Data, and the way in has
  // not yet set Mech.
  if (bodyMode != BodyMode::Mech) return;
  // Stops, for instance, a way out still waiting for its physics step, which would otherwise move
  // the rig again after the cut.
  std::exchange(transitionCoroutine, nullptr).StopIfActive();
  bodyMode = BodyMode::Data;

  const OutOfMechState end = ComputeOutOfMechState();
  TurnMechUnderHands(end.mechRotation);
  // Must precede MoveRigIntoInterior, which converts the rig's pose through the interior's.
  mechInteriorMotionRoot->SetLocalPose(end.mechInteriorEndPos, Quat::Identity());
  MoveRigIntoInterior(end.playerEndPos);

  for (Hand side : kBothHands) {
    const Ref<MindMechArmLever> lever = GetLever(side);
    if (grabArmsIfAppropriate && IsGripping(GetHandForLever(side))) {
      lever->OnGrabFromHardCutToData();
      continue;
    }
    // By the lever's side, even with crossed hands.
    mech->handManager->UnEquipToolsForDataHand(side);
    lever->ResetLeverPosition();
  }
  CacheLeverPositions();
}

void MindBodyTransitioner::FishEyeToData() {
  // The cut happens once the view is fully closed. The Ref is checked because this object may be
  // destroyed while the view closes.
  VPGlobals::I->fishEyeManager->FishEyeTransition([self = Ref<MindBodyTransitioner>(this)] {
    if (self) self->HardCutToData(false);
  });
}

}  // namespace vp
