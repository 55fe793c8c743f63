/*
 * Leads the player through growing a larva, driven by events from the pots and seeds. Each step
 * asks PlayInstruction for a tag, which starts C_Instruction to take over Vuzi's directory entry
 * and play the matching beat. EveryFrame counts the time since that beat ended and plays a
 * reminder for the pot and water steps. The has... flags limit the step chimes to the first time,
 * and hasFinished stops all further instructions. Once a seed is watered, C_Success plays the last
 * beat and then hints at the crabs if hints are available.
 */
#include "game/chapters/topiary/greenhouse/vp_scripted_sequence_greenhouse.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/crabs/crab_section_manager.h"
#include "game/chapters/topiary/greenhouse/greenhouse_pot_obj_behavior.h"
#include "game/chapters/topiary/props/water_can_obj_behavior.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"

namespace vp {
namespace {

using Tag = VPScriptedSequenceGreenhouse::GreenhouseHologramTag;

constexpr float kCrabHintDelay = 1.25f;

}  // namespace

VP_DESCRIBE(VPScriptedSequenceGreenhouse, Component) {
  VP_FIELDS(allPots, allSeeds, allCans, instructions, instructionReminders, seenCrabConversation,
            successChime, fakeBush, crabManager, potResetter, insideGreenhouseSnitch, potVennspop);
  VP_OPERATIONS(PlayInstruction, OnSuccess, TryPlayCrabSeenConvo, OnExitArea);
  VP_READOUT("currentInstruction", self.currentInstruction);
  VP_READOUT("hasFinished", self.hasFinished);
  VP_READOUT("instructionPlaying", self.instructionPlaying());
}

void VPScriptedSequenceGreenhouse::WhenStarted() {
  for (const Ref<GreenhousePotObjBehavior>& pot : allPots) {
    if (!pot) continue;
    pot->OnSeedPlanted.Add(*this, &VPScriptedSequenceGreenhouse::OnSeedPlanted);
    pot->OnLarvaePlanted.Add(*this, &VPScriptedSequenceGreenhouse::OnLarvaePlanted);
    if (const Ref<VPObject> object = pot->GetBaseObjSafe()) {
      object->onBecomeGrabbed.Add(*this, &VPScriptedSequenceGreenhouse::OnPotGrabbed);
    }
  }
  for (const Ref<GreenhouseSeedObjBehavior>& seed : allSeeds) {
    if (seed) seed->OnWatered.Add(*this, &VPScriptedSequenceGreenhouse::OnSeedWatered);
  }
  // One slot per reminder, with null where none is set, so that a slot's index still equals the
  // tag's value.
  instructionReminderInstances.assign(instructionReminders.size(), nullptr);
  for (size_t index = 0; index < instructionReminders.size(); ++index) {
    if (instructionReminders[index]) {
      instructionReminderInstances[index] = instructionReminders[index]->MakeInstance();
    }
  }
  // Init takes the lists by value, so the resetter works on copies and does not see later changes
  // to these.
  if (potResetter) potResetter->Init(allSeeds, allPots, allCans);
}

bool VPScriptedSequenceGreenhouse::instructionPlaying() const {
  return currentInstructionInstance && currentInstructionInstance->IsActive();
}

// The questboard learns of the nursery even when the instruction itself is refused. While Water
// (2) plays, Pot (1) and a second Water are refused and Success (3) goes through; with nothing
// playing, any tag is accepted until hasFinished is set.
void VPScriptedSequenceGreenhouse::PlayInstruction(GreenhouseHologramTag tag) {
  Questboard::SetFlag(CrabGateQuestDiagram::FoundTheNursery);
  if (hasFinished) return;
  if (instructionPlaying() && currentInstruction >= tag) return;
  instructionReminderTimer = 0.0f;
  GlobalCoroutineContainer::AddThread(C_Instruction(tag), this);
}

Routine VPScriptedSequenceGreenhouse::C_Instruction(GreenhouseHologramTag tag) {
  // The introduction lists the planting task; any later step means that growing has begun.
  if (tag > Tag::Introduction) {
    Questboard::SetFlag(CrabGateQuestDiagram::StartedGrowingLarva);
  } else {
    TaskSystem::AddTask(AllTaksEnum::Topiary_Plant_a_YesFriend, Time::Now(), TaskSystem::kAppend);
  }
  currentInstruction = tag;
  // The earlier beat is stopped first, so two instructions never speak at once.
  if (instructionPlaying()) currentInstructionInstance->Stop();

  // The hologram speaks as Vuzi, so it must hold her entry in the directory.
  if (fakeBush) {
    Ref<VPNpc> holder;
    // Three cases: with no holder the hologram registers at once; another holder is removed first
    // and the hologram registers a frame later; if the hologram already holds the entry, nothing
    // changes.
    if (!VPDirectory::GetReference(fakeBush->identity, holder)) {
      fakeBush->GetSceneObject()->SetActive(true);
      fakeBush->RegisterIdent(false);
    } else if (holder != fakeBush) {
      VPDirectory::Deregister(fakeBush->identity, holder);
      co_yield Wait::NextFrame();
      fakeBush->GetSceneObject()->SetActive(true);
      fakeBush->RegisterIdent(false);
    }
  }

  // The instructions have to be listed in the order of the tags, as the tag's value is the index.
  // A short list or an empty slot just plays nothing.
  const auto index = static_cast<size_t>(tag);
  if (index < instructions.size() && instructions[index]) {
    currentInstructionInstance = instructions[index]->Play(this);
    if (currentInstructionInstance) co_yield currentInstructionInstance->playbackCoroutine;
  }
  // Counted from the end of the speech, not from its start.
  instructionReminderTimer = 0.0f;
}

void VPScriptedSequenceGreenhouse::EveryFrame() {
  // Outside the greenhouse the timer stands still but keeps its value: 10 seconds inside, a walk
  // outside and 15 more seconds inside add up to the 25 of reminderInterval.
  if (!insideGreenhouseSnitch || !insideGreenhouseSnitch->IsMechInside()) return;
  if (currentInstruction != Tag::Pot && currentInstruction != Tag::Water) return;
  if (!currentInstructionInstance || currentInstructionInstance->IsActive()) return;
  instructionReminderTimer += Time::Delta();
  if (instructionReminderTimer < reminderInterval) return;
  const auto index = static_cast<size_t>(currentInstruction);
  if (index < instructionReminderInstances.size() && instructionReminderInstances[index]) {
    instructionReminderInstances[index]->TryInterrupt();
  }
  // Starts the next interval, so the reminder returns for as long as the step is not done.
  instructionReminderTimer = 0.0f;
}

void VPScriptedSequenceGreenhouse::OnSuccess() {
  if (successChime) successChime->PlayOnSelf();
}

void VPScriptedSequenceGreenhouse::OnPotGrabbed() {
  if (std::exchange(hasGrabbedPot, true)) return;
  OnSuccess();
}

// Only the first planting chimes, but each one asks for the water instruction; PlayInstruction
// decides whether it plays.
void VPScriptedSequenceGreenhouse::OnSeedPlanted() {
  if (!std::exchange(hasPlantedSeed, true)) OnSuccess();
  PlayInstruction(Tag::Water);
}

void VPScriptedSequenceGreenhouse::OnSeedWatered() {
  if (!std::exchange(hasWateredSeed, true)) {
    TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Plant_a_YesFriend, Time::Now());
    OnSuccess();
  }
  // C_Success has to reach its PlayInstruction call before hasFinished is set on the next line,
  // since PlayInstruction plays nothing after that.
  GlobalCoroutineContainer::AddThread(C_Success(), this);
  hasFinished = true;
}

