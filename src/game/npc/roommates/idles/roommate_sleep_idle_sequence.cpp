/*
 * Walks the roommate to its sleeping place, puts on the sleeping face and animation, and lets it
 * mumble until the session time is up. It then wakes and returns to the control panel.
 * CleanUpSequence also restores the animation and the face, so a sleep that is cut short does not
 * leave them behind.
 */
#include "game/npc/roommates/idles/roommate_sleep_idle_sequence.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {
namespace {

// In seconds.
constexpr float kMumbleRetryDelay = 3.0f;
constexpr float kWakingDuration = 4.5f;

constexpr NpcEmotion kSleepingFace = NpcEmotion::Thoughtful;

}  // namespace

VP_DESCRIBE(RoommateSleepIdleSequence, RoommateIdleSequenceBase) {
  VP_FIELDS(maxSessionDuration, startingSilence, timeBetweenMumbles, bc_sleepNonverbalSounds,
            bc_sleepMumbleDialogue, sleepLocation, sleepLookTarget);
}

Ref<VPScriptedSequence> RoommateSleepIdleSequence::ExecuteSequenceStart() {
  RoommateIdleSequenceBase::ExecuteSequenceStart();
  sequenceRoutine = GlobalCoroutineContainer::AddThread(C_Body(), this);
  return this;
}

Routine RoommateSleepIdleSequence::C_Body() {
  // Comes before the walk, since the line is meant for the room that the roommate is leaving.
  TryAnnounceExit(sleepLocation->GetPosition());
  const auto hasArrived = StartWalk(sleepLocation);
  while (!*hasArrived) co_yield Wait::NextFrame();

  npc->emotionManager->SetBaseEmotion(kSleepingFace);
  LookAt(sleepLookTarget);
  SetSleeping(true);
  co_yield WaitFor(startingSilence);

  // The time includes the walk and the starting silence, so both shorten the mumbling.
  while (GetSessionTime() < maxSessionDuration) {
    if (IsInCulledRoom()) {
      co_yield WaitFor(kUnseenPollInterval);
    } else {
      co_yield C_Mumble(ChooseBarks(), timeBetweenMumbles, kMumbleRetryDelay);
    }
  }

  SetSleeping(false);
  // Gives the roommate time to wake before C_ComeBack sends it walking.
  co_yield WaitFor(kWakingDuration);
  co_yield C_ComeBack();
  MarkFinished();
}

Ref<VPBarkContainer> RoommateSleepIdleSequence::ChooseBarks() const {
  // Without nonverbal sounds it is words every time; otherwise each kind has an even chance.
  const bool isInWords = !bc_sleepNonverbalSounds || Random::Value() < 0.5f;
  return isInWords ? bc_sleepMumbleDialogue : bc_sleepNonverbalSounds;
}

void RoommateSleepIdleSequence::SetSleeping(bool isSleeping) const {
  if (roommate->animator) roommate->animator->SetBool("IsSleeping", isSleeping);
}

void RoommateSleepIdleSequence::CleanUpSequence() {
  // Stopped first, so that the routine cannot put the roommate back to sleep after the reset
  // below.
  sequenceRoutine.StopIfActive();
  // Empty until a first start has looked the roommate up, and then there is nothing to reset.
  if (roommate) {
    SetSleeping(false);
    NpcEmotionManager& emotions = *npc->emotionManager;
    // A face that something else has set in the meantime is kept.
    if (emotions.GetBaseEmotion() == kSleepingFace) emotions.SetBaseEmotion(NpcEmotion::Default);
  }
  RoommateIdleSequenceBase::CleanUpSequence();
}

}  // namespace vp
