/*
 * Runs the two garden encounters that come before the waltz, a snail fight on the hedge-maze side
 * and Vuzi's run on the tree side, plus the sheers conversation that leads into the fight.
 * SheersSequencePartTwo can set off the fight from a dialogue action and afterwards tries to start
 * the hedge-maze sequence, whose body waits for the snail's death. Starting the fight
 * force-finishes the tree side, while the tree side marks its counterpart as seen. Both sides open
 * the same gates and record their completion in the garden's save data.
 */
#include "game/chapters/topiary/garden/pre_waltz_sides.h"

#include "engine/navigation/nav_agent.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/chapters/topiary/waltz/waltz_gate_controller.h"
#include "game/chapters/topiary/waltz/waltz_sequence.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/sequences/simple_conversation_sequence.h"

namespace vp {

using SnailState = EnemyTopiarySnailBrain::SnailState;

namespace {

constexpr float kIrisViewThreshold = 0.5f;
constexpr float kGateDelay = 0.2f;
/// How fast Vuzi runs off on the tree side: the pace's range and the agent's speed, m/s.
constexpr float kRunMinSpeed = 80.0f;
constexpr float kRunMaxSpeed = 150.0f;
constexpr float kRunAgentSpeed = 75.0f;

// Null when the sequence's save manager is missing or of another type, so callers check the result
// before they touch a flag.
std::shared_ptr<TopiarySceneSaveData> GardenRecord(VPScriptedSequence& sequence) {
  const Ref<TopiarySaveManager> save = sequence.GetSaveManager().As<TopiarySaveManager>();
  return save ? save->GetData() : nullptr;
}

void SendRoommatesToControlPanel() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

// Both sets of gates open together whichever side calls this, so finishing or aborting one side
// also clears the way on the other.
void OpenBothGates(const Ref<WaltzGateController>& gates) {
  if (!gates) return;
  gates->OpenHedgeMazeGates(true);
  gates->OpenTreeSidegates(true);
}

bool IsInView(const Ref<VPBushNPC>& vuzi) {
  return vuzi && VPMech::IsPointWithinIrisViewpoint(vuzi->GetTransform()->GetPosition(),
                                                    kIrisViewThreshold);
}

// Accepts a beat that was never played (null) or has already ended, so callers can stop a
// conversation without tracking how far it got.
void StopIfActive(const BeatInstancePtr& beat) {
  if (beat && beat->IsActive()) beat->Stop();
}

}  // namespace

// --- The hedge-maze side ---

VP_DESCRIBE(PreWaltzHedgemazeSideSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(enemySnail, sceneRoot, sheersConversation, snailDeathConversation,
            snailKilledPlayerConvo, snailHitPlayerConversation, chaseBushConversation, bushRoot,
            firstPath, secondPath, otherPreWaltzSequence, gates, waltzSequence, respawnPoint);
  VP_OPERATIONS(StartSnailFight, SetSnailActive, SetSnailInactive, PlaySnailDeathBark,
                PlaySnailHitPlayerBark, ForwardTryStart, StopAndReset);
}

void PreWaltzHedgemazeSideSequence::WhenStarted() {
  // A side already done in the save no longer meets its prerequisites, so its body can't be relied
  // on to open the gates. This separate routine does it at startup.
  GlobalCoroutineContainer::AddThread(C_OpenGatesIfDone(), this);
  VPSequenceBigCoroutine::WhenStarted();
}

Routine PreWaltzHedgemazeSideSequence::C_OpenGatesIfDone() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kGateDelay, this);
  const std::shared_ptr<TopiarySceneSaveData> record = GardenRecord(*this);
  const bool done = record && record->preWaltzSnailSideDone;
  Log::Info("has done snail {}", done ? "True" : "False");
  if (done) OpenGates();
}

bool PreWaltzHedgemazeSideSequence::ArePrerequisitesMet() {
  // A missing record counts as not done, so the side stays playable without save data. The seen
  // flag isn't consulted, which matters because the tree side marks this sequence as seen.
  const std::shared_ptr<TopiarySceneSaveData> record = GardenRecord(*this);
  return !record || !record->preWaltzSnailSideDone;
}

