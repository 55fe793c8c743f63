/*
 * Runs the idle life of one roommate, which moves between three states: held back by the story,
 * fidgeting while an idle sequence is scheduled, and playing that sequence. CheckEnableIdles,
 * called on story and interior sequence events, enters or leaves the first state; EveryFrame
 * starts the sequence when its time comes, and OnIdleSequenceFinished schedules the next. The
 * scheduled time and the last played sequence together tell the state, so methods that start or
 * stop idling must keep both in step with the fidget loop. Idles and fidget sockets come from the
 * coordinator's lists, which the roommates share.
 */
#include "game/npc/roommates/roommate_brain.h"

#include <array>
#include <optional>

#include "engine/animation/animator.h"
#include "engine/base/block_pool.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/fidgets/fidget_sockets.h"
#include "game/npc/roommates/fidgets/fidget_tasks.h"
#include "game/npc/roommates/idles/daverud_shoulder_song_idle_sequence.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {
namespace {

using Self = RoommateBrain;

// In seconds.
constexpr MinMaxRange kTimeBeforeFirstFidget{8.0f, 12.0f};
constexpr float kFidgetRetryDelay = 5.0f;
constexpr float kIdleDelayWhileTalking = 20.0f;

/// How far into the room a teleported roommate stands from the door.
constexpr float kDoorClearance = 0.8f;

/// Goes once round the list, from a random place other than `last`, and answers the index of the
/// first entry that `accepts` takes.
template <class T, class F>
std::optional<int> ScanAvoiding(const std::vector<Ref<T>>& list, Ref<T> last, F accepts) {
  const int count = static_cast<int>(list.size());
  const auto found = last ? std::ranges::find(list, last) : list.end();
  const int lastIndex = found == list.end() ? -1 : static_cast<int>(found - list.begin());
  // With four entries and `last` at index 2, the draw of 1 to 3 gives 3, 4 or 5, which the modulo
  // below turns into 3, 0 or 1. The round still passes `last`, so it can be picked again when the
  // entries before it are refused. A list of one takes a fixed step of 1, as there is nothing to
  // draw from, and an empty list skips the loop.
  const int start = lastIndex + (count > 1 ? Random::Range(1, count) : 1);
  for (int step = 0; step < count; ++step) {
    const int index = (start + step) % count;
    if (accepts(list[index])) return index;
  }
  return std::nullopt;
}

std::shared_ptr<BaseFidgetTask> MakeFidgetTask(Ref<RoommateBrain> owner,
                                               Ref<FidgetSocketIdleBase> socket) {
  // The socket's class decides the task, so a new kind of socket needs a branch here or ends in
  // the Fail below.
  if (const auto object = socket.As<FidgetSocketObjectOfInterest>()) {
    return MakePooledShared<FidgetTaskObjectOfInterest>(owner, object);
  }
  if (const auto iris = socket.As<FidgetSocketLookOutIris>()) {
    return MakePooledShared<FidgetTaskLookOutIris>(owner, iris);
  }
  if (const auto path = socket.As<FidgetSocketPacePath>()) {
    return MakePooledShared<FidgetTaskPacepath>(owner, path);
  }
  Fail("Unrecognized socket {0} of type {1}", socket->GetName(), socket->GetClass().GetName());
}

void SetAllActive(std::span<const Ref<SceneObject>> objects, bool active) {
  for (Ref<SceneObject> object : objects) object->SetActive(active);
}

/// Just inside the room, at whichever of its sliding doors is nearest to `from`.
std::optional<Vec3> FindNearestEntrance(Ref<VPRoom> room, Vec3 from) {
  std::optional<Vec3> nearest;
  for (Ref<MechSlidingDoor> door : MechSlidingDoor::GetAllDoors()) {
    const Ref<VPPortal> portal = door->ConnectedPortal;
    if (!portal || (portal->roomA != room && portal->roomB != room)) continue;
    const Transform& doorway = *portal->GetTransform();
    // A portal faces into its room A.
    const float inward = portal->roomA == room ? kDoorClearance : -kDoorClearance;
    const Vec3 point = doorway.GetPosition() + doorway.GetForward() * inward;
    // The points inside the room are compared, not the doorways themselves, and by squared
    // distance, which gives the same order without a root.
    if (!nearest || DistanceSquared(from, point) < DistanceSquared(from, *nearest)) nearest = point;
  }
  return nearest;
}

}  // namespace

