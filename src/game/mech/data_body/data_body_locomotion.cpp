/*
 * Turns the sticks into walking and snap turns of the data body. Each frame settles a direction in
 * `movementInput`, and each physics step spends it by moving the player's root, which also carries
 * the head. The step does nothing in the mech's body or during a teleport. Its order matters:
 * platform carry, walk and turn come first, the ground snap and the push out of obstructions then
 * correct where they led, and the camera offset is refreshed last.
 */
#include "game/mech/data_body/data_body_locomotion.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/physics/collider_helpers.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using Hand = VPInput::Hand;

// Smaller than the dead zone, so a stick that has just been reset must still be pushed further
// before it walks.
constexpr float kStickCenter = 0.1f;
constexpr float kStickDeadZone = 0.15f;
constexpr float kLeverCooldown = 0.5f;  // seconds
constexpr float kTorsoLift = 0.05f;

bool IsPermitted(VPRestrictableAbility ability) {
  return VPAbilityPermission::Instance().Permitted(ability);
}

/// As much of the stick as the player's setting gives to walking.
Vec2 GetWalkingShare(Hand hand, Vec2 stick) {
  // A stick at (0.6, 0.8) gives (0.6, 0.8) under setting 2, (0, 0.8) under setting 1 and nothing
  // under other values, which leaves that hand out of walking.
  constexpr int kForwardOnly = 1;
  constexpr int kBothAxes = 2;
  const auto& settings = Vennport::Settings::SettingsManager::Instance->GetSave();
  const int setting = hand == Hand::left ? settings.LeftStick : settings.RightStick;
  if (setting == kBothAxes) return stick;
  return {0.0f, setting == kForwardOnly ? stick.y : 0.0f};
}

}  // namespace

VP_DESCRIBE(DataBodyLocomotion, Component) {
  VP_FIELDS(capsule, rigidbody, headRigidbody, shouldStopAtLedges, relativeMoveSpeed,
            relativeTeleportSpeed, relativeGroundingDistance, maxWalkableSlopeDegrees,
            maxRelativeStepHeight, relativeSkinWidth);
  VP_OPERATIONS(StopBallisticTeleport, TeleportDataPlayer);
  VP_READOUT("IsTeleporting", self.IsTeleporting());
  VP_READOUT("IsQuickTurning", self.IsQuickTurning());
}

void DataBodyLocomotion::QuickTurner::StartQuickTurn(float direction) {
  turnProgressNormalized = 0.0f;
  isQuickTurnInProgress = true;
  turnDir = direction;
}

void DataBodyLocomotion::QuickTurner::TickTurn(float deltaTime) {
  if (!isQuickTurnInProgress) return;
  // Progress runs from 0 to `turnDir`, and each tick turns by the part just gained. With ticks of
  // 0.02 s that is a fifth of 45 degrees, or 9, five times over; the clamp keeps the last tick
  // from overshooting. With blink the whole turn takes one tick.
  const float progress =
      UsesBlink()
          ? turnDir
          : Math::Clamp(turnProgressNormalized + turnDir * deltaTime / K_TurnDuration, -1.0f, 1.0f);
  Transform& root = *VPGlobals::GetPlayerRoot();
  // The pivot is the feet, since the player may stand away from the root's origin; turning about
  // the origin would swing them sideways.
  root.RotateAround(VPGlobals::GetPlayer()->GetFeetPosition(), root.GetUp(),
                    (progress - turnProgressNormalized) * K_TurnDegrees);
  turnProgressNormalized = progress;
  if (Math::Approximately(progress, turnDir)) StopQuickTurn();
}

void DataBodyLocomotion::QuickTurner::StopQuickTurn() {
  turnProgressNormalized = 0.0f;
  isQuickTurnInProgress = false;
}

// At a desk the data body is walked by the desk's own controller, and this walk is there only to
// mark it as the data body: it stays off, even for a caller that hands the walk back to the body,
// as a headset's seat does when the player gets up, lest the headset rig's walk, capsule and all,
// take the body over.
void DataBodyLocomotion::WhenEnabled() {
  if (VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr) SetEnabled(false);
}

void DataBodyLocomotion::WhenStarted() {
  // The cosine of 50 degrees is about 0.64, so slopes are judged by a dot product with up instead
  // of by an angle.
  minSlopeNormalDot = Math::Cos(maxWalkableSlopeDegrees * Math::kDegToRad);
  cRadiusLocal = capsule->GetRadius();
  cRadiusWorld = ZoExtensions::GetScaledRadius(*capsule);
  cHeightLocal = capsule->GetHeight();
  cHeightWorld = ZoExtensions::GetScaledHeight(*capsule);
}

void DataBodyLocomotion::EveryFrame() {
  const bool isDataBody = VPGlobals::GetBodyMode() == BodyMode::Data;
  if (capsule->IsEnabled() != isDataBody) capsule->SetEnabled(isDataBody);
  const bool mayWalk =
      isDataBody && !IsQuickTurning() && IsPermitted(VPRestrictableAbility::DataJoystickMove);
  // Physics steps reuse this value until the next frame, so it has to be zeroed when walking is
  // not allowed, or the body would keep going.
  movementInput = mayWalk ? ReadMoveInput() : Vec3::Zero();
}

