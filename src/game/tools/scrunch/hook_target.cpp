/*
 * Keeps a landed target fixed to its ground and, when it is grabbed, runs the scrunch that brings
 * the player to it. SetDeployedTarget stores the place in the ground's own space, and
 * EveryPhysicsStep puts the target there until the ground is lost or tilts too far. A grab calls
 * StartScrunch; from then on TickScrunch steps through the pause, the compression, the jump and
 * the release, all timed from scrunchStartTime. The scrunch holds its own reference to the ground,
 * so it can go on after the target has been cleared from it. DummyHookTargetSetUp feeds a target
 * into the same path from a placeholder.
 */
#include "game/tools/scrunch/hook_target.h"

#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/body/roro_legs_ik.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {

VP_DESCRIBE(HookTargetObjBehavior, VPObjectBehavior) {
  VP_FIELDS(shells, open, close, interact, BudTool, ScrunchProgressCurve, ScrunchSpeed,
            ScrunchCompleteCurve, ScrunchCompleteDur, OpenAnimCurve, OpenAnimDur, ScrunchRotCurve,
            isDummyScrunch);
}

VP_DESCRIBE(DummyHookTargetSetUp, Component) {
  VP_FIELDS(hookTarget, floorColToGo);
  VP_OPERATIONS(TheSwap);
}

namespace {

using TransformChangedResetterExtensions::GetSpawnCount;
using Vennport::Transitions::TransitionArgs;
using Vennport::Transitions::TransitionController;

// Comes before the compression; GetElapsed subtracts it, so the other scrunch timings count from
// its end.
constexpr float initPauseDur = 0.15f;
/// The share of the compression after which the bud flies home.
constexpr float kRetractShare = 0.4f;
constexpr float kRetractOverrun = 0.25f;

// The blink that stands in for the fold, in seconds.
constexpr float kBlinkLead = 0.1f;
constexpr float kBlinkOut = 0.25f;
constexpr float kBlinkHold = 0.2f;
constexpr float kBlinkIn = 0.2f;

bool UsesBlink() { return Duzu9000::i->UseBlinkTeleport(); }
bool IsPossessing() { return VPGlobals::GetBodyMode() == BodyMode::Mech; }
MechLocomotion& Locomotion() { return *VPGlobals::GetMech()->locomotion; }

}  // namespace

void HookTargetObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  shellInitPos.clear();
  for (Ref<Transform> shell : shells) {
    // An empty slot still gets an entry, because HoverAnim uses one index for shells, shellInitPos
    // and shellCurPos.
    shellInitPos.push_back(shell ? shell->GetLocalPosition() : Vec3::Zero());
  }
  shellCurPos = shellInitPos;
}

