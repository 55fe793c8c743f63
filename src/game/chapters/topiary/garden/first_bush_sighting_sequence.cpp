/*
 * Runs the player's first meeting with Vuzi as one long coroutine, started by entering a trigger
 * and moved along by calls from outside. SequenceBody waits on triggers and on flags that small
 * public methods raise: SwapBushes ends the performance, SetFollowedBush ends the reminders, and
 * the stop-point setters send Vuzi onward. No flag is lowered again here, so a call that comes
 * early still counts when the body reaches its wait.
 */
#include "game/chapters/topiary/garden/first_bush_sighting_sequence.h"

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/core/scene/transform_helpers.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/effects/vp_dissolve_controller.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(FirstBushSightingSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(bushAnimationStartTrigger, bushChaseStartTrigger, animatedBush, bush, firstMoveTarget,
            thirdMoveTarget, finalMoveTarget, dissolveController, rubble, preBushConversationBeat,
            chaseBushConversationBeat, lostBushConversationBeat, reminderDialogue,
            goToBotanicalGardensBark, punchBushBark, sleuthingBarks);
  VP_OPERATIONS(PlayerStartSequence, ForceMarkFinished, SetFollowedBush, SetSecondStopPoint,
                SetThirdStopPoint, OnPunchBush, OnGrabSleuthingItem, TickAnimationStep, SwapBushes,
                EndFollowBush);
  VP_READOUT("bushAnimationFinished", self.IsBushAnimationFinished());
}

VP_DESCRIBE(BushFirstSightingAnimationEventer, Component) {
  VP_FIELDS(sequence);
  VP_OPERATIONS(SwapBushEvent);
}

namespace {

constexpr char kChannelMessage[] = "Check out my new channel! Influencing the Apocalypse!";
/// The cosine between the camera's forward and the way to Vuzi above which the player watches.
constexpr float kWatchingThreshold = 0.85f;

// The instance comes in by reference and is made on first use, so later calls interrupt with the
// same one. With neither an instance nor a container the call does nothing.
void TryBark(BarkInstancePtr& instance, const Ref<VPBarkContainer>& container) {
  if (!instance && container) instance = container->MakeInstance();
  if (instance) instance->TryInterrupt();
}

}  // namespace

void BushFirstSightingAnimationEventer::SwapBushEvent() {
  if (sequence) sequence->SwapBushes();
}

void FirstBushSightingSequence::WhenStarted() {
  if (bushAnimationStartTrigger) {
    bushAnimationStartTrigger->OnPlayerEnter.Add(*this,
                                                 &FirstBushSightingSequence::PlayerStartSequence);
  }
  VPSequenceBigCoroutine::WhenStarted();
}

// Drops its own listener once the start has been requested, so walking into the trigger again does
// not ask for another.
void FirstBushSightingSequence::PlayerStartSequence() {
  TryStartSequence(false);
  if (bushAnimationStartTrigger) {
    bushAnimationStartTrigger->OnPlayerEnter.Remove(
        *this, &FirstBushSightingSequence::PlayerStartSequence);
  }
}

// The coroutine is stopped before the sequence is marked finished, so that the body does not go on
// to its later steps.
void FirstBushSightingSequence::ForceMarkFinished() {
  sequenceCoroutine.StopIfActive();
  MarkFinished();
}

void FirstBushSightingSequence::OnPunchBush() { TryBark(punchBushBarkInstance, punchBushBark); }

void FirstBushSightingSequence::OnGrabSleuthingItem() {
  TryBark(sleuthingBarkInstance, sleuthingBarks);
}

void FirstBushSightingSequence::TickAnimationStep() {
  if (animatedBush) animatedBush->SetTrigger("ContinueSequence");
}

// Raises the flag that SequenceBody needs before the chase. Hiding the animated Vuzi also makes
// IsWatchingAnimatedBush false, which releases the body's earlier wait.
void FirstBushSightingSequence::SwapBushes() {
  bushAnimationFinished = true;
  if (animatedBush) animatedBush->GetSceneObject()->SetActive(false);
  if (bush) {
    bush->GetSceneObject()->SetActive(true);
    bush->SetIdleAnimation();
  }
}

