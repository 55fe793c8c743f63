/*
 * Checks a code entered on a panel of buttons and opens the door when it is right. A pot entering
 * the crab's trigger unlocks the panel; after that OnButtonPush records each new button with
 * whether it matched its place. A full attempt goes to EndAttempt, which starts a success or
 * failure sweep over the buttons, and endRoutine marks that sweep as running. Success ends in
 * OpenDoor, which also updates tasks and save data, while failure ends in ResetPuzzle.
 */
#include "game/chapters/topiary/crabs/crab_door_controller.h"

#include "engine/animation/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/crabs/crab_puzzle_button.h"
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(CrabDoorController, Component) {
  VP_FIELDS(conversationAfterMovingCrab, doorHintBark, crabPotTrigger, doorTrigger, doorAnim,
            objectsToDisableWhenOpened, ringRenderers, successMat, activeButton, save, allButtons,
            debugSkipRequirements, solutionNumbers, CheckedDoor);
  VP_OPERATIONS(OpenDoor, ResetPuzzle);
  VP_READOUT("doorOpen", self.IsDoorOpen());
  VP_READOUT("hasDoneConvo", self.HasDoneConvo());
  VP_READOUT("currentSolutionIndex", self.GetCurrentSolutionIndex());
  VP_READOUT("failAmt", self.GetFailAmount());
}

namespace {

constexpr char kSolvedMessage[] =
    "Tried to hide behind sculpture. Loosing Goo. Fainter. BEWARE of THE ART";

}  // namespace

void CrabDoorController::WhenStarted() {
  if (debugSkipRequirements) OpenDoor();
  if (doorHintBark) doorHintInstance = doorHintBark->MakeInstance();
  crabPotTrigger->OnPotEnter.Add(*this, &CrabDoorController::CanTalkAboutCode);
  if (!HasValidCode()) {
    Log::Error("{}: solutionNumbers holds {} numbers, and the code has {}; the panel takes no code",
               GetSceneObject()->GetPath(), solutionNumbers.size(), kCodeLength);
  }
}

// OnButtonPush relies on this before it indexes solutionNumbers by place: a shorter list would be
// read past its end, and an empty one would count as a finished attempt at once.
bool CrabDoorController::HasValidCode() const {
  return static_cast<int>(solutionNumbers.size()) == kCodeLength;
}

void CrabDoorController::CanTalkAboutCode() {
  canStartConvoOnCode = true;
  if (doorTrigger)
    doorTrigger->OnPlayerEnter.Add(*this, &CrabDoorController::StartDoorTriggerConvo);
}

void CrabDoorController::StartDoorTriggerConvo() {
  // Reached both from the door's trigger and from the first registered press; this flag keeps the
  // conversation to one playing whichever comes first.
  if (hasDoneConvo) return;
  CheckedDoor.Raise();
  hasDoneConvo = true;
  if (conversationAfterMovingCrab) conversationAfterMovingCrab->Play(this);
}

bool CrabDoorController::ShouldCompletePuzzle() const {
  return currentSolutionIndex >= static_cast<int>(solutionNumbers.size());
}

bool CrabDoorController::SolutionValid() const {
  // True for an empty attempt as well, so the answer means something only once
  // ShouldCompletePuzzle holds.
  return std::ranges::all_of(currentButtonStack, [](const auto& entry) { return entry.second; });
}

void CrabDoorController::OnButtonPush(Ref<CrabPuzzleButton> button) {
  // An open door's panel is done with: a success leaves the attempt full, and a further press
  // would run the success again.
  if (doorOpen || !HasValidCode()) return;
  // The index stays at 5 while a sweep runs, so the bound must be tested before the list is read.
  const bool match = currentSolutionIndex < kCodeLength &&
                     button->buttonNumber == solutionNumbers[currentSolutionIndex];
  // A button counts once per attempt, and pressing it again changes nothing, so a code cannot use
  // the same button twice.
  if (!currentButtonStack.contains(button) && currentSolutionIndex <= kCodeLength - 1 &&
      canStartConvoOnCode) {
    if (!hasDoneConvo) StartDoorTriggerConvo();
    button->ActiveVisual();
    if (activeButton) activeButton->PlayOnSelf();
    // A wrong press is stored, not announced. For the code 3 1 4 2 5, pressing 3 4 1 2 5 stores
    // true, false, false, true, true and fails only after the fifth.
    currentButtonStack.emplace(button, match);
    currentSolutionIndex += 1;
  }
  if (ShouldCompletePuzzle()) EndAttempt();
}

void CrabDoorController::EndAttempt() {
  // A press during a sweep still gets here because the attempt is still full; without this check
  // it would start a second sweep and count another failure.
  if (endRoutine.IsActive()) return;
  if (SolutionValid()) {
    endRoutine = GlobalCoroutineContainer::AddThread(C_Success(), this);
    return;
  }
  endRoutine = GlobalCoroutineContainer::AddThread(C_Fail(), this);
  failAmt += 1;
  // The hint is tried on every second failure: the 2nd, the 4th, the 6th.
  if (failAmt % 2 == 0 && doorHintInstance) doorHintInstance->TryInterrupt(false, false, false);
}

Routine CrabDoorController::C_Success() {
  for (const Ref<CrabPuzzleButton>& button : allButtons) {
    if (button) button->SetColorSuccess();
    // Missing buttons take their step too. Five entries make 1.75 s before the door opens.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSweepStep, this);
  }
  for (const Ref<Renderer>& ring : ringRenderers) {
    if (ring) VPMaterialManager::SetBaseMaterial(ring, successMat);
  }
  // Sets doorOpen before endRoutine is cleared, so the panel goes from sweeping to finished with
  // no gap in which a press could count.
  OpenDoor();
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(kSolvedMessage, Notification::Avatar::MuseumDirector, false);
  }
  endRoutine = RoutineHandle();
}

Routine CrabDoorController::C_Fail() {
  for (const Ref<CrabPuzzleButton>& button : allButtons) {
    if (button) button->SetColorFail();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSweepStep, this);
  }
  ResetPuzzle();
}

void CrabDoorController::ResetPuzzle() {
  for (const Ref<CrabPuzzleButton>& button : allButtons) {
    if (button) button->ResetButton();
  }
  // failAmt is left alone, so the count toward the next hint carries over between attempts.
  currentSolutionIndex = 0;
  currentButtonStack.clear();
  acceptableAnswer = true;
  endRoutine = RoutineHandle();
}

void CrabDoorController::OpenDoor() {
  doorOpen = true;
  TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Observe_the_Waltz_for_patterns, Time::Now());
  TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Investigate_the_Gate_Password, Time::Now());
  TaskSystem::AddTask(AllTaksEnum::Topiary_Break_in_BushLabs, Time::Now(), TaskSystem::kAppend);
  if (save) {
    if (const std::shared_ptr<TopiarySceneSaveData> data = save->GetData()) {
      // The flag alone is not enough: the data must also be marked as changed.
      data->crabDoorOpen = true;
      data->MarkDirty();
    }
  }
  if (doorAnim) doorAnim->SetTrigger("Open");
  for (const Ref<SceneObject>& object : objectsToDisableWhenOpened) {
    if (object) object->SetActive(false);
  }
  // Drops every listener on the trigger, not just this door's, so approaching an open door no
  // longer starts the conversation.
  if (doorTrigger) doorTrigger->OnPlayerEnter.Clear();
}

}  // namespace vp
