/*
 * Runs one visit of a roommate to a fidget socket as a coroutine. Begin starts C_Run, which waits
 * for the subclass's TaskBody, records success and calls CleanUp; Abort goes through the same
 * CleanUp with another final state. The subclasses differ in their TaskBody and in which walk
 * their CleanUp cancels. They keep the id of that walk in a member, because CleanUp runs outside
 * TaskBody and has no other way to name the walk.
 */
#include "game/npc/roommates/fidgets/fidget_tasks.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/npc/roommates/fidgets/fidget_sockets.h"
#include "game/npc/roommates/roommate_brain.h"

namespace vp {
namespace {

// When a flourish begins, as a share of the gaze.
constexpr MinMaxRange kFiniteFlourishMoment{0.1f, 0.7f};
constexpr MinMaxRange kLoopingFlourishMoment{0.2f, 0.5f};

/// A fidget's look never keeps the roommate from turning to a speaker.
void LookAt(const VPNpc& npc, const VPSpatialTarget& target) {
  npc.locomotion->GetLookAt()->SetTarget(target, false, 0.0f, /*dontDisableAutochoreography=*/true);
}

}  // namespace

BaseFidgetTask::BaseFidgetTask(Ref<RoommateBrain> owner) : owner(owner), npc(owner->npc) {}

void BaseFidgetTask::Begin() {
  state = PlaybackState::Playing;
  coroutine = GlobalCoroutineContainer::AddThread(C_Run(), owner);
}

Routine BaseFidgetTask::C_Run() {
  co_yield GlobalCoroutineContainer::AddThread(TaskBody(), owner);
  state = PlaybackState::FinishedSuccess;
  CleanUp();
}

void BaseFidgetTask::Abort() {
  state = PlaybackState::Aborted;
  CleanUp();
}

// A virtual call from both C_Run and Abort, so a subclass first cancels its own walk. The socket
// is given up after that, when the task no longer moves the roommate towards it.
void BaseFidgetTask::CleanUp() {
  coroutine.StopIfActive();
  GetSocketBase()->VacateOccupant(owner);
}

RoutineHandle BaseFidgetTask::WaitFor(float seconds) const {
  return GlobalCoroutineContainer::SafeWaitForSeconds(seconds, owner);
}

// The id goes out through the reference, so that CleanUp can cancel the walk while TaskBody is
// still waiting for it.
RoutineHandle BaseFidgetTask::WalkToSocket(int& movementTaskIdx) const {
  return npc->locomotion->AssignAndAwaitMovementTask(GetSocketBase(), movementTaskIdx, true);
}

Ref<FidgetSocketIdleBase> FidgetTaskLookOutIris::GetSocketBase() const { return socket; }

Routine FidgetTaskLookOutIris::TaskBody() {
  isPlayingAnimLoop = false;
  co_yield WalkToSocket(movementTaskIdx);
  LookAt(*npc, RoommateBrain::kOutOfIris);

  const float duration = socket->k_LookOutViewportDuration.RandomInRange();
  const int finite = owner->numFiniteFlourishAnims;
  const int all = finite + owner->numLoopingFlourishAnims;
  // The test for zero comes before Random::Index(all), which needs something to choose from. One
  // draw over both kinds gives each animation the same chance: with 3 finite and 2 looping ones, 0
  // to 2 mean finite and 3 or 4 looping.
  if (!owner->animator || all == 0 ||
      Random::Value() >= FidgetSocketLookOutIris::k_flourishAnimChance) {
    co_yield WaitFor(duration);
  } else if (Random::Index(all) < finite) {
    co_yield C_GazeWithFiniteFlourish(duration);
  } else {
    co_yield C_GazeWithLoopingFlourish(duration);
  }
}

Routine FidgetTaskLookOutIris::C_GazeWithFiniteFlourish(float duration) {
  const float moment = kFiniteFlourishMoment.RandomInRange();
  // The two waits add up to the whole gaze: for 60 seconds and a moment of 0.3, the flourish
  // starts after 18 seconds and 42 remain.
  co_yield WaitFor(duration * moment);
  owner->PlayFiniteFlourishAnim();
  co_yield WaitFor(duration * (1.0f - moment));
}

Routine FidgetTaskLookOutIris::C_GazeWithLoopingFlourish(float duration) {
  const float moment = kLoopingFlourishMoment.RandomInRange();
  co_yield WaitFor(duration * moment);
  owner->StartLoopingFlourishAnim();
  // Tells CleanUp that a loop needs stopping if the task is aborted during the wait below.
  isPlayingAnimLoop = true;
  co_yield WaitFor(duration * (1.0f - moment));
  EndAnimLoop();
}

void FidgetTaskLookOutIris::EndAnimLoop() {
  // The exchange clears the flag as it reads it, so the loop is stopped once although both the
  // gaze and CleanUp call this.
  if (std::exchange(isPlayingAnimLoop, false)) owner->StopLoopingFlourishAnim();
}

void FidgetTaskLookOutIris::CleanUp() {
  npc->locomotion->CancelTaskById(movementTaskIdx);
  EndAnimLoop();
  BaseFidgetTask::CleanUp();
}

Ref<FidgetSocketIdleBase> FidgetTaskObjectOfInterest::GetSocketBase() const { return socket; }

Routine FidgetTaskObjectOfInterest::TaskBody() {
  // Set before the walk, so the roommate already looks at the object on its way.
  LookAt(*npc, socket->objectOfInterest);
  co_yield WalkToSocket(movementTaskIdx);
  co_yield WaitFor(socket->GetLookDuration());
}

void FidgetTaskObjectOfInterest::CleanUp() {
  npc->locomotion->CancelTaskById(movementTaskIdx);
  BaseFidgetTask::CleanUp();
}

Ref<FidgetSocketIdleBase> FidgetTaskPacepath::GetSocketBase() const { return socket; }

Routine FidgetTaskPacepath::TaskBody() {
  // A walk that fails or is replaced never reaches the path, so its end counts too. The flag lives
  // in this frame, so that the walk's callbacks hold only its address and take nothing from the
  // heap; a frame that ends while the walk goes on ends the walk first.
  bool isApproaching = true;
  const auto endApproach = [&isApproaching](auto) { isApproaching = false; };
  waypointTaskIdx =
      npc->locomotion->AssignWaypointPathTask(socket->path, true, endApproach, endApproach);
  // Declared after isApproaching and so destroyed before it, which ends the walk while the flag
  // that its callbacks write to still exists.
  struct EndWalk {
    const FidgetTaskPacepath& task;
    ~EndWalk() {
      if (task.npc && task.npc->locomotion) {
        task.npc->locomotion->CancelWaypointPathById(task.waypointTaskIdx);
      }
    }
  } endWalk{*this};
  while (isApproaching) co_yield Wait::NextFrame();

  // Counted from the end of the approach, and waited out even if the walk failed.
  co_yield WaitFor(socket->k_paceDuration.RandomInRange());
  npc->locomotion->CancelWaypointPathById(waypointTaskIdx);
  co_yield WaitFor(socket->k_endPaddingDuration.RandomInRange());
}

void FidgetTaskPacepath::CleanUp() {
  npc->locomotion->CancelWaypointPathById(waypointTaskIdx);
  BaseFidgetTask::CleanUp();
}

}  // namespace vp