void PreWaltzHedgemazeSideSequence::MarkFinished() {
  // On a first visit this is reached after Vuzi has been seen, not at the snail's death, so until
  // then ArePrerequisitesMet still answers true.
  if (const std::shared_ptr<TopiarySceneSaveData> record = GardenRecord(*this)) {
    record->preWaltzSnailSideDone = true;
    record->MarkDirty();
  }
  VPSequenceBigCoroutine::MarkFinished();
}

void PreWaltzHedgemazeSideSequence::AbortSequence() {
  VPSequenceBigCoroutine::AbortSequence();
  if (bushRoot) bushRoot->GetSceneObject()->SetActive(false);
  // The snail may still be alive here; the gates open anyway, so an aborted side doesn't keep the
  // way shut.
  OpenGates();
}

void PreWaltzHedgemazeSideSequence::CleanUpSequence() {
  // Covers endings that don't reach the Remove calls in the body; a handler left behind would
  // still react to a later scene reset.
  if (sceneRoot) {
    sceneRoot->OnResetComplete.Remove(*this, &PreWaltzHedgemazeSideSequence::PlaySnailDeathBark);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void PreWaltzHedgemazeSideSequence::OpenGates() { OpenBothGates(gates); }

bool PreWaltzHedgemazeSideSequence::IsSnailDead() const {
  // A missing snail counts as dead. That ends the waits in both variants, and it lets
  // StartSnailFight and StopAndReset use the pointer unchecked after this test.
  return !enemySnail || enemySnail->GetState() == SnailState::Dead;
}

void PreWaltzHedgemazeSideSequence::SetSnailActive() {
  if (enemySnail) enemySnail->SetIdle();
}

void PreWaltzHedgemazeSideSequence::SetSnailInactive() {
  if (enemySnail) enemySnail->SetInactive();
}

void PreWaltzHedgemazeSideSequence::StartSnailFight() {
  // The quest flag is set even if the snail is already dead or missing; everything after the next
  // line needs a living one.
  Questboard::SetFlag(GazeeboQuestDiagram::SnailFight);
  if (IsSnailDead()) return;
  enemySnail->SetIdle();
  if (respawnPoint) respawnPoint->SetAsActiveReset();
  if (otherPreWaltzSequence) {
    // Closes the tree side as the fight begins: from here on it counts as seen and finished.
    otherPreWaltzSequence->MarkSeen();
    otherPreWaltzSequence->ForceFinish();
  }
  enemySnail->SetIdle();
  enemySnail->EnableAggro();
  if (sceneRoot) {
    // AggroSnail and BeginFight can both lead here, so the handler is added uniquely to keep a
    // second start from registering it twice.
    sceneRoot->OnResetComplete.AddUnique(*this, &PreWaltzHedgemazeSideSequence::PlaySnailDeathBark);
  }
}

void PreWaltzHedgemazeSideSequence::StopAndReset() {
  if (!IsPlayingOrPaused()) return;
  // The sequence is aborted before the snail is reset, so the body isn't left waiting on a snail
  // that has been put back to rest. A dead snail is left as it is.
  AbortSequence();
  if (IsSnailDead()) return;
  enemySnail->DoReset();
  enemySnail->SetInactive();
}

Routine PreWaltzHedgemazeSideSequence::SequenceBody() {
  // A count of 0, or no waltz sequence at all, picks the first visit with Vuzi's appearance; 1 or
  // more picks the shorter variant without it.
  if (waltzSequence && waltzSequence->numTimesVisited != 0) {
    co_yield C_WaltzDone();
  } else {
    co_yield C_FirstVisit();
  }
}

void PreWaltzHedgemazeSideSequence::BeginFight() {
  if (enemySnail) {
    enemySnail->SetIdle();
    const SnailState state = enemySnail->GetState();
    // Only a snail at rest gets the full fight setup. The conversation below plays whatever the
    // state.
    if (state == SnailState::Inactive || state == SnailState::Idle) StartSnailFight();
  }
  if (sheersConversation)
    sheersConvoInstance = sheersConversation->Play(this, nullptr, false, true);
}

Routine PreWaltzHedgemazeSideSequence::C_WaltzDone() {
  BeginFight();
  while (!IsSnailDead()) co_yield Wait::NextFrame();
  if (sceneRoot) {
    sceneRoot->OnResetComplete.Remove(*this, &PreWaltzHedgemazeSideSequence::PlaySnailDeathBark);
  }
  StopIfActive(sheersConvoInstance);
  OpenGates();
  // Awaited, so the side finishes after the conversation ends; C_FirstVisit lets it run on while
  // Vuzi appears.
  if (snailDeathConversation) co_yield snailDeathConversation->PlayAndAwait(this);
  MarkFinished();
}

Routine PreWaltzHedgemazeSideSequence::C_FirstVisit() {
  BeginFight();
  while (!IsSnailDead()) co_yield Wait::NextFrame();
  if (sceneRoot) {
    sceneRoot->OnResetComplete.Remove(*this, &PreWaltzHedgemazeSideSequence::PlaySnailDeathBark);
  }
  StopIfActive(sheersConvoInstance);
  // The instance is kept because nothing waits for it: Vuzi's entrance goes ahead meanwhile, and
  // the chase conversation later cuts it off if it is still active.
  if (snailDeathConversation) deathConvoInstance = snailDeathConversation->Play(this);
  OpenGates();
  MarkSeen();
  SendRoommatesToControlPanel();
  if (bushRoot) bushRoot->GetSceneObject()->SetActive(true);
  co_yield Wait::NextFrame();

  if (bushRoot && firstPath) co_yield bushRoot->MoveAlongWaypointPath(firstPath, 0, true);
  // After the pause, Vuzi holds the run-off until he comes into the player's view, however long
  // that takes.
  co_yield Delay(0.75f);
  while (!IsInView(bushRoot)) co_yield Wait::NextFrame();
  StopIfActive(sheersConvoInstance);
  StopIfActive(deathConvoInstance);
  if (chaseBushConversation) chaseBushConversation->Play(this);
  // Not awaited, so the side is marked finished without waiting for Vuzi to reach the end of this
  // path.
  if (bushRoot && secondPath) bushRoot->MoveAlongWaypointPath(secondPath, 0, true);
  MarkFinished();
}

void PreWaltzHedgemazeSideSequence::PlaySnailDeathBark() {
  // Called when a scene reset completes, so the line is about the player's death, not the snail's.
  // The exchange returns the old flag while setting it: the first call gets false and plays, later
  // ones get true and return.
  if (std::exchange(hasPlayedPlayerDeathBark, true)) return;
  if (sceneRoot) {
    sceneRoot->OnResetComplete.Remove(*this, &PreWaltzHedgemazeSideSequence::PlaySnailDeathBark);
  }
  GlobalCoroutineContainer::AddThread(C_Reaction(snailKilledPlayerConvo), this);
}

void PreWaltzHedgemazeSideSequence::PlaySnailHitPlayerBark() {
  if (std::exchange(hasPlayedSnailHitPlayerBark, true)) return;
  GlobalCoroutineContainer::AddThread(C_Reaction(snailHitPlayerConversation), this);
}

Routine PreWaltzHedgemazeSideSequence::C_Reaction(Ref<VPConversationBeatData> reaction) {
  if (sheersConvoInstance && sheersConvoInstance->IsActive()) {
    sheersConvoInstance->SetPaused(true, true);
  }
  if (reaction) co_yield reaction->PlayAndAwait(this);
  // Resumes only a conversation that is still paused; one that was stopped while the reaction
  // played stays stopped.
  if (sheersConvoInstance &&
      sheersConvoInstance->playbackState == VPConversationBeatInstance::PlaybackState::Paused) {
    sheersConvoInstance->SetPaused(false, true);
  }
}

// --- The tree side ---

VP_DESCRIBE(PreWaltzTreeSideSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(bushRoot, firstPath, runPath, afterHimDialogue, otherPreWaltzSequence, gates);
  VP_OPERATIONS(ForceFinish);
}

bool PreWaltzTreeSideSequence::ArePrerequisitesMet() {
  const std::shared_ptr<TopiarySceneSaveData> record = GardenRecord(*this);
  return record && record->preWaltzTreeSideDone;
}

void PreWaltzTreeSideSequence::AbortSequence() {
  VPSequenceBigCoroutine::AbortSequence();
  if (bushRoot) bushRoot->GetSceneObject()->SetActive(false);
  OpenBothGates(gates);
}

void PreWaltzTreeSideSequence::ForceFinish() {
  // The hedge-maze fight closes this side through here. The record's preWaltzTreeSideDone isn't
  // set at this point but at the end of SequenceBody.
  MarkSeen();
  MarkFinished();
}

Routine PreWaltzTreeSideSequence::SequenceBody() {
  // The gates open as the side begins, not when Vuzi has run off, so the player needn't wait for
  // him.
  OpenBothGates(gates);
  if (otherPreWaltzSequence) otherPreWaltzSequence->MarkSeen();
  SendRoommatesToControlPanel();
  if (bushRoot) {
    bushRoot->GetSceneObject()->SetActive(true);
    if (firstPath) co_yield bushRoot->MoveAlongWaypointPath(firstPath, 0, false);
    bushRoot->LookAtPlayer();
  }
  while (!IsInView(bushRoot)) co_yield Wait::NextFrame();
  if (bushRoot) bushRoot->EnableFire();
  Ref<VPNpc> speaker;
  // The speaker is looked up from the line's own character; if none is found, the line is skipped
  // and the run still happens.
  if (afterHimDialogue && VPDirectory::GetReference(afterHimDialogue->character, speaker) &&
      speaker->dialogueSource) {
    speaker->dialogueSource->PlayDialogueImmediately(afterHimDialogue);
  }
  co_yield Wait::NextFrame();

  if (bushRoot) {
    // Set after the first path, so that one is covered at whatever pace Vuzi already had.
    bushRoot->minSpeed = kRunMinSpeed;
    bushRoot->maxSpeed = kRunMaxSpeed;
    if (const Ref<NavAgent> agent = bushRoot->GetMovementAgent()) agent->speed = kRunAgentSpeed;
    if (runPath) co_yield bushRoot->MoveAlongWaypointPath(runPath, 0, false);
  }
  // Reached once the run path is complete, so a run broken off earlier isn't recorded as done.
  seenThisSave = true;
  if (const std::shared_ptr<TopiarySceneSaveData> record = GardenRecord(*this)) {
    record->preWaltzTreeSideDone = true;
    record->MarkDirty();
  }
}

// --- Part two of the sheers ---

const VPCustomDialogueActionHandle SheersSequencePartTwo::snail_Aggro(
    "snail_Aggro", "Sets the Snail To Attack Mode");

VP_DESCRIBE(SheersSequencePartTwo, VPSequenceBigCoroutine) {
  VP_FIELDS(partOne, responseConversation, preWaltzSequence);
  VP_OPERATIONS(SkipToCompeted, AggroSnail);
}

void SheersSequencePartTwo::AggroSnail() {
  // Starts the fight without starting the hedge-maze sequence, which follows at the end of this
  // conversation.
  if (preWaltzSequence) preWaltzSequence->StartSnailFight();
}

Routine SheersSequencePartTwo::SequenceBody() {
  // Subscribed before anything plays, so an aggro action in either conversation below is caught.
  dgSubscriptions.AddGlobalSubscription(snail_Aggro, false,
                                        [this](const VPDialogueAction&) { AggroSnail(); });
  // A player who hasn't seen part one hears its first beat here, so the response doesn't come
  // without its lead-in.
  if (partOne && !partOne->IsSeen() && !partOne->conversationBeats.empty() &&
      partOne->conversationBeats.front()) {
    co_yield partOne->conversationBeats.front()->PlayAndAwait(this);
  }
  SendRoommatesToControlPanel();
  if (responseConversation) co_yield responseConversation->PlayAndAwait(this);
  MarkSeen();
  MarkFinished();
  // Comes last, so the hedge-maze side takes over once this conversation is seen and finished.
  if (preWaltzSequence) preWaltzSequence->TryStartSequence(true);
}

}  // namespace vp