void HookTargetObjBehavior::WhenDestroyed() {
  // Covers destruction in the middle of a scrunch, when EndScrunch has not yet taken this off the
  // list.
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

bool HookTargetObjBehavior::IsPermitted(VPRestrictableAbility ability) const {
  return ability != VPRestrictableAbility::SwapPerspective;
}

void HookTargetObjBehavior::WhenCollisionEntered(const Collision& collision) {
  if (!isDummyScrunch) BudTool->OnHookTargetEnteredCollision(collision);
}

void HookTargetObjBehavior::SetDeployedTarget(Collider& collider, Vec3 localTarget,
                                              int groundSpawnCount,
                                              std::optional<Vec3> localNormal) {
  const Ref<Transform> ground = collider.GetTransform();
  deployedToCollider = collider;
  // The count is kept so that IsGroundSound can tell this ground from the same object spawned
  // again later.
  deployedToColSpawnCount = groundSpawnCount == -1 ? GetSpawnCount(ground) : groundSpawnCount;
  deployedToColOffset = localTarget;
  // World up is turned into the collider's space, so the stored normal tilts along with the ground
  // from here on.
  deployedToColNormal = localNormal.value_or(ground->InverseTransformDirection(Vec3::Up()));
  OnHookDeployedEvent.Raise(deployedToCollider);
}

// Sound means still there, not respawned since, and not too steep. For a unit normal, the world y
// is the cosine of the slope, so a limit of 60 degrees would ask for at least 0.5.
bool HookTargetObjBehavior::IsGroundSound() const {
  if (!deployedToCollider) return false;
  const Ref<Transform> ground = deployedToCollider->GetTransform();
  return GetSpawnCount(ground) == deployedToColSpawnCount &&
         ground->TransformDirection(deployedToColNormal).y >=
             Math::Cos(ScrunchBud::GetMaxWalkableAngleDeg() * Math::kDegToRad);
}

void HookTargetObjBehavior::EveryPhysicsStep() {
  // WasSet asks whether a ground was assigned, and IsGroundSound whether it still exists. A ground
  // that has vanished therefore leads to the retract below instead of being passed over as not
  // deployed.
  handledMove = deployedToCollider.WasSet();
  if (!handledMove) return;
  if (!IsGroundSound()) {
    BudTool ? BudTool->Retract() : ClearDeployedTarget();
    return;
  }

  const Ref<Transform> ground = deployedToCollider->GetTransform();
  if (IsPastScrunchRoutinePause() && LastScrunchedToCollider && !UsesBlink()) {
    const Route route = GetRoute();
    // Slides the target from its place towards the player at an even pace: on a 10 m route, a
    // quarter of the way through scrunchDur, it has come 2.5 m. With the blink it stays where it
    // landed.
    GetTransform()->SetPosition(route.target -
                                route.direction * (route.length * GetElapsed() / scrunchDur));
  } else {
    GetTransform()->SetPosition(ground->TransformPoint(deployedToColOffset));
  }
  TransformChangedResetterExtensions::ResetHasChanged(ground);
}

void HookTargetObjBehavior::OnHoverEnter(IGrabber& /*grabber*/) {
  // Read before AnimateShells replaces the routine. A hand that comes back while the shells are
  // still moving does not set off the opening sound again.
  const bool wasMoving = hoverAnim.IsActive();
  OnHoverHookEvent.Raise(deployedToCollider);
  AnimateShells(true, !wasMoving);
}

void HookTargetObjBehavior::OnHoverExit(IGrabber& /*grabber*/) {
  // A grabbed target stays open when the hover ends; OnGrabRelease closes it.
  if (!baseObj->isGrabbed) AnimateShells(false, false);
}

void HookTargetObjBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  AnimateShells(false, false);
}

void HookTargetObjBehavior::AnimateShells(bool start, bool playStartSound) {
  // Two routines at once would both write the shell positions and the rotation.
  hoverAnim.StopIfActive();
  hoverAnim = GlobalCoroutineContainer::AddThread(HoverAnim(start, playStartSound), this);
}

Routine HookTargetObjBehavior::HoverAnim(bool start, bool playStartSound) {
  if (playStartSound && open) open->PlayEvent(GetTransform());
  for (size_t i = 0; i < shells.size(); ++i) {
    // Starting from where the shells are now lets a half-finished opening turn into a closing
    // without a jump.
    if (shells[i]) shellCurPos[i] = shells[i]->GetLocalPosition();
  }
  const Vec3 toPlayer = VPGlobals::GetActiveRoot()->GetPosition() - GetTransform()->GetPosition();
  const Quat goal = Quat::LookRotation(toPlayer.WithY(0.0f)) * Quat::Euler(90.0f, 0.0f, 0.0f);

  const auto step = [this, goal, offset = start ? 1.0f : 0.0f](float t) {
    const float share = OpenAnimCurve.Evaluate(t);
    // This blends from the present rotation at each step, whereas the shells below blend from a
    // stored start. Both arrive when the curve reaches 1.
    GetTransform()->SetRotation(Lerp(GetTransform()->GetRotation(), goal, share));
    for (size_t i = 0; i < shells.size(); ++i) {
      if (!shells[i]) continue;
      const Vec3 outwards = shells[i]->GetLocalRotation() * Vec3::Up();
      shells[i]->SetLocalPosition(Lerp(shellCurPos[i], shellInitPos[i] + outwards * offset, share));
    }
  };
  co_yield ZoExtensions::zoTween(this, step, OpenAnimDur);

  if (!start && close) close->PlayEvent(GetTransform());
  hoverAnim = nullptr;
}

void HookTargetObjBehavior::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  OnGrabHookEvent.Raise(deployedToCollider);
  if (!isDummyScrunch) {
    // A target that is not deployed has no ground to travel to, so grabbing it starts no scrunch.
    if (deployedToCollider) StartScrunch();
  } else if (BudTool) {
    BudTool->ShowTrail(false);
  }
  if (interact) interact->PlayEvent(GetTransform());
}

