/*
 * Lowers and raises a platform with a turntable, on knife switches or on outside calls, and
 * carries a player who stands on it. Requests for a gradual move go through StartMovement, which
 * stops the running C_Move and starts another from the present pose. C_Move takes the passenger
 * and blocks teleporting and the goo hand; FinishMovement undoes this at the end or on a hard cut.
 * LeftBehindTriggerController reads the resulting state to show its trigger.
 */
#include "game/vehicles/headset/entry/roro_flap_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/hands/goo_hand.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr float kHatchBarkCooldown = 6.0f;  // seconds
constexpr float kMinShareOfDuration = 0.25f;
constexpr float kForcedMotionScreenBelow = 0.8f;  // of the movement's progress

// May return null, so callers check it before use.
Ref<PilotableHeadset> GetHeadset() {
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
}

}  // namespace

VP_DESCRIBE(RoroFlapController, Component) {
  VP_FIELDS(knifeSwitchNetwork, turntable, targetDownPos, targetUpPos, FlapLowerMotionCurve,
            FlapRotateMotionCurve, FlapLowerDuration, FlapRaiseDuration, movementSFX, clickSFX,
            flapLowerStartSFX, flapLowerEndSFX, flapLowerLoop, lowerAudioPitchCurve,
            lowerEndAudioThreshold, LockedToSwitches, OnTransitionStart, OnDownPositionReached,
            OnUpPositionReached);
  VP_OPERATIONS(ExternalLowerFlap, ExternalRaiseFlap, HardCutToUp, HardCutToDown,
                SetTeleportOnPlatformEnabled, OnRotationStart, OnRotationEnd);
  VP_READOUT("isDown", self.IsDown());
  VP_READOUT("isInTransition", self.IsInTransition());
  VP_READOUT("DownAmount", self.DownAmount);
}

void RoroFlapController::WhenWoken() {
  rb = FindComponent<RigidBody>();
  if (!rb) rb = GetSceneObject()->AddComponent<RigidBody>();
  // Kinematic, because C_Move sets the position itself step by step and forces must not push the
  // platform.
  rb->SetKinematic(true);
  // Inactive colliders are included so that one switched on later still counts as platform ground
  // and follows the teleport tag.
  rbColliders = rb->FindAllInChildren<Collider>(Search::IncludeInactive);
  for (const Ref<Collider>& collider : rbColliders) {
    // Kept in the same order as rbColliders; ApplyTeleportEnabled restores each tag by index, so
    // the two lists must grow together.
    rbColliderTags.push_back(collider->GetSceneObject()->GetTag());
    rbColliderSet.insert(collider);
  }
  startLocalTurntableRot = GetTransform()->GetLocalRotation();
  forwardLocalTurntableRot = Quat::AngleAxis(180.0f, Vec3::Up()) * startLocalTurntableRot;
  GetTransform()->SetPosition(targetUpPos->GetPosition());
}

// Subscribed only while enabled; WhenDisabled removes both handlers, so a disabled flap ignores
// its switches.
void RoroFlapController::WhenEnabled() {
  knifeSwitchNetwork->OnAnyKnifeSwitchDown.Add(*this, &RoroFlapController::OnKnifeSwitchOff);
  knifeSwitchNetwork->OnAnyKnifeSwitchUp.Add(*this, &RoroFlapController::OnKnifeSwitchOn);
}

void RoroFlapController::WhenDisabled() {
  knifeSwitchNetwork->OnAnyKnifeSwitchDown.RemoveAll(*this);
  knifeSwitchNetwork->OnAnyKnifeSwitchUp.RemoveAll(*this);
}

// A switch going down lowers the flap. LockedToSwitches, when set, makes the flap ignore the
// switches, while the External calls still work.
void RoroFlapController::OnKnifeSwitchOff() {
  if (!LockedToSwitches) StartDownMovement();
}

void RoroFlapController::OnKnifeSwitchOn() {
  if (!LockedToSwitches) StartUpMovement(0.0f);
}

// Brings the switches into line with the flap, since the order did not come from them.
void RoroFlapController::ExternalLowerFlap() {
  StartDownMovement();
  knifeSwitchNetwork->HardSetAllSwitchesDown();
}

void RoroFlapController::ExternalRaiseFlap(float overrideDuration) {
  StartUpMovement(overrideDuration);
  knifeSwitchNetwork->HardSetAllSwitchesUp();
}

void RoroFlapController::StartDownMovement() {
  if (Duzu9000::i && Duzu9000::i->bc_HangarHatchOpening) {
    Duzu9000::i->TryPlayBark(Duzu9000::i->bc_HangarHatchOpening, kHatchBarkCooldown, 1.0f);
  }
  StartMovement(true, FlapLowerDuration);
}

// An override of zero or less means the normal FlapRaiseDuration.
void RoroFlapController::StartUpMovement(float overrideDuration) {
  StartMovement(false, overrideDuration > 0.0f ? overrideDuration : FlapRaiseDuration);
}