VP_DESCRIBE(RoommateBrain, Component) {
  VP_FIELDS(roommateId, npc, reactionManager, animator, numFiniteFlourishAnims,
            numLoopingFlourishAnims, oddIdeaFurHatObjs, oddIdeaWackyCostumeObjs, targetTestAnimIdx,
            k_timeBeforeFirstIdles, k_timeBetweenIdles);
  VP_OPERATIONS(SetForceAutochoreography, TrySkipToNextIdleSequence, AbortOrUnscheduleIdleSequence,
                StartFidgetIdle, StopFidgetIdle, SetOddIdeaFurHatEnabled,
                SetOddIdeaWackyCostumeEnabled);
  VP_OPERATIONS(PlayFiniteFlourishAnim, StartLoopingFlourishAnim, StopLoopingFlourishAnim,
                DebugPlayFiniteFlourishAnim, DebugStartLoopingFlourishAnim);
}

void RoommateBrain::WhenWoken() {
  wChannel = WrenChannelHandle(fmt::format("{0} Roommate Brain", roommateId));
  // CanPlayIdles dereferences this, and WhenStarted reaches it through CheckEnableIdles, so it has
  // to be set by then.
  coordinator = VPPlayerGlobals::Mech->roommateCoordinator;
}

void RoommateBrain::WhenStarted() {
  VPStageManager& stage = *VPStageManager::Find();
  InteriorSequenceScheduler& iss = stage.GetInteriorSequenceScheduler();
  iss.onPlayInteriorSequence.Add(*this, &Self::CheckEnableIdles);
  iss.onInteriorSequenceFinished.Add(*this, &Self::CheckEnableIdles);
  stage.OnSequenceStarted.Add(*this, &Self::CheckEnableIdles);
  stage.OnSequenceFinished.Add(*this, &Self::CheckEnableIdles);
  // Covers the case where nothing is playing at the start and no signal would come to schedule the
  // first idle.
  CheckEnableIdles();

  if (reactionManager) reactionManager->InitializeFromRoommate(this);

  VPStaticInterior& interior = *VPPlayerGlobals::Mech->staticMechInterior;
  for (Ref<SceneObject> part : oddIdeaFurHatObjs) interior.AddRenderers(*part, true);
  for (Ref<SceneObject> part : oddIdeaWackyCostumeObjs) interior.AddRenderers(*part, true);
}

void RoommateBrain::EveryFrame() {
  // The time is not moved on when an idle starts, so IsPlayingIdleSequence is what keeps a second
  // one from starting over it. An unscheduled time of -1 lies in the past too, which leaves it to
  // CanPlayIdles to hold idles back.
  if (!CanPlayIdles() || VPTimeInfo::Now() < nextScheduledIdleSequenceTime ||
      IsPlayingIdleSequence())
    return;
  if (npc->dialogueSource->IsPlaying()) {
    // An idle due at 100 while the roommate speaks moves to 120, and to 140 if it is speaking then
    // too.
    nextScheduledIdleSequenceTime = VPTimeInfo::Now() + kIdleDelayWhileTalking;
  } else {
    PlayIdleSequence();
  }
}

bool RoommateBrain::IsMilestoneUnlocked() const {
  return RoommateCoordinator::IsRoommateMilestoneUnlocked(roommateId);
}

Ref<VPRoom> RoommateBrain::FindRoom() const {
  return VPRoomManager::GetInstance()->GetRoomForPosition(npc->GetTransform()->GetPosition(),
                                                          VPSpaces::MechInterior);
}

bool RoommateBrain::CanPlayIdles() const {
  return !VPStageManager::Find()->IsPlayingSequence() && !VPChangeScenes::IsChangingScenes &&
         !coordinator->HasIdleRestricters() && !IsReservedByIss();
}

bool RoommateBrain::IsReservedByIss() const {
  const InteriorSequenceRequestPtr& request =
      VPStageManager::Find()->GetInteriorSequenceScheduler().GetCurrentlyPlayingRequest();
  return request && std::ranges::count(request->Roommates, roommateId) > 0;
}

bool RoommateBrain::IsPlayingIdleSequence() const {
  return lastPlayedIdleSequence &&
         lastPlayedIdleSequence->playbackState == VPScriptedSequence::PlaybackState::Playing;
}

bool RoommateBrain::LastIdleWasSong() const {
  // Both are null before the first idle, and without the first test they would compare equal.
  return lastPlayedIdleSong && lastPlayedIdleSong == lastPlayedIdleSequence;
}

void RoommateBrain::CheckEnableIdles() {
  // A pending time counts as idling, so a signal that changes nothing leaves the wait as it is
  // instead of drawing a new one.
  const bool isIdling = IsPlayingIdleSequence() || nextScheduledIdleSequenceTime > 0.0f;
  if (CanPlayIdles() == isIdling) return;
  if (isIdling) {
    AbortOrUnscheduleIdleSequence();
  } else {
    ScheduleIdleSequence(true);
  }
}

