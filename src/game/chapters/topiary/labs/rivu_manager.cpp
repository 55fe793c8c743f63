/*
 * Plays guide talks as sequences. The manager moves the NPC to a talk's mark, starts the talk and
 * remembers it as current; the sequence forces the roommates' autochoreography on while its
 * conversation plays and lets go at the end or on an early exit. Every talk but the first stops
 * the current one through that early exit before it starts.
 */
#include "game/chapters/topiary/labs/rivu_manager.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

/// Seconds that Rivu's glance at the mech lasts.
constexpr float kLookDuration = 2.0f;

void ForceAutochoreography(bool force) {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(force);
  }
}

}  // namespace

VP_DESCRIBE(RivuSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(targetTransform, conversation);
  VP_OPERATIONS(TryExitEarly);
}

void RivuSequence::TeleportRivuTostart(VPNpc& rivu) {
  rivu.GetTransform()->SetPosition(targetTransform->GetPosition());
  rivu.GetTransform()->SetRotation(targetTransform->GetRotation());
  if (rivu.locomotion && rivu.locomotion->GetLookAt()) {
    rivu.locomotion->GetLookAt()->SetLookAtMechEye(false, kLookDuration);
  }
}

bool RivuSequence::TryExitEarly() {
  if (!conversationInstance || !conversationInstance->IsActive()) return false;
  // Released here as well as at the end of SequenceBody, so a talk that is cut short does not
  // depend on the body getting that far.
  ForceAutochoreography(false);
  conversationInstance->Stop();
  MarkFinished();
  return true;
}

Routine RivuSequence::SequenceBody() {
  ForceAutochoreography(true);
  conversationInstance = conversation->Play(this);
  // Without an instance there is no playback to wait for, and the force is lifted again at once.
  if (conversationInstance) co_yield conversationInstance->playbackCoroutine;
  ForceAutochoreography(false);
}

VP_DESCRIBE(RivuManager, Component) {
  VP_FIELDS(rivu, firstRivuSequence, roomOneRivuSequence, larvaePlaygroundSequence,
            mergeRoomSequence, zavodOfficeSequence);
  VP_OPERATIONS(PlayFirstRivuSequence, PlayRoomOneRivuSequence, PlayLarvaePlaygroundSequence,
                PlayMergeRoomSequence, PlayZavodOfficeSequence, StopRivuSequence);
}

void RivuManager::Start(Ref<RivuSequence> talk) {
  // The NPC is placed before the sequence starts, so the talk opens at its mark. Without an NPC
  // the talk still plays.
  if (rivu) talk->TeleportRivuTostart(*rivu);
  talk->TryStartSequence(true);
  currentRivuSequence = talk;
}

void RivuManager::PlayFirstRivuSequence() { Start(firstRivuSequence); }

void RivuManager::PlayNext(Ref<RivuSequence> talk) {
  // The stop comes first because Start overwrites currentRivuSequence, which puts the older talk
  // out of StopRivuSequence's reach.
  StopRivuSequence();
  Start(talk);
}

void RivuManager::PlayZavodOfficeSequence() {
  TaskSystem::AddTask(AllTaksEnum::Labs_Unlock_Bush_Office, Time::Now(), TaskSystem::kAppend);
  PlayNext(zavodOfficeSequence);
}

void RivuManager::StopRivuSequence() {
  // The reference is kept after a stop. Stopping twice does no harm, since TryExitEarly returns
  // false once the conversation is inactive.
  if (currentRivuSequence) currentRivuSequence->TryExitEarly();
}

}  // namespace vp