void RoroFlapController::StopMovingRoutine() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(movingRoutine)) movingRoutine.Stop();
}

// The interrupted routine never reaches FinishMovement. Its passenger, the teleport block and the
// disabled goo hand therefore carry over, and the new movement releases them when it ends.
void RoroFlapController::StartMovement(bool lowering, float duration) {
  StopMovingRoutine();
  movingRoutine = GlobalCoroutineContainer::AddThread(C_Move(lowering, duration), this);
}

// Runs on the physics step from the present pose to the chosen end. Whatever it takes or blocks
// before the loop must be given back in FinishMovement, which the hard cuts call as well.
Routine RoroFlapController::C_Move(bool lowering, float time) {
  SetDiscardGooEnabled(false);
  OnTransitionStart.Raise();
  if (flapLowerStartSFX) flapLowerStartSFX->PlayEvent(turntable);
  if (flapLowerLoop) {
    loopEmitter = flapLowerLoop->PlayEvent(turntable);
    if (loopEmitter) loopEmitter->GetBackingData().pitch = lowerAudioPitchCurve.Evaluate(0.0f);
  }
  TakePassenger();
  teleportInternallyEnabled = false;
  ApplyTeleportEnabled();
  isInTransition = true;
  if (movementSFX) movementSFX->PlayEvent(GetTransform());

  const Vec3 fromPosition = GetTransform()->GetPosition();
  const Vec3 toPosition = (lowering ? targetDownPos : targetUpPos)->GetPosition();
  const Quat fromRotation = turntable->GetLocalRotation();
  // The two end rotations lie half a turn about the up axis apart, so the turntable faces the
  // other way when down.
  const Quat toRotation = lowering ? forwardLocalTurntableRot : startLocalTurntableRot;
  // Lowering from 0.6 leaves 0.4 to go, so the duration becomes 0.75 * 0.4 + 0.25 = 0.55 of the
  // full time; a full movement gets all of it.
  const float fromAmount = DownAmount;
  const float toAmount = lowering ? 1.0f : 0.0f;
  // Reversing a partial movement is quicker, but takes at least a quarter of the full time.
  const float duration = time * ((1.0f - kMinShareOfDuration) * Math::Abs(fromAmount - toAmount) +
                                 kMinShareOfDuration);
  bool endSoundPlayed = false;
  const Ref<PilotableHeadset> headset = GetHeadset();
  for (float m = 0.0f; m < 1.0f;) {
    // Progress advances before the pose is set, and the clamp makes the last step land exactly on
    // 1, which ends the loop.
    m = Math::Clamp01(m + Time::GetPhysicsStep() / duration);
    const float a = FlapLowerMotionCurve.Evaluate(m);
    const float b = FlapRotateMotionCurve.Evaluate(m);
    rb->MovePosition(Lerp(fromPosition, toPosition, a));
    turntable->SetLocalRotation(Lerp(fromRotation, toRotation, b));
    if (headset) headset->ForcingMotionScreenActive = m < kForcedMotionScreenBelow;
    // Follows the lowering curve rather than raw progress, so it matches the platform's height
    // when another movement takes over midway.
    DownAmount = Math::Lerp(fromAmount, toAmount, a);
    if (loopEmitter) loopEmitter->GetBackingData().pitch = lowerAudioPitchCurve.Evaluate(m);
    // The flag keeps the end sound to one play per movement, at the first step past the threshold.
    if (!endSoundPlayed && m > lowerEndAudioThreshold) {
      endSoundPlayed = true;
      if (flapLowerEndSFX) flapLowerEndSFX->PlayEvent(turntable);
    }
    // The last step does not wait, so the final pose and the events below come in that same step.
    if (m < 1.0f) co_yield Wait::PhysicsStep();
  }

  if (loopEmitter) std::exchange(loopEmitter, nullptr)->Stop();
  // Sets the exact end pose, whatever value the curves finish on. Transform and rigid body are
  // both written so that they agree.
  GetTransform()->SetPosition(toPosition);
  rb->SetPosition(toPosition);
  turntable->SetLocalRotation(toRotation);
  // The event below is raised with the pose and DownAmount final, but with isInTransition still
  // true and isDown not yet updated. Listeners should not rely on those two.
  DownAmount = toAmount;
  (lowering ? OnDownPositionReached : OnUpPositionReached).Raise();
  if (movementSFX) movementSFX->Stop();
  isInTransition = false;
  isDown = lowering;
  if (clickSFX) clickSFX->PlayEvent(GetTransform());
  FinishMovement();
}

// Parents the player to the platform only if the ground they stand on is one of its colliders and
// they are not inside the headset. Registering as a restricter then applies IsPermitted for the
// length of the ride.
void RoroFlapController::TakePassenger() {
  if (passenger) return;  // a movement that interrupts another keeps the first's passenger
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  const Ref<PilotableHeadset> headset = GetHeadset();
  if (!player || !player->dataLocomotion || (headset && headset->IsPlayerInside())) return;
  if (!rbColliderSet.contains(player->dataLocomotion->GetCurrentGround())) return;
  passenger = player->playerRoot;
  passengerOriginalParent = passenger->GetParent();
  passenger->SetParent(GetTransform());
  VPAbilityPermission::Instance().AddRestricter(this);
}