void RoommateBrain::ScheduleIdleSequence(bool isFirstIdle) {
  StartFidgetIdle();
  const MinMaxRange& delay = isFirstIdle ? k_timeBeforeFirstIdles : k_timeBetweenIdles;
  nextScheduledIdleSequenceTime = VPTimeInfo::Now() + delay.RandomInRange();
}

void RoommateBrain::AbortOrUnscheduleIdleSequence() {
  StopFidgetIdle();
  if (IsPlayingIdleSequence()) lastPlayedIdleSequence->AbortSequence();
  // Set last, so that it overrides any time OnIdleSequenceFinished may set while the sequence is
  // being aborted.
  nextScheduledIdleSequenceTime = kUnscheduled;
}

void RoommateBrain::TrySkipToNextIdleSequence() {
  // A time one second ago lets the next EveryFrame through its time check. A roommate who is
  // speaking still puts the idle off by 20 seconds there.
  if (CanPlayIdles() && IsFidgeting()) nextScheduledIdleSequenceTime = VPTimeInfo::Now() - 1.0f;
}

bool RoommateBrain::MayPlay(RoommateIdleSequenceBase& idle) const {
  return idle.roommateIdent == roommateId && idle.ArePrerequisitesMet();
}

bool RoommateBrain::PlayIdleSequence() {
  const std::optional<int> index =
      ScanAvoiding(coordinator->idleSequencePool, lastPlayedIdleSequence,
                   [this](Ref<RoommateIdleSequenceBase> idle) { return MayPlay(*idle); });
  if (index) return PlayIdleSequence(*index);
  WrenLogger::LogError(wChannel, "All roommate idle sequences failed prerequisites", true);
  return false;
}

bool RoommateBrain::PlayIdleSequence(int sequenceIdx) {
  const Ref<RoommateIdleSequenceBase> idle = coordinator->idleSequencePool.at(sequenceIdx);
  StopFidgetIdle();
  if (const auto song = idle.As<DaverudShoulderSongIdleSequence>()) {
    lastPlayedIdleSong = song;
    lastPlaySongTs = VPTimeInfo::Now();
  }
  // Recorded before the start, since IsPlayingIdleSequence looks at this one, and kept even if the
  // start fails, so the next draw begins elsewhere.
  lastPlayedIdleSequence = idle;
  // Subscribed before the start, so an end that comes at once is not missed. AddUnique matters
  // when an earlier start failed and left the subscription in place.
  idle->onFinishPlaying.AddUnique(*this, &Self::OnIdleSequenceFinished);
  return idle->TryStartSequence(false);
}

bool RoommateBrain::PlayIdleSongSequence() {
  if (roommateId != Roommate::Daverud) {
    WrenLogger::LogError(wChannel, "Cannot tell a non-daverud NPC to play a shoulder song!", true);
    return false;
  }
  const Ref<RoommateIdleSequenceBase> last = lastPlayedIdleSong;
  const auto& pool = coordinator->idleSequencePool;
  const std::optional<int> index =
      ScanAvoiding(pool, last, [&](Ref<RoommateIdleSequenceBase> idle) {
        // PlayIdleSequence merely avoids trying the last one first, but here the last song is
        // refused outright, so the call fails when no other song may play.
        return idle.As<DaverudShoulderSongIdleSequence>() && idle != last && MayPlay(*idle);
      });
  if (!index) {
    WrenLogger::LogError(wChannel, "All roommate song idle sequences failed prerequisites", true);
    return false;
  }
  pool[*index].As<DaverudShoulderSongIdleSequence>()->teleportForNextPlay = true;
  return PlayIdleSequence(*index);
}

void RoommateBrain::OnIdleSequenceFinished(VPScriptedSequence& finishedSequence,
                                           VPScriptedSequence::PlaybackState /*finishedState*/) {
  // An idle can be played many times, so the subscription is dropped here and PlayIdleSequence
  // adds it anew. The signal has to bear a removal while it calls out.
  finishedSequence.onFinishPlaying.Remove(*this, &Self::OnIdleSequenceFinished);
  if (CanPlayIdles()) {
    ScheduleIdleSequence(false);
  } else {
    // Once idles are allowed again, CheckEnableIdles sees -1 and schedules with the delay of a
    // first idle.
    nextScheduledIdleSequenceTime = kUnscheduled;
  }
}

void RoommateBrain::StartFidgetIdle() {
  StopFidgetIdle();
  fidgetLoop = GlobalCoroutineContainer::AddThread(C_DoFidgetIdle(), this);
}

