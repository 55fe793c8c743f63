/*
 * Decides when the player switches between the data body and the mech, and holds the helpers that
 * both directions share. Requests are stored and handled in the frame update, which checks for a
 * running transition and for permission before starting a coroutine. The coroutine's handle
 * doubles as the "transition is playing" flag, so whoever ends a transition must clear it. Ground
 * movement is gathered between steps and consumed by the running coroutine.
 */
#include "game/mech/transition/mind_body_transitioner.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

using Hand = VPInput::Hand;

constexpr float kSwapPulse = 0.25f;

const VPCustomDialogueActionHandle cda_TeleportPlayer(
    "Player_Teleport", "Teleport the player to a target lookupable spawn point",
    LookupableCdaArg<VPSpawnPoint>("Destination Spawn Point"));

bool IsSwapPressed(Hand hand) {
  return VPInput::GetButtonDown(VPInput::Intent::SwapPerspective, hand);
}

// Null when nobody holds the lever; otherwise the first holder in the list counts.
Ref<IGrabber> GetFirstGrabber(Ref<MindMechArmLever> lever) {
  if (lever->baseObj->grabbers.empty()) return nullptr;
  return lever->baseObj->grabbers.front();
}

}  // namespace

VP_DESCRIBE(MindBodyTransitioner, BaseMindBodyTransitioner) {
  VP_FIELDS(dataBodyStartTrans, playerScaleAsMech, defaultMechInteriorHeightOffset,
            sfxTransitionToData, sfxTransitionToMech, transitionDuration,
            interiorTransitionInOffset);
}

void MindBodyTransitioner::WhenWoken() {
  if (VPPlayerGlobals::CheckSingleton(*this, &MindBodyTransitioner::SetUp)) SetUp();
}

// Needs the mech and player globals to be in place, since it reads through both. The interior's
// world scale becomes the player's scale as a data body, and the eye offset is multiplied by it to
// turn interior units into world units.
void MindBodyTransitioner::SetUp() {
  mech = VPPlayerGlobals::Mech;
  player = VPPlayerGlobals::I->player;
  mechMotionRoot = mech->motionRoot;
  mechInteriorMotionRoot = mech->interiorRoot;
  playerRoot = player->playerRoot;
  playerScaleAsData = mechInteriorMotionRoot->GetLossyScale().x;
  intEyeCenterLocalPos = mech->interiorEyeCenter->GetLocalPosition() * playerScaleAsData;

  // The callback captures this, so WhenDestroyed must drop the subscription.
  dgSubscriptions.AddGlobalSubscription(
      cda_TeleportPlayer, false, [this](const VPDialogueAction& action) {
        Ref<VPSpawnPoint> point;
        if (!LookupableObject::GetFromDgAction(action, 0, point)) return;
        // On a flat screen, another switch has taken this one's place.
        mech->transitioner->TeleportMechAndBody(*point->GetTransform(), point->GetConfig());
      });
}

void MindBodyTransitioner::WhenDestroyed() { dgSubscriptions.UnsubscribeAll(); }

// Snaps the start point to the interior floor. The ray begins one unit above the point and is
// three long, so it finds a floor up to two units below. A point at height 1 over a floor at 0 is
// probed from 2 down to -1 and moved to 0. With no hit it stays put.
void MindBodyTransitioner::WhenStarted() {
  constexpr float kFloorProbeLength = 3.0f;
  const Vec3 start = dataBodyStartTrans->GetPosition();
  const RayHit floor =
      Physics::Raycast({start + Vec3::Up(), Vec3::Down()}, kFloorProbeLength,
                       LayerMask::Of(GameLayers::kInteriorFixed), Triggers::Ignore);
  if (floor) dataBodyStartTrans->SetPosition(start.WithY(floor.point.y));
}

float MindBodyTransitioner::GetBodyModeLerp() const {
  // During a transition bodyMode cannot tell the progress: it turns to Data at the start of the
  // way out but to Mech only at the end of the way in.
  if (IsPlayingTransition()) return _transitionLerp;
  return bodyMode == BodyMode::Mech ? 1.0f : 0.0f;
}

// Only records the wish; the next EveryFrame acts on it. A later request before then replaces the
// hand.
void MindBodyTransitioner::RequestTransition(Hand requestingHand) {
  transitionToMechPending = true;
  transitionToMechHandSide = requestingHand;
}

void MindBodyTransitioner::EveryFrame() {
  // Cleared even if refused below, so that an old request cannot fire later when the ability is
  // permitted again.
  const bool wasRequested = std::exchange(transitionToMechPending, false);
  // Refused requests count too.
  if (wasRequested) ++VPGameData::GOO->EnteredPossesionCount;

  const bool wantsOut =
      bodyMode == BodyMode::Mech && (IsSwapPressed(Hand::left) || IsSwapPressed(Hand::right));
  if (!(wantsOut || wasRequested) || IsPlayingTransition()) return;
  if (!VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective)) return;

  if (bodyMode == BodyMode::Data) return StartPossession(transitionToMechHandSide);
  for (Hand hand : kBothHands) {
    if (IsSwapPressed(hand))
      VPInput::TriggerHaptic(kSwapPulse, hand, HapticsPriority::BackgroundAdd);
  }
  // The handle is stored before the event is raised, so listeners already find the transition
  // playing.
  transitionCoroutine =
      GlobalCoroutineContainer::AddThread(C_TransitionToDataBody(/*forced=*/false), this);
  OnTransitionToDataBody.Raise();
}