void DataBodyLocomotion::EveryPhysicsStep() {
  if (VPGlobals::GetBodyMode() == BodyMode::Mech || IsTeleporting()) return;
  // The two costlier probes take turns.
  const bool isEvenStep = VPTimeInfo::I->NumFixedUpdates % 2 == 0;

  // The platform's carry comes before the walk, so that the walk's sweeps start from where the
  // floor has already taken the body.
  CheckHandleMovingPlatforms();
  if (IsPermitted(VPRestrictableAbility::DataQuickTurn)) ReadQuickTurn();
  if (movementInput != Vec3::Zero()) Walk();
  if (isEvenStep) ManageRoomscaleWalkingDeviation();
  PositionDataHead();
  _quickTurner.TickTurn(Time::Delta());
  if (!isEvenStep) SnapToGround();
  CheckDepenetrate();
  ApplyRoomscaleFollowMove();
  // The camera hangs on the root, whose steps in the interior are not steps in the world.
  VPCameraAccess::Get().RefreshCameraOffset();
}

bool DataBodyLocomotion::UsesBlink() { return Duzu9000::i && Duzu9000::i->UseBlinkTeleport(); }

bool DataBodyLocomotion::IsStickFree(Hand hand) const {
  return !HandRecentlyGrabbingLever(hand) &&
         VPGlobals::GetMech()->handManager->GetLeverIndexInHand(hand) == MechHandManager::kNone;
}

Vec3 DataBodyLocomotion::ReadMoveInput() {
  Vec2 sum;
  for (Hand hand : kBothHands) {
    const Vec2 position = VPInput::GetTouchPos(hand);
    bool& needsReset = JoystickNeedsReset(hand);
    // Tested before `IsStickFree`, so a stick can be reset even while its hand holds a lever.
    if (position.Length() < kStickCenter) needsReset = false;
    if (!needsReset && IsStickFree(hand)) sum += GetWalkingShare(hand, position);
  }
  // Both hands add up, so opposite pushes cancel. Past the dead zone the length is normalized
  // away: (0.3, 0.4) walks as (0.6, 0.8), as fast as a full push.
  if (sum.Length() <= kStickDeadZone) return Vec3::Zero();

  const Vec3 up = GetBodyUp();
  const Quat yaw = Quat::LookRotation(ProjectOnPlane(VPCameraAccess::Get().GetForward(), up), up);
  // The yaw follows the camera's heading with its pitch removed; the tilt from the body's up to
  // the floor's normal then makes the walk run along a slope instead of into it.
  return Quat::FromTo(up, GetFloorNormal()) * yaw * Vec3(sum.x, 0.0f, sum.y).Normalized();
}

void DataBodyLocomotion::ReadQuickTurn() {
  float direction = 0.0f;
  for (Hand hand : kBothHands) {
    if (!VPInput::DoesHandQuickTurn(hand) || !IsStickFree(hand)) continue;
    if (VPInput::GetButtonDown(VPInput::Intent::QuickTurnLeft, hand)) {
      direction -= 1.0f;
    } else if (VPInput::GetButtonDown(VPInput::Intent::QuickTurnRight, hand)) {
      direction += 1.0f;
    }
  }
  // Left on one hand and right on the other sum to zero and turn nothing; two lefts sum to -2,
  // which the sign brings back to -1. A press during a turn is dropped, not queued.
  if (direction != 0.0f && !IsQuickTurning()) _quickTurner.StartQuickTurn(Math::Sign(direction));
}

void DataBodyLocomotion::PositionDataHead() {
  VPCameraAccess& camera = VPCameraAccess::Get();
  headRigidbody->SetPosition(camera.GetPosition());
  headRigidbody->SetRotation(camera.GetRotation());
}

bool DataBodyLocomotion::IsBodyCollider(const Collider& collider) const {
  return capsule && collider.GetSceneObject() == capsule->GetSceneObject();
}

float DataBodyLocomotion::GetBodyScale() const {
  return capsule->GetTransform()->GetLossyScale().x;
}

Quat DataBodyLocomotion::GetBodyRotation() const {
  return VPGlobals::GetPlayerRoot()->GetRotation();
}

Vec3 DataBodyLocomotion::GetBodyUp() const { return VPGlobals::GetPlayerRoot()->GetUp(); }

Vec3 DataBodyLocomotion::GetFloorNormal() const {
  // The floor is the one found by the last `SnapToGround`, which runs every other step, so the
  // normal can lag slightly behind the body.
  return currentFloorHit.collider ? currentFloorHit.normal : GetBodyUp();
}

void DataBodyLocomotion::RequestJoystickReset(bool left) {
  JoystickNeedsReset(left ? Hand::left : Hand::right) = true;
}

void DataBodyLocomotion::UpdateDropTS(Hand hand) { DropTS(hand) = Time::Now(); }

bool DataBodyLocomotion::HandRecentlyGrabbingLever(Hand hand) const {
  const float dropTS = hand == Hand::left ? _leftDropTS : _rightDropTS;
  // A lever let go at 10.0 still holds the stick back at 10.4, but not at 10.5. The initial -9999
  // leaves both sticks free at the start.
  return Time::Now() - dropTS < kLeverCooldown;
}

void DataBodyLocomotion::UpdateTorso(Vec3 position) {
  rigidbody->SetPosition(position + Vec3::Up() * kTorsoLift);
}

void DataBodyLocomotion::SetPosAndRot(Vec3 position, Vec3 forward) {
  VPGlobals::GetPlayer()->DisableHandCollisionsForTeleport();
  VPGlobals::GetPlayerRoot()->SetPosition(position);
  // Dropping the height keeps the root upright. `forward` needs a horizontal part, as a vertical
  // one would leave no heading.
  VPGlobals::GetPlayerRoot()->SetForward(forward.WithY(0.0f));
}

Color DataBodyLocomotion::ColorByT(float t) { return Lerp(Color::White(), Color::Red(), t); }

}  // namespace vp