void RoommateBrain::StopFidgetIdle() {
  // The loop goes first: it waits on the fidget's coroutine, and if it were still alive when the
  // fidget ends it could go on to another socket. lastFidget is kept, as the next draw avoids its
  // socket.
  fidgetLoop.StopIfActive();
  if (FidgetExtensions::IsNonNullAndRunning(lastFidget)) lastFidget->Abort();
}

Routine RoommateBrain::C_DoFidgetIdle() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTimeBeforeFirstFidget.RandomInRange(),
                                                        this);
  while (true) {
    if (FidgetExtensions::IsNonNullAndRunning(lastFidget)) lastFidget->Abort();
    const Ref<FidgetSocketIdleBase> socket = GetRandomAvailableFidgetSocket();
    if (!socket) {
      // Without a wait here, an empty result would spin this loop without yielding.
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFidgetRetryDelay, this);
      continue;
    }
    lastFidget = MakeFidgetTask(this, socket);
    socket->SetOccupant(this);
    lastFidget->Begin();
    co_yield lastFidget->GetCoroutine();
  }
}

Ref<FidgetSocketIdleBase> RoommateBrain::GetRandomAvailableFidgetSocket() {
  const auto& sockets = coordinator->fidgetIdleSockets;
  const Ref<FidgetSocketIdleBase> last = lastFidget ? lastFidget->GetSocketBase() : nullptr;
  const std::optional<int> index = ScanAvoiding(
      sockets, last, [](Ref<FidgetSocketIdleBase> socket) { return socket->IsAvailable(); });
  if (index) return sockets[*index];
  WrenLogger::LogError(wChannel, "No fidget socket was available!", true);
  return nullptr;
}

void RoommateBrain::PlayFiniteFlourishAnim() {
  // Numbers start at 1 and the upper bound is excluded: with three animations the draw is 1 to 3,
  // for triggers up to PlayFiniteFlourish_3.
  TriggerFlourish("PlayFiniteFlourish_", Random::Range(1, numFiniteFlourishAnims + 1));
}

void RoommateBrain::StartLoopingFlourishAnim() {
  TriggerFlourish("PlayLoopingFlourish_", Random::Range(1, numLoopingFlourishAnims + 1));
}

void RoommateBrain::StopLoopingFlourishAnim() { animator->SetTrigger("ExitLoopingFlourish"); }

void RoommateBrain::DebugPlayFiniteFlourishAnim() {
  TriggerFlourish("PlayFiniteFlourish_", targetTestAnimIdx);
}

void RoommateBrain::DebugStartLoopingFlourishAnim() {
  TriggerFlourish("PlayLoopingFlourish_", targetTestAnimIdx);
}

void RoommateBrain::TriggerFlourish(std::string_view prefix, int number) {
  // Spelled out in place, since such a name is too long to take nothing from the heap as a string.
  std::array<char, 64> trigger;
  // The name is not null-terminated, so `end` gives its length. The longer prefix has 20
  // characters and an int at most 11, which fits the 64.
  const auto end = fmt::format_to_n(trigger.data(), trigger.size(), "{}{}", prefix, number).out;
  animator->SetTrigger(NameHash(std::string_view(trigger.data(), end)));
}

void RoommateBrain::SetOddIdeaFurHatEnabled(bool shouldBeEnabled) {
  // The two setters call each other, but only with false, and false calls nothing back, so this
  // stops after one step.
  if (shouldBeEnabled) SetOddIdeaWackyCostumeEnabled(false);
  SetAllActive(oddIdeaFurHatObjs, shouldBeEnabled);
}

void RoommateBrain::SetOddIdeaWackyCostumeEnabled(bool shouldBeEnabled) {
  if (shouldBeEnabled) SetOddIdeaFurHatEnabled(false);
  SetAllActive(oddIdeaWackyCostumeObjs, shouldBeEnabled);
}

bool RoommateBrain::TeleportBehindClosestDoorToLocation(Vec3 targetPos, bool onlyIfNotVisible) {
  const Ref<VPRoom> targetRoom =
      VPRoomManager::GetInstance()->GetRoomForPosition(targetPos, VPSpaces::MechInterior);
  const Ref<VPRoom> npcRoom = FindRoom();
  // Two positions outside all rooms also count as the same room, both being null.
  if (targetRoom == npcRoom) return false;
  const bool isInView = !npc->IsCulled() && npcRoom && npcRoom->currentLOD != VPRoomLODs::Culled;
  if (onlyIfNotVisible && isInView) return false;

  // Nearest to where the roommate stands now, not to targetPos, so it comes in from the side it
  // was on.
  const std::optional<Vec3> entrance =
      FindNearestEntrance(targetRoom, npc->GetTransform()->GetPosition());
  if (!entrance) return false;
  npc->locomotion->TeleportToLocation(*entrance, true, true);
  return true;
}

}  // namespace vp