// Measured afresh at each call, so moving ground or a moving player is followed.
// LastScrunchedToCollider must be alive, and the callers see to that first.
HookTargetObjBehavior::Route HookTargetObjBehavior::GetRoute() const {
  Route route;
  route.start = VPGlobals::GetActiveRoot()->GetPosition();
  route.target = LastScrunchedToCollider->GetTransform()->TransformPoint(deployedToColOffset);
  route.end = route.target - Vec3::Up() * kHoverHeight;
  // It is the head that should come to stand over the target. At a desk the view follows the mech
  // from behind it, and the mech's own root comes to stand there.
  const bool isFlatScreen = VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr;
  if (IsPossessing() && !isFlatScreen) {
    // Shifts the end by the root's offset from the head: with the camera 0.3 m ahead of the root,
    // the root stops 0.3 m short and the head is over the target.
    route.end += (route.start - VPCameraAccess::Get().GetPosition()).WithY(0.0f);
  }
  route.direction = (route.end - route.start).Normalized();
  route.length = Distance(route.start, route.end);
  return route;
}

float HookTargetObjBehavior::GetElapsed() const {
  return Time::Now() - scrunchStartTime - initPauseDur;
}

bool HookTargetObjBehavior::IsPastScrunchRoutinePause() const {
  return isScrunchRoutineActive && GetElapsed() > 0.0f;
}

void HookTargetObjBehavior::StartScrunch() {
  isScrunchRoutineActive = true;
  // Must come before GetRoute, which reads this reference.
  LastScrunchedToCollider = deployedToCollider;
  completedScrunch = retracted = false;
  scrunchStartTime = Time::Now();
  lastRotT = 0.0f;
  scrunchStartMotionRoot = VPGlobals::GetActiveRoot();

  const Route route = GetRoute();
  ScrunchManager::instance->BeginScrunch(route.direction, route.start, route.length);
  // Fixed for the whole scrunch, even if the route changes later. At the default 10 m/s, 12 m
  // takes 1.2 s, while 3 m would take 0.3 s and is raised to 0.5 s.
  scrunchDur = Math::Max(route.length / ScrunchSpeed, ScrunchCompleteDur);
  OnScrunchBeginEvent.Raise(route.end);
  if (UsesBlink()) {
    // Counted from the grab, hence the added pause; a compression of 1 s gives 1.05 s.
    GlobalCoroutineContainer::AddGlobalThread(C_Blink(scrunchDur + initPauseDur - kBlinkLead));
  }
  rotToApply = UsesBlink() ? Quat::Identity() : GetTurnTowardsTarget();

  Locomotion().SetScrunchProbeActive(true);
  // Placed at the player at once, so that the probe does not sweep in from where the last scrunch
  // left it.
  Locomotion().SetScrunchProbePosition(route.start, /*instant=*/true);
  VPAbilityPermission::Instance().AddRestricter(this);
}

Routine HookTargetObjBehavior::C_Blink(float fadeOutSeconds) {
  const auto out = std::make_shared<TransitionArgs>();
  out->Hold = kBlinkHold;
  // Duration and Padding add up to fadeOutSeconds: 1.05 s becomes 0.25 s and 0.8 s, and anything
  // under 0.25 s has no padding.
  out->Duration = Math::Min(fadeOutSeconds, kBlinkOut);
  out->Padding = Math::Max(fadeOutSeconds - kBlinkOut, 0.0f);
  const auto in = std::make_shared<TransitionArgs>();
  in->Hold = 0.0f;
  in->Duration = kBlinkIn;

  const Ref<TransitionController> transitions = VPGlobals::I->transitionController;
  co_yield transitions->RunTransition(TransitionController::Style::Fade, out, true);
  co_yield transitions->RunTransition(TransitionController::Style::Fade, in, false);
}

/// Half of the way, so that the player arrives roughly facing where they were going.
Quat HookTargetObjBehavior::GetTurnTowardsTarget() const {
  const Transform& root = *VPGlobals::GetActiveRoot();
  const Vec3 facing =
      IsPossessing() ? VPCameraAccess::Get().GetForward().WithY(0.0f) : root.GetForward();
  const Vec3 toward = (GetTransform()->GetPosition() - root.GetPosition()).WithY(0.0f);
  return Slerp(Quat::Identity(), Quat::FromTo(facing, toward), 0.5f);
}

