/*
 * Runs the bouncers at the compound's door: whether they let the mech through, and which of their
 * conversations is armed. At setup the manager opens or blocks the entrance to suit the
 * controller, then arms the one sequence whose index equals the number started so far. An armed
 * sequence hears the mech at its start trigger, asks the stage manager to run it, and reports back
 * from its body so that the count moves on. The last start time is shared by all sequences, which
 * spaces them as a group.
 */
#include "game/chapters/redlight/compound/bouncers_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/compound/bouncer_brain.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(BouncerSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(sequenceStartTrigger, sequenceEndTrigger, conversation, abortConversation);
  VP_OPERATIONS(SetActive);
}

VP_DESCRIBE(BouncersManager, Component) {
  VP_FIELDS(blockEntranceRoot, isPassableTrigger, passableBarks, bouncers, bouncerSequences,
            postZodidaSequence);
  VP_OPERATIONS(SetPassable);
  VP_READOUT("metZodida", self.MetZodida());
}

// --- The manager ---

void BouncersManager::Initialize(Ref<RLDZodidaCompoundController> controller) {
  this->controller = controller;
  // Comes before the milestone check, so the entrance and the bouncers are set even when the
  // manager then switches its own object off.
  SetPassable(controller->HasMetZodida());
  if (controller->CurrMilestone() != RLDZodidaCompoundController::ZodidaMileStone::MeetingZodida) {
    GetSceneObject()->SetActive(false);
    return;
  }
  metZodida = controller->HasMetZodida();
  const int started = controller->NumBouncerSequences();
  for (size_t i = 0; i < bouncerSequences.size(); ++i) {
    const Ref<BouncerSequence>& sequence = bouncerSequences[i];
    if (!sequence) continue;
    sequence->SetManager(this);
    // With a count of 2 only the third entry listens. A null entry still uses up its index, and a
    // count past the end arms none.
    sequence->SetActive(static_cast<int>(i) == started && !metZodida);
  }
  if (postZodidaSequence) postZodidaSequence->SetActive(metZodida);
  if (!metZodida) {
    if (Event<>* met = controller->OnHasMetZodida()) {
      met->Add(*this, &BouncersManager::OnHasMetZodida);
    }
  }
  if (isPassableTrigger) isPassableTrigger->OnPlayerEnter.Add(*this, &BouncersManager::OnPassingBy);
}

void BouncersManager::SetPassable(bool passable) {
  if (isPassableTrigger) isPassableTrigger->GetSceneObject()->SetActive(passable);
  if (blockEntranceRoot) blockEntranceRoot->SetActive(!passable);
  for (const Ref<BouncerBrain>& bouncer : bouncers) {
    if (bouncer) bouncer->isPassable = passable;
  }
}

void BouncersManager::OnHasMetZodida() {
  Log::Info("Bouncers: Meeting With Zodida");
  for (const Ref<BouncerSequence>& sequence : bouncerSequences) {
    if (sequence) sequence->SetActive(false);
  }
  // This only swaps conversations; the entrance itself is opened by MeetingZodidaSequence through
  // SetPassable.
  if (postZodidaSequence) postZodidaSequence->SetActive(true);
}

void BouncersManager::OnPassingBy() {
  if (passableBarks && passableBarks->data) passableBarks->TryInterrupt(false);
}

void BouncersManager::StartedBouncerSequence() {
  Questboard::SetFlag(ZodidaQuestDiagram::MetBouncers);
  // Counted at the start, so a conversation that is cut short is not repeated. The following one
  // is armed by the next Initialize, not here.
  if (controller) controller->SetNumBouncerSequences(controller->NumBouncerSequences() + 1);
}

// --- A conversation ---

void BouncerSequence::SetActive(bool active) {
  if (!sequenceStartTrigger) return;
  if (active) {
    sequenceStartTrigger->OnPlayerEnter.AddUnique(*this, &BouncerSequence::OnMechApproach);
  } else {
    sequenceStartTrigger->OnPlayerEnter.Remove(*this, &BouncerSequence::OnMechApproach);
  }
}

void BouncerSequence::OnMechApproach() {
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) stage->TryStartSequence(this);
}

bool BouncerSequence::ArePrerequisitesMet() {
  // If the last one started at 1000, a try at 1200 fails (200 is less than 240), while one at 1240
  // goes on to the base class's own checks.
  if (VPTimeInfo::Now() - lastSequenceStartTime < k_minTimeBetweenSequences) return false;
  return VPSequenceBigCoroutine::ArePrerequisitesMet();
}

std::string BouncerSequence::GetSaveId() const {
  return conversation ? conversation->GetName() : VPSequenceBigCoroutine::GetSaveId();
}

Routine BouncerSequence::SequenceBody() {
  SetActive(false);
  lastSequenceStartTime = VPTimeInfo::Now();
  if (manager) manager->StartedBouncerSequence();
  // Cleared before listening, since a flag left from an earlier run would end the wait below at
  // once.
  mechLeftFlag = false;
  if (sequenceEndTrigger)
    sequenceEndTrigger->OnPlayerExit.AddUnique(*this, &BouncerSequence::OnMechLeave);

  const BeatInstancePtr playing = conversation ? conversation->Play(this) : nullptr;
  while (!mechLeftFlag) co_yield Wait::NextFrame();

  // The wait ends when the mech leaves, not when the talk does, so the conversation may already be
  // over by now.
  if (playing && playing->IsActive()) playing->Stop();
  if (abortConversation) co_yield abortConversation->PlayAndAwait(this);

  if (manager && !manager->MetZodida()) {
    TaskSystem::TaskWasCompleted(AllTaksEnum::RLD_Find_Zodidas_Compound, Time::Now());
    TaskSystem::AddTask(AllTaksEnum::RLD_Sneak_into_the_Compound, Time::Now(), TaskSystem::kAppend);
  }
}

void BouncerSequence::CleanUpSequence() {
  if (sequenceStartTrigger) {
    sequenceStartTrigger->OnPlayerEnter.Remove(*this, &BouncerSequence::OnMechApproach);
  }
  // The body leaves its exit listener in place, so this is where it is taken off.
  if (sequenceEndTrigger) {
    sequenceEndTrigger->OnPlayerExit.Remove(*this, &BouncerSequence::OnMechLeave);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
