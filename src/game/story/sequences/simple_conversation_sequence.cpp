/*
 * Plays a list of conversation beats in order as one sequence. A start first collects the
 * characters of all beats and subscribes to their dialogue sources, then positions the roommates,
 * and only then lets the base class run the body. The body keeps the current beat in
 * `runningBeat`, through which pausing and clean-up reach the conversation. The clean-up drops the
 * subscriptions, so each start has to make them again.
 */
#include "game/story/sequences/simple_conversation_sequence.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

const VPCustomDialogueActionHandle cda_MarkSeen(
    "Sequence_MarkSeen", "Marks a sequence as seen, and therefore interuptible");

}  // namespace

VP_DESCRIBE(SimpleConversationSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(conversationBeats, archetypeTemplate, autochoreographyMode, repeatable,
            killConflictingCbs, useAutochoreography);
}

Ref<VPScriptedSequence> SimpleConversationSequence::ExecuteSequenceStart() {
  // Both checks run before the base start, so a failure raises no start event. The abort still
  // announces an end, by which the stage manager frees the stage, and it leaves the state at
  // `Aborted`, so later tries are refused.
  if (!PrepareBeats() || !SubscribeToCharacters()) {
    AbortSequence();
    return nullptr;
  }
  // Has to come before the base start, which already runs the body up to its first wait and so
  // begins the first conversation.
  DirectRoommates();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

bool SimpleConversationSequence::PrepareBeats() {
  requiredNpcs.clear();
  for (const Ref<VPConversationBeatData> beat : conversationBeats) {
    if (!beat) {
      Log::Info("Missing conversation beats ({})", GetSceneObject()->GetPath());
      return false;
    }
    beat->CheckInitialize(false);
    for (const NpcIdentity identity : beat->involvedNpcs) {
      // Keeps each character once, in order of first appearance: beats with A, B and then B, C
      // give A, B, C. That also makes one subscription per character.
      if (std::ranges::count(requiredNpcs, identity) == 0) requiredNpcs.push_back(identity);
    }
  }
  return true;
}

bool SimpleConversationSequence::SubscribeToCharacters() {
  for (const NpcIdentity identity : requiredNpcs) {
    Ref<VPNpc> npc;
    if (!VPDirectory::GetReference(identity, npc) || !npc->dialogueSource) {
      Log::Error("Sequence {} failed to find a reference to required Npc {}", GetName(), identity);
      return false;
    }
    // Any of the characters can raise the action. A failure further down the list leaves the
    // earlier subscriptions in place until the caller's abort cleans them up.
    dgSubscriptions.AddSubscription(cda_MarkSeen, npc->dialogueSource, false,
                                    [this](const VPDialogueAction&) { MarkSeen(); });
  }
  return true;
}

void SimpleConversationSequence::DirectRoommates() {
  const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find();
  if (!coordinator) return;
  if (archetypeTemplate == ArchetypeTemplate::GatherAroundControls) {
    std::vector<Roommate> speakers;
    for (const NpcIdentity identity : requiredNpcs) {
      // Characters who are not roommates have no brain here and are left out of the group.
      if (const auto brain = coordinator->GetRoommate(identity))
        speakers.push_back(brain->roommateId);
    }
    coordinator->SendRoommatesToControlPanel(speakers, true);
  }
  coordinator->SetForceAutochoreography(true);
}

void SimpleConversationSequence::ReleaseRoommates() {
  const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find();
  if (!coordinator) return;
  coordinator->SetForceAutochoreography(false);
  if (archetypeTemplate != ArchetypeTemplate::GatherAroundControls) return;
  for (const NpcIdentity identity : requiredNpcs) {
    Ref<VPNpc> npc;
    if (VPDirectory::GetReference(identity, npc) && npc->locomotion &&
        npc->locomotion->GetLookAt()) {
      npc->locomotion->GetLookAt()->SetTarget(coordinator->npcTarget_OutWindow);
    }
  }
}

Routine SimpleConversationSequence::SequenceBody() {
  // Every simple conversation ticks off this one task, wherever it plays.
  TaskSystem::TaskWasCompleted(TaskSystem::AllTaksEnum::Topiary_Break_in_BushLabs, Time::Now());
  // Walks a copy, so a change to the list during a wait cannot invalidate the loop.
  for (const Ref<VPConversationBeatData> beat : std::vector(conversationBeats)) {
    runningBeat = beat->Play(this, nullptr, false, killConflictingCbs);
    co_yield runningBeat->playbackCoroutine;
    runningBeat = nullptr;
  }
  // Both branches end the beat here. Their clean-up stops the routine that waits for this body, so
  // its own `MarkFinished` does not run and a repeatable conversation is not marked as seen by it.
  if (repeatable) {
    FinishAsRepeatable();
  } else {
    MarkFinished();
  }
}

void SimpleConversationSequence::SetPaused(bool isPaused) {
  VPSequenceBigCoroutine::SetPaused(isPaused);
  if (runningBeat) runningBeat->SetPaused(isPaused);
}

void SimpleConversationSequence::CleanUpSequence() {
  // An abort arrives in mid-conversation, so the beat has to be stopped here; after a normal end
  // `runningBeat` is already null.
  if (runningBeat && runningBeat->IsActive()) runningBeat->Stop();
  if (useAutochoreography) ReleaseRoommates();
  VPSequenceBigCoroutine::CleanUpSequence();
}

std::string SimpleConversationSequence::GetSaveId() const {
  if (conversationBeats.empty() || !conversationBeats.front()) {
    return VPSequenceBigCoroutine::GetSaveId();
  }
  // Putting another beat first changes the id, and a completion saved under the old one no longer
  // counts.
  return conversationBeats.front()->GetName();
}

bool SimpleConversationSequence::CalculateAutochoreographyMode() const {
  if (autochoreographyMode != AutoChoreographyMode::EnableIfNoActions) {
    return autochoreographyMode == AutoChoreographyMode::Enabled;
  }
  // Empty entries are ignored, and an empty list gives true. One beat with dialogue actions among
  // several is enough for false.
  return std::ranges::none_of(
      conversationBeats, [](auto beat) { return beat && beat->DoesContainDialogueActions(true); });
}

}  // namespace vp