// Shared ending of a completed movement and of one cut by HardCutToUp or HardCutToDown. It works
// without a passenger too, and leaves the handle empty.
void RoroFlapController::FinishMovement() {
  teleportInternallyEnabled = true;
  ApplyTeleportEnabled();
  if (passenger) {
    // Goes back under the parent saved when the ride began, before the saved pointers are cleared.
    passenger->SetParent(passengerOriginalParent);
    passenger = nullptr;
    passengerOriginalParent = nullptr;
    VPAbilityPermission::Instance().RemoveRestricter(this);
  }
  SetDiscardGooEnabled(true);
  // A movement cut short would otherwise leave the screen forced for as long as anyone sits.
  if (const Ref<PilotableHeadset> headset = GetHeadset())
    headset->ForcingMotionScreenActive = false;
  movingRoutine = {};
}

void RoroFlapController::SetDiscardGooEnabled(bool enable) {
  const Ref<PilotableHeadset> headset = GetHeadset();
  if (headset && headset->GetDiscardHeadsetGoo()) {
    headset->GetDiscardHeadsetGoo()->SetGooHandEnabled(enable);
  }
}

// Teleporting needs both flags: the internal one is off during a movement, the external one is set
// by callers. Either being off puts kDontTeleportTag on the colliders; with both on, each gets
// back the tag noted in WhenWoken.
void RoroFlapController::ApplyTeleportEnabled() {
  const bool enabled = teleportInternallyEnabled && teleportExternallyEnabled;
  for (size_t i = 0; i < rbColliders.size(); ++i) {
    if (!rbColliders[i]) continue;
    rbColliders[i]->GetSceneObject()->SetTag(enabled ? rbColliderTags[i]
                                                     : std::string(kDontTeleportTag));
  }
}

// The choice outlasts movements: if it is turned off during one, FinishMovement does not turn
// teleporting back on.
void RoroFlapController::SetTeleportOnPlatformEnabled(bool enable) {
  teleportExternallyEnabled = enable;
  ApplyTeleportEnabled();
}

void RoroFlapController::HardCutToUp() {
  // A running movement is wound up first, so the passenger, the abilities and the teleport tags
  // are freed before the platform jumps.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(movingRoutine)) {
    StopMovingRoutine();
    if (loopEmitter) std::exchange(loopEmitter, nullptr)->Stop();
    FinishMovement();
  }
  knifeSwitchNetwork->HardSetAllSwitchesUp();
  GetTransform()->SetPosition(targetUpPos->GetPosition());
  rb->SetPosition(targetUpPos->GetPosition());
  turntable->SetLocalRotation(startLocalTurntableRot);
  DownAmount = 0.0f;
  OnUpPositionReached.Raise();
  isDown = false;
  isInTransition = false;
}

void RoroFlapController::HardCutToDown() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(movingRoutine)) {
    StopMovingRoutine();
    if (loopEmitter) std::exchange(loopEmitter, nullptr)->Stop();
    FinishMovement();
  }
  knifeSwitchNetwork->HardSetAllSwitchesDown();
  GetTransform()->SetPosition(targetDownPos->GetPosition());
  rb->SetPosition(targetDownPos->GetPosition());
  DownAmount = 1.0f;
  OnDownPositionReached.Raise();
  isDown = true;
  isInTransition = false;
}

void RoroFlapController::OnRotationStart() {
  if (movementSFX) movementSFX->PlayEvent(GetTransform());
}

void RoroFlapController::OnRotationEnd() {
  if (movementSFX) movementSFX->Stop();
  if (clickSFX) clickSFX->PlayEvent(GetTransform());
}

// Consulted while this is registered as a restricter. A passenger may not swap perspective, move
// by joystick or teleport; other abilities stay allowed.
bool RoroFlapController::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::SwapPerspective &&
         ability != VPRestrictableAbility::DataJoystickMove &&
         ability != VPRestrictableAbility::DataTeleport;
}

VP_DESCRIBE(LeftBehindTriggerController, Component) {
  VP_FIELDS(_flapController, _leftBehindTriggerRoot, hangarRoom);
}

void LeftBehindTriggerController::EveryFrame() {
  const Ref<VPRoom> inside = VPRoomManager::GetInstance()->currentInsideRoom;
  // Counts a moving flap as open, in either direction, so the trigger also covers the whole way
  // up.
  const bool open = _flapController->IsDown() || _flapController->IsInTransition();
  // Shown when the player is in no inside room or in the hangar itself; another inside room hides
  // it.
  const bool show = open && (!inside || inside == hangarRoom);
  // Touches the object only when the state changes, not on each frame.
  if (_leftBehindTriggerRoot->IsActiveSelf() != show) _leftBehindTriggerRoot->SetActive(show);
}

}  // namespace vp