Routine VPScriptedSequenceGreenhouse::C_Success() {
  Questboard::SetFlag(CrabGateQuestDiagram::LarvaGrown);
  PlayInstruction(Tag::Success);
  // The chime and the hint wait until the hologram has finished speaking.
  if (currentInstructionInstance) co_yield currentInstructionInstance->playbackCoroutine;
  OnSuccess();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kCrabHintDelay, this);
  // If the crabs have no hints yet, TryPlayCrabSeenConvo can still start the conversation later.
  if (crabManager && crabManager->HintsAvailable()) PlaySeenCrabConversation();
}

// Raised for any larva attached to a pot, so one put in from outside ends the instructions too,
// without a seed having been watered.
void VPScriptedSequenceGreenhouse::OnLarvaePlanted() {
  hasFinished = true;
  if (NotificationSystem::instance && potVennspop) {
    NotificationSystem::instance->AddNotification(potVennspop->GetLocalizedString(),
                                                  Notification::Avatar::Vuzi, true);
  }
}

void VPScriptedSequenceGreenhouse::TryPlayCrabSeenConvo() {
  if (hasWateredSeed && crabManager && crabManager->HintsAvailable()) PlaySeenCrabConversation();
}

void VPScriptedSequenceGreenhouse::PlaySeenCrabConversation() {
  // Reached from both C_Success and TryPlayCrabSeenConvo; the flag lets only the first call
  // through.
  if (std::exchange(playedSeenCrabConvo, true)) return;
  if (seenCrabConversation) seenCrabConversation->Play(this);
}

// Gives up the directory entry and hides the hologram. The next C_Instruction shows and registers
// it again.
void VPScriptedSequenceGreenhouse::OnExitArea() {
  if (!fakeBush) return;
  fakeBush->DeregisterIdent();
  fakeBush->GetSceneObject()->SetActive(false);
}

}  // namespace vp
