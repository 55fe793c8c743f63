/*
 * Moves a cab between two floors and carries a passenger along as a child of the moving root.
 * Trips start from the player entering a zone, from the player's height relative to a cutoff, or
 * from a direct call. Each one runs as a routine that sets the status, waits for the motion, gives
 * the passenger its old parent back and raises the arrival event. The routine handle, the
 * reservation and the lock together decide whether the cab is free.
 */
#include "game/rooms/elevators/interior_elevator.h"

#include "engine/navigation/nav_link.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {
namespace {

/// Seconds after the start, by when the player has been placed.
constexpr float kMeetPlayerDelay = 0.1f;

float GetPlayerHeight() { return VPGlobals::GetPlayer()->dataBodyRoot->GetPosition().y; }

bool IsPlayerWalkingInMech() {
  const Ref<VPPlayerGlobals> player = VPGlobals::GetPlayerGlobals();
  return player && player->GetBodyMode() == BodyMode::Data && !player->IsInHeadset() &&
         player->GetPlayerSpace() == VPSpaces::MechInterior;
}

void SetPitch(const VPAudio::HeldEmitter& sound, float pitch) {
  // The pitch is left alone unless the emitter exists and has an active source.
  if (sound && sound->GetActiveSource()) sound->GetBackingData().pitch = pitch;
}

}  // namespace

VP_DESCRIBE(InteriorElevator, Component) {
  VP_FIELDS(id, travelDuration, useMotionCurve, motionCurve, shouldMoveWithPlayer, travelAudioLoop,
            audioPitchCurve, travelStartAudio, travelEndAudio, travelEndAudioThreshold,
            yCutoffObject, playRoroLines, playerEnterTriggerZone, playerExitTriggerZone,
            bottomFloorPos, topFloorPos, motionRoot, bezierWalker, aiPassengerStandPoint, aiNavLink,
            OnElevatorHitTop, OnElevatorHitBottom, isLocked);
  VP_OPERATIONS(SnapElevatorToPosition, SendElevatorToPosition);
  VP_READOUT("status", self.status);
}

void InteriorElevator::WhenWoken() {
  playerEnterTriggerZone->OnPlayerEnter.Add(*this, &InteriorElevator::OnPlayerEnter);
  // With no exit zone of its own, the cab uses the enter zone for both events.
  const auto exitZone = playerExitTriggerZone ? playerExitTriggerZone : playerEnterTriggerZone;
  exitZone->OnPlayerExit.Add(*this, &InteriorElevator::OnPlayerExit);
  VPDirectory::Register(id, this);
}

void InteriorElevator::WhenEnabled() {
  VPAbilityPermission::Instance().AddRestricter(this);
  // The first cab to map a link keeps it, as try_emplace does not overwrite.
  if (aiNavLink) navLinksToElevators.try_emplace(aiNavLink, this);
}

void InteriorElevator::WhenStarted() {
  ZoExtensions::delayedFunction(this, [this] { MeetPlayer(); }, kMeetPlayerDelay);
}

void InteriorElevator::WhenDisabled() { VPAbilityPermission::Instance().RemoveRestricter(this); }

void InteriorElevator::WhenDestroyed() {
  // A link that another cab mapped first stays that cab's.
  if (const auto entry = navLinksToElevators.find(aiNavLink);
      entry != navLinksToElevators.end() && entry->second == this) {
    navLinksToElevators.erase(entry);
  }
  VPDirectory::Deregister(id, this);
}

void InteriorElevator::MeetPlayer() {
  const auto gapTo = [](Ref<Transform> floor) {
    return Math::Abs(floor->GetPosition().y - GetPlayerHeight());
  };
  // A trip under way would carry on, with the status of a lift at rest.
  if (!elevatorMoveRoutine.IsActive()) {
    // Picks the nearer floor: with floors at heights 0 and 10 and the player at 7, the gaps are 3
    // to the top and 7 to the bottom, so the cab snaps to the top. A tie goes to the bottom.
    SnapElevatorToPosition(gapTo(topFloorPos) < gapTo(bottomFloorPos));
  }
  if (bezierWalker) bezierWalker->ComputeSplinePointDistances();
}

void InteriorElevator::EveryFrame() {
  if (!shouldMoveWithPlayer || !IsFree() || !IsPlayerWalkingInMech()) return;
  // Exactly at the cutoff, neither branch runs. The status checks below keep the cab from setting
  // out for the floor where it already waits.
  const float aboveCutoff = GetPlayerHeight() - yCutoffObject->GetPosition().y;
  if (aboveCutoff > 0.0f && status == Status::WaitingAtBottom) {
    SendElevatorToPosition(true);
  } else if (aboveCutoff < 0.0f && status == Status::WaitingAtTop) {
    SendElevatorToPosition(false);
  }
}