// Completes the task that SequenceBody adds when the chase begins; the body itself does not
// complete it.
void FirstBushSightingSequence::EndFollowBush() {
  TaskSystem::TaskWasCompleted(AllTaksEnum::Follow_that_Bush, Time::Now());
}

bool FirstBushSightingSequence::IsWatchingAnimatedBush() const {
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  if (!camera || !animatedBush || !animatedBush->GetSceneObject()->IsActiveInHierarchy()) {
    return false;
  }
  // A cosine of 0.85 is an angle of about 32 degrees: Vuzi at 20 degrees off the camera's forward
  // (0.94) is being watched, at 40 degrees (0.77) not.
  return QuarnTools::IsLookingAt(*camera->GetTransform(),
                                 animatedBush->GetTransform()->GetPosition(), kWatchingThreshold);
}

Routine FirstBushSightingSequence::SequenceBody() {
  if (rubble && rubble->IsActiveSelf()) rubble->SetActive(false);
  if (animatedBush) animatedBush->GetSceneObject()->SetActive(true);
  if (reminderDialogue) reminderInstance = reminderDialogue->MakeInstance();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
  // Played without being awaited, and kept so that it can be cut off when the chase begins.
  const BeatInstancePtr pre =
      preBushConversationBeat ? preBushConversationBeat->Play(this) : nullptr;
  co_yield Delay(1.0f);

  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(kChannelMessage, Notification::Avatar::Zor, false);
  }
  while ((bushAnimationStartTrigger && bushAnimationStartTrigger->IsMechInside()) ||
         IsWatchingAnimatedBush()) {
    co_yield Wait::NextFrame();
  }

  // Both conditions must hold in the same frame: a player who enters the chase trigger during the
  // performance and leaves it before the swap has to come back in.
  while (!(bushChaseStartTrigger && bushChaseStartTrigger->IsMechInside()) ||
         !bushAnimationFinished) {
    co_yield Wait::NextFrame();
  }
  if (bush) {
    bush->EnableFire();
    if (firstMoveTarget) bush->RunToTarget(firstMoveTarget);
  }
  if (pre && pre->IsActive()) pre->Stop();
  co_yield Wait::NextFrame();

  if (chaseBushConversationBeat) chaseBushConversationBeat->Play(this);
  TaskSystem::AddTask(AllTaksEnum::Follow_that_Bush, Time::Now(), TaskSystem::kAppend);

  // The clock starts with the chase, so the first reminder comes after five seconds, not at once.
  // A frame that takes it from 4.99 to 5.01 plays the reminder and restarts it from zero.
  float reminderClock = 0.0f;
  while (!hasFollowedBush) {
    reminderClock += Time::Delta();
    if (reminderClock > kReminderGap) {
      if (reminderInstance) reminderInstance->TryInterrupt();
      reminderClock = 0.0f;
    }
    co_yield Wait::NextFrame();
  }

  if (bush && thirdMoveTarget) bush->RunToTarget(thirdMoveTarget);
  while (!madeItToSecondStopPoint) co_yield Wait::NextFrame();
  if (bush && finalMoveTarget) bush->RunToTarget(finalMoveTarget);
  while (!madetItToThirdStopPoint) co_yield Wait::NextFrame();
  if (dissolveController) dissolveController->DissolveOut();

  // The lost conversation is not awaited, so the second delay counts from its start: the gardens
  // bark comes about 50 seconds after the dissolve, however long the conversation runs.
  co_yield Delay(kLostDelay);
  if (lostBushConversationBeat) lostBushConversationBeat->Play(this);
  co_yield Delay(kLostDelay);
  if (goToBotanicalGardensBark) goToBotanicalGardensBark->MakeInstance()->TryInterrupt();
}

}  // namespace vp