void HookTargetObjBehavior::TickScrunch() {
  // Before the jump the route depends on the ground, so losing it ends the scrunch. After the jump
  // the ground is no longer needed and the release runs to its end.
  if (!completedScrunch && !LastScrunchedToCollider) return AbandonScrunch();
  const float elapsed = GetElapsed();
  if (elapsed < 0.0f) return;

  const Ref<Transform> root = VPGlobals::GetActiveRoot();
  if (completedScrunch) {
    // Keeps the origin as far from the player as the jump was long, even while they move. After a
    // jump from 0 to 10, a player now at 11 gives 1.
    ScrunchManager::instance->UpdateScrunchOrigin(root->GetPosition() + unscrunchStartPos -
                                                  unscrunchEndPos);
  } else {
    Compress(elapsed);
  }

  const float total = scrunchDur + ScrunchCompleteDur;
  // Skipped if the player's root has been exchanged since the grab, as the turn was worked out for
  // the old one.
  if (root == scrunchStartMotionRoot && VPGlobals::GetBodyMode() == BodyMode::Data) {
    const float share = ScrunchRotCurve.Evaluate(elapsed / total);
    // Applies just the part added since the last tick: a share going from 0.3 to 0.5 turns by 0.2
    // of rotToApply. Turning done by other means in between is thus kept.
    root->Rotate(Slerp(Quat::Identity(), rotToApply, share - lastRotT));
    lastRotT = share;
  }
  if (elapsed >= total) EndScrunch();
}

void HookTargetObjBehavior::Compress(float elapsed) {
  const Route route = GetRoute();
  const float pulled = route.length * ScrunchProgressCurve.Evaluate(elapsed / scrunchDur);
  ScrunchManager::instance->UpdateScrunchEndPoints(route.direction, route.start, route.length);
  ScrunchManager::instance->UpdateScrunchAmount(pulled);
  // The probe runs ahead along the route by the length folded so far: with 4 m of 8 m pulled in,
  // it is at the midpoint.
  Locomotion().SetScrunchProbePosition(route.start + route.direction * pulled);

  if (elapsed > scrunchDur) {
    Jump(route);
  } else if (elapsed > kRetractShare * scrunchDur && !retracted) {
    baseObj->DropMe();
    if (isDummyScrunch) return;
    const float untilJump = (1.0f - kRetractShare) * scrunchDur;
    // For a compression of 2 s this runs at 0.8 s, with 1.2 s until the jump and 1.45 s as the
    // first argument.
    BudTool->Retract(untilJump + kRetractOverrun, route.direction * route.length, untilJump, false);
    retracted = true;
  }
}

// Takes the route measured earlier in the tick, because GetRoute starts from the root, which moves
// here. The shoulders get the same displacement as the root.
void HookTargetObjBehavior::Jump(const Route& route) {
  Locomotion().SetScrunchProbeActive(false);
  completedScrunch = true;
  ScrunchManager::instance->CompleteScrunchCustom(ScrunchCompleteDur, ScrunchCompleteCurve);
  // TickScrunch needs both ends during the release to place the scrunch origin.
  unscrunchStartPos = route.start;
  unscrunchEndPos = route.end;

  const VPMech& mech = *VPGlobals::GetMech();
  VPGlobals::GetActiveRoot()->SetPosition(route.end);
  mech.handManager->armShouldersRoot->Translate(route.end - route.start);
  mech.legsIKController->Reset();
  Locomotion().ManuallySetGround(LastScrunchedToCollider, deployedToColNormal);
}

/// The ground has gone, so there is nowhere to jump to.
void HookTargetObjBehavior::AbandonScrunch() {
  Locomotion().SetScrunchProbeActive(false);
  ScrunchManager::instance->UnScrunch({});
  baseObj->DropMe();
  EndScrunch();
}

// Both the normal end and the abandoned one come through here, so the ban on switching bodies is
// lifted either way.
void HookTargetObjBehavior::EndScrunch() {
  isScrunchRoutineActive = false;
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

void DummyHookTargetSetUp::TheSwap(Ref<HookTargetObjBehavior> target) {
  const Vec3 position = hookTarget->GetTransform()->GetPosition();
  // SetDeployedTarget wants the point in the collider's space. The spawn count and normal are left
  // at their defaults, the present count and straight up.
  target->SetDeployedTarget(*floorColToGo,
                            floorColToGo->GetTransform()->InverseTransformPoint(position));
}

}  // namespace vp
