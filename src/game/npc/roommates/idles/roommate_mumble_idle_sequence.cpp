/*
 * Runs two coroutines side by side: C_Body walks to a first waypoint and then mumbles until the
 * session is over, while C_ShuffleAround moves the roommate about and turns its gaze. Both draw
 * their places from GetNextSocket, and the shuffling starts only after the first walk has ended.
 */
#include "game/npc/roommates/idles/roommate_mumble_idle_sequence.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {
namespace {

constexpr float kMumbleRetryDelay = 1.0f;

}  // namespace

VP_DESCRIBE(RoommateMumbleIdleSequence::IdleWaypoint) { VP_FIELDS(waypoint, lookTarget); }

VP_DESCRIBE(RoommateMumbleIdleSequence, RoommateIdleSequenceBase) {
  VP_FIELDS(maxSessionDuration, timeBetweenMumbles, glanceDuration, stareDuration, bc_mumbles,
            waypoints);
}

Ref<VPScriptedSequence> RoommateMumbleIdleSequence::ExecuteSequenceStart() {
  RoommateIdleSequenceBase::ExecuteSequenceStart();
  sequenceRoutine = GlobalCoroutineContainer::AddThread(C_Body(), this);
  return this;
}

Routine RoommateMumbleIdleSequence::C_Body() {
  const IdleWaypoint first = GetNextSocket();
  const auto hasArrived = StartWalk(first.waypoint);
  LookAt(first.lookTarget);
  TryAnnounceExit(first.waypoint->GetPosition());
  while (!*hasArrived) co_yield Wait::NextFrame();
  if (waypoints.size() > 1) {
    paceRoutine = GlobalCoroutineContainer::AddThread(C_ShuffleAround(), this);
  }

  // Tested only between mumbles, so a line and the pause after it may run past the limit.
  while (GetSessionTime() < maxSessionDuration) {
    if (IsInCulledRoom()) {
      co_yield WaitFor(kUnseenPollInterval);
    } else {
      co_yield C_Mumble(bc_mumbles, timeBetweenMumbles, kMumbleRetryDelay);
    }
  }

  // Stopped before the return, or the next shuffle would replace the walk to the control panel.
  paceRoutine.StopIfActive();
  co_yield C_ComeBack();
  MarkFinished();
}

Routine RoommateMumbleIdleSequence::C_ShuffleAround() {
  while (true) {
    const IdleWaypoint next = GetNextSocket();
    LookAt(next.lookTarget);
    // Storing the id here lets AbortSequence recognise these walks as its own too.
    co_yield npc->locomotion->AssignAndAwaitMovementTask(next.waypoint, lastMoveTaskIdx, true);
    const bool isGlance = Random::Value() < k_glanceChance;
    co_yield WaitFor((isGlance ? glanceDuration : stareDuration).RandomInRange());
  }
}

RoommateMumbleIdleSequence::IdleWaypoint RoommateMumbleIdleSequence::GetNextSocket() {
  int index = Random::Index(waypoints.size());
  if (index == lastChosenWaypointIdx) {
    // A repeat steps back by one and wraps: with 3 waypoints, a second 2 becomes 1 and a second 0
    // becomes 2. With a single waypoint, 0 becomes 1 - 1 = 0 again. The list must not be empty.
    index = (index > 0 ? index : static_cast<int>(waypoints.size())) - 1;
  }
  lastChosenWaypointIdx = index;
  return waypoints.at(index);
}

void RoommateMumbleIdleSequence::CleanUpSequence() {
  sequenceRoutine.StopIfActive();
  paceRoutine.StopIfActive();
  RoommateIdleSequenceBase::CleanUpSequence();
}

}  // namespace vp
