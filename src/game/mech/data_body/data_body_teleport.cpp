/*
 * Moves the player root to a destination in one of three ways: sliding there over several frames,
 * jumping between two fade transitions, or jumping at once. Each way ends in FinishTeleport, which
 * places the root, stores the floor hit and stamps the time that HasRecentlyTeleported compares
 * against. The slide and the fade run as coroutines and share one handle, teleportCoroutine.
 */
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using Vennport::Transitions::TransitionArgs;
using Vennport::Transitions::TransitionController;

constexpr auto kBlinkStyle = TransitionController::Style::Fade;
constexpr float kBlinkDuration = 0.1f;
constexpr float kBlinkHold = 0.03f;

// The probe is centred on the point, so a floor slightly above or below it is found: for a point
// at height 2.0 it runs from 2.5 down to 1.5.
RayHit FindFloorAt(Vec3 point, bool raycast) {
  constexpr float kProbeLength = 1.0f;
  if (raycast) {
    const Ray down{point + Vec3::Up() * (kProbeLength * 0.5f), Vec3::Down()};
    const RayHit hit = Physics::Raycast(
        down, kProbeLength, LayerMask::Of(GameLayers::kInteriorFixed), Triggers::Ignore);
    if (hit) return hit;
  }
  // Without a raycast, or when it misses, the point itself counts as level floor. The upward
  // normal still lets GetRigDestination add the skin width.
  return {.collider = nullptr, .point = point, .normal = Vec3::Up()};
}

}  // namespace

void DataBodyLocomotion::ExecuteBallisticTeleport(Vec3 destination, const RayHit& destinationHit,
                                                  float speedMultiplier) {
  // The blink takes no speedMultiplier, as its timing does not depend on distance.
  teleportCoroutine = GlobalCoroutineContainer::AddThread(
      UsesBlink() ? ExecuteTeleportSequenceLowMotion(destination, destinationHit)
                  : ExecuteTeleportSequence(destination, destinationHit, speedMultiplier),
      this);
}

void DataBodyLocomotion::StopBallisticTeleport() {
  // A blink is left to finish, because stopping it between its two transitions would skip the
  // second. A stopped slide leaves the root where its last step put it.
  if (!UsesBlink() && IsTeleporting()) teleportCoroutine.Stop();
}

void DataBodyLocomotion::TeleportDataPlayer(Vec3 destination, bool raycast, bool instant) {
  // The running sequence has to end first, or it would later write its own position over the new
  // one.
  if (teleportCoroutine.IsActive()) {
    teleportCoroutine.Stop();
    VPGlobals::I->transitionController->HardSetToState(kBlinkStyle, TransitionArgs::Default(),
                                                       /*isOut=*/true);
  }
  const RayHit floor = FindFloorAt(destination, raycast);
  if (instant) {
    VPGlobals::GetPlayer()->DisableHandCollisionsForTeleport();
    // The root has moved by the time this call returns. The coroutine below moves it no sooner
    // than the end of a frame.
    FinishTeleport(GetRigDestination(destination, floor), floor);
  } else {
    teleportCoroutine = GlobalCoroutineContainer::AddThread(
        ExecuteTeleportSequenceLowMotion(destination, floor), this);
  }
}

bool DataBodyLocomotion::HasRecentlyTeleported(float threshold) const {
  return IsTeleporting() || VPTimeInfo::Now() - lastTeleportFinishTimestamp < threshold;
}

void DataBodyLocomotion::ReportWalk(Vec3 input, bool inPlaceOfTeleport) {
  movementInput = input;
  const bool isWalkingForTeleport = inPlaceOfTeleport && input != Vec3::Zero();
  // Walking in place of a teleport counts as one, and its finish is stamped once, on the change
  // from walking to not walking. Zero input counts as not walking.
  if (walksForTeleport && !isWalkingForTeleport) UpdateLastTeleportTimestamp();
  walksForTeleport = isWalkingForTeleport;
}

void DataBodyLocomotion::UpdateLastTeleportTimestamp() {
  lastTeleportFinishTimestamp = VPTimeInfo::Now();
}

Vec3 DataBodyLocomotion::GetRigDestination(Vec3 destination, const RayHit& hit) const {
  return destination + hit.normal * GetSkinWidth() -
         VPGlobals::GetPlayer()->GetHorizontalHeadOffset();
}

void DataBodyLocomotion::FinishTeleport(Vec3 rigDestination, const RayHit& hit) {
  VPGlobals::GetPlayerRoot()->SetPosition(rigDestination);
  currentFloorHit = hit;
  NoteFloorPosition();
  UpdateLastTeleportTimestamp();
}

// The hit is taken by value because the coroutine outlives the caller's reference.
Routine DataBodyLocomotion::ExecuteTeleportSequence(Vec3 destination, RayHit hit,
                                                    float speedMultiplier) {
  co_yield Wait::EndOfFrame();
  currentFloorHit = {};
  const Ref<Transform> root = VPGlobals::GetPlayerRoot();
  const Vec3 start = root->GetPosition();
  const Vec3 end = GetRigDestination(destination, hit);
  // A distance of 6 at a combined speed of 20 takes 0.3 seconds. With no distance the duration is
  // zero, and the first step then pushes t past 1 and ends the loop.
  const float duration =
      Distance(start, end) / (relativeTeleportSpeed * GetBodyScale() * speedMultiplier);

  for (float t = 0.0f; t < 1.0f; t += Time::Delta() / duration) {
    root->SetPosition(Lerp(start, end, t));
    co_yield Wait::EndOfFrame();
  }
  // The loop stops short of t = 1, so this call is what lands the root exactly on the end point.
  FinishTeleport(end, hit);
}

Routine DataBodyLocomotion::ExecuteTeleportSequenceLowMotion(Vec3 destination, RayHit hit) {
  co_yield Wait::EndOfFrame();
  currentFloorHit = {};
  // Fixed before the first transition starts, so head movement during the blink does not shift the
  // landing point.
  const Vec3 end = GetRigDestination(destination, hit);
  const auto blink = std::make_shared<TransitionArgs>();
  blink->Duration = kBlinkDuration;
  blink->Hold = kBlinkHold;

  const Ref<TransitionController> transitions = VPGlobals::I->transitionController;
  co_yield transitions->RunTransition(kBlinkStyle, blink, /*isTransitionOut=*/true);
  FinishTeleport(end, hit);
  co_yield transitions->RunTransition(kBlinkStyle, blink, /*isTransitionOut=*/false);
}

}  // namespace vp