void MindBodyTransitioner::StartPossession(Hand requestingHand) {
  const Ref<IGrabber> onLeft = GetFirstGrabber(GetLever(Hand::left));
  const Ref<IGrabber> onRight = GetFirstGrabber(GetLever(Hand::right));
  // Both may have been let go since the request.
  if (!onLeft && !onRight) return;

  // The left lever decides if it is held, otherwise the right one. A right hand on the left lever
  // means flipped, and so does a left hand on the right lever when the left lever is free.
  extHandsFlipped =
      onLeft ? onLeft->GetHandSide() != Hand::left : onRight->GetHandSide() != Hand::right;
  // At least one lever is held by now, so without a left holder it must be the right one.
  int handsGrabbed = MechHandManager::kOnlyRightLever;
  if (onLeft)
    handsGrabbed = onRight ? MechHandManager::kBothLevers : MechHandManager::kOnlyLeftLever;
  mech->handManager->OnTransitionToMech(extHandsFlipped, handsGrabbed);
  VPInput::TriggerHaptic(kSwapPulse, requestingHand, HapticsPriority::BackgroundAdd);
  ForceTransitionToMech();
}

// Skips the permission and lever checks of the request path; extHandsFlipped keeps whatever value
// it last had.
void MindBodyTransitioner::ForceTransitionToMech() {
  transitionCoroutine = GlobalCoroutineContainer::AddThread(C_TransitionToMech(), this);
  OnTransitionToMechPosession.Raise();
}

void MindBodyTransitioner::ForceTransitionToDataBody() {
  // Forced, so letting go of the swap button cannot turn it back.
  transitionCoroutine =
      GlobalCoroutineContainer::AddThread(C_TransitionToDataBody(/*forced=*/true), this);
  OnTransitionToDataBody.Raise();
}

// Adds up, since the ground may move several times between two transition steps.
void MindBodyTransitioner::AddMovingPlatformDelta(Vec3 groundDelta, float groundYRotAngs) {
  movingPlatformDelta += groundDelta;
  movingPlatformRotYDelta += groundYRotAngs;
}

VPTransform MindBodyTransitioner::TakeMovingPlatformDelta() {
  // Reading also resets both sums, so each movement is applied once. Call it once per step.
  return {std::exchange(movingPlatformDelta, Vec3::Zero()),
          Quat::AngleAxis(std::exchange(movingPlatformRotYDelta, 0.0f), Vec3::Up())};
}

Ref<MindMechArmLever> MindBodyTransitioner::GetLever(Hand side) const {
  return mech->controlCenter->ArmLevers.at(ToInt(side));
}

Hand MindBodyTransitioner::GetHandForLever(Hand side) const {
  // The lever's own side, swapped when the hands are crossed: the right lever gives the right hand
  // normally and the left hand when flipped.
  return (side == Hand::right) != extHandsFlipped ? Hand::right : Hand::left;
}

void MindBodyTransitioner::ForceRoomsVisible(bool visible) const {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->ForceInsideRoomVisible = visible;
    rooms->ForceOutsideRoomVisible = visible;
  }
}

// Takes 0 for the data body and 1 for the mech, so the way out passes 1 - t. Halfway, the low-pass
// sits at 13000 Hz.
void MindBodyTransitioner::BlendEyeAndSound(float towardsMech) const {
  VPTransform::Lerp(mech->locomotion->GetDesiredEyeColliderTrans(BodyMode::Data),
                    mech->locomotion->GetDesiredEyeColliderTrans(BodyMode::Mech), towardsMech)
      .applyToAbsoluteValuesOf(*mech->eyeHitDetector->GetTransform());
  VPGlobals::I->audioManager->SetLowpassFilter(Math::Lerp(kDataLowpass, kMechLowpass, towardsMech));
}

// Turns the mech without swinging its hands: their world poses are copied first, as values, and
// written back after the turn. A hand under another parent is moved to the shared one before its
// pose is restored, so the change of parent cannot shift it.
void MindBodyTransitioner::TurnMechUnderHands(Quat rotation) const {
  const MechHandManager& arms = *mech->handManager;
  const VPTransform left = *arms.leftMechHandRoot;
  const VPTransform right = *arms.rightMechHandRoot;
  mechMotionRoot->SetRotation(rotation);
  for (Hand hand : kBothHands) {
    Transform& root = *arms.GetMechHandTransforms(hand);
    if (root.GetParent() != arms.GetHandParent()) root.SetParent(arms.GetHandParent());
    (hand == Hand::left ? left : right).applyToAbsoluteValuesOf(root);
  }
}

void MindBodyTransitioner::DropFromMindHands() const {
  for (Hand hand : kBothHands) player->GetMindHand(hand)->Drop(true);
}

}  // namespace vp