void InteriorElevator::OnPlayerEnter() {
  if (!IsFree()) return;
  const bool up = status != Status::WaitingAtTop;
  const Ref<Transform> playerRoot = VPGlobals::GetPlayerRoot();
  // Cannot be refused, since IsFree has just been checked. The reservation outlasts the trip, so
  // the cab is not free again until the player leaves the exit zone, and arriving cannot set off a
  // ride back.
  TryReserve(playerRoot->GetSceneObject());
  SendElevatorToPosition(up, playerRoot);
  if (const Ref<Duzu9000> ai = Duzu9000::i; ai && playRoroLines) {
    ai->TryPlayBark(up ? ai->bc_ElevatorUp : ai->bc_ElevatorDown, /*coolDown=*/6.0f);
  }
}

void InteriorElevator::OnPlayerExit() {
  TryClearReservation(VPGlobals::GetPlayerRoot()->GetSceneObject());
}

bool InteriorElevator::TryReserve(Ref<SceneObject> holder) {
  // A second request fails even when it comes from the present holder.
  if (reservationHolder || isLocked) return false;
  reservationHolder = holder;
  return true;
}

bool InteriorElevator::TryClearReservation(Ref<SceneObject> clearer) {
  // OnPlayerExit calls this whether or not the player holds the cab, so a character's reservation
  // has to survive a mismatch.
  if (clearer.Get() != reservationHolder.Get()) return false;
  reservationHolder = nullptr;
  return true;
}

void InteriorElevator::SnapElevatorToPosition(bool up) {
  status = up ? Status::WaitingAtTop : Status::WaitingAtBottom;
  motionRoot->SetPosition((up ? topFloorPos : bottomFloorPos)->GetPosition());
}

void InteriorElevator::SendElevatorToPosition(bool up, Ref<Transform> passenger) {
  elevatorMoveRoutine =
      GlobalCoroutineContainer::AddThread(SendElevatorToPositionSequence(up, passenger), this);
}

Routine InteriorElevator::SendElevatorToPositionSequence(bool up, Ref<Transform> passenger) {
  // Stays set after the trip, which is why IsPermitted also asks whether the routine is active.
  passengerChild = passenger;
  status = up ? Status::ApproachingTop : Status::ApproachingBottom;
  const Ref<Transform> oldParent = passenger ? passenger->GetParent() : nullptr;
  if (passenger) passenger->SetParent(motionRoot);

  // Waits for the whole motion, so the passenger is not detached before the last step has moved
  // the cab.
  co_yield GlobalCoroutineContainer::AddThread(LerpToDestination(up), this);

  if (passenger) passenger->SetParent(oldParent);
  status = up ? Status::WaitingAtTop : Status::WaitingAtBottom;
  elevatorMoveRoutine = nullptr;  // first, since a listener may start the next trip
  (up ? OnElevatorHitTop : OnElevatorHitBottom).Raise();
}

Routine InteriorElevator::LerpToDestination(bool up) {
  travelStartAudio->PlayEvent(motionRoot);
  const VPAudio::HeldEmitter loop = travelAudioLoop->PlayEvent(motionRoot);
  SetPitch(loop, audioPitchCurve.Evaluate(0.0f));

  bool hasPlayedEnd = false;
  float elapsed = 0.0f;
  // The body runs before the test, so even a very short trip makes one step. Progress is clamped,
  // so the last step lands on 1 even if the elapsed time overshoots the duration.
  do {
    co_yield Wait::PhysicsStep();
    elapsed += Time::GetPhysicsStep();
    float progress = Math::Clamp01(elapsed / travelDuration);
    SetPitch(loop, audioPitchCurve.Evaluate(progress));
    // The pitch above follows plain time, while the position and the end sound below follow the
    // curved progress.
    if (useMotionCurve) progress = motionCurve.Evaluate(progress);
    // A trip down mirrors the progress: at 0.25 the cab is at share 0.75, a quarter of the way
    // from the top.
    motionRoot->SetPosition(GetPointAtHeight(up ? progress : 1.0f - progress));
    // The end sound starts before arrival, and the exchange lets it play once per trip. With the
    // defaults of 3 s and 0.9 and no motion curve, that is just after 2.7 s.
    if (progress > travelEndAudioThreshold && !std::exchange(hasPlayedEnd, true)) {
      travelEndAudio->PlayEvent(motionRoot);
    }
  } while (elapsed < travelDuration);
  loop.Stop();
}

/// `share` is 0 at the bottom and 1 at the top.
Vec3 InteriorElevator::GetPointAtHeight(float share) const {
  // The spline begins at the top, so the share is flipped: 1, the top, asks for distance 0.
  if (bezierWalker) return bezierWalker->GetPoint(bezierWalker->NormalizedDistToT(1.0f - share));
  return Lerp(bottomFloorPos->GetPosition(), topFloorPos->GetPosition(), share);
}

bool InteriorElevator::IsPermitted(VPRestrictableAbility ability) const {
  using enum VPRestrictableAbility;
  if (ability != SwapPerspective && ability != DataJoystickMove && ability != DataTeleport) {
    return true;
  }
  // Only a trip with the player root as passenger restricts anything. Trips that carry a
  // character, or nobody, leave the player free.
  return !elevatorMoveRoutine.IsActive() || !passengerChild ||
         passengerChild != VPGlobals::GetPlayerRoot();
}

}  // namespace vp
