/*
 * Drives a questline as a numbered row of sequences and keeps the active number in a record shared
 * with the controller's save data. Loading adopts that record and arms the saved step;
 * SetStepComplete moves the number on by one and arms the next. Both go through SetSequenceActive,
 * which also sets the quest flags and starts a short delayed routine that updates the task list.
 * The ending sequence plays a conversation whose cues call back to hand over the suit, give the
 * reward and start the spin, and then reports its own step complete.
 */
#include "game/chapters/redlight/citizens/vizaru_questline.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/vizaru_rld.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(VPVizaru, Component) {}

VP_DESCRIBE(VizarupizziniQuestline, BaseRLDQuestline) {
  VP_FIELDS(_sequences, vizaruNpc, _requiredDebris, _mechStopper, _abilities, restrictions);
  VP_OPERATIONS(RefreshRequiredDebris);
  // The record is created together with the questline object, so there is one to read here even
  // before LoadQuestline has run.
  VP_READOUT("ActiveStep", self.GetSaveData()->ActiveStep);
}

VP_DESCRIBE(VizaruPizziniSequence_Ending, BaseRLDQuestSequenceBase) {
  VP_FIELDS(myVizaruConvo);
  VP_OPERATIONS(HandOverVizaru, GetsReward, StartSpinNow);
}

VP_DESCRIBE(VizaruPizziniSequence_PostEnding, BaseRLDQuestSequenceBase) {}

namespace {

using Tasks = AllTaksEnum;
using Steps = VizarupizziniQuestline::Steps;

const VPCustomDialogueActionHandle cda_HandOverVizaru("Quest_GiveVizaru", "Rro Gives Speed");
const VPCustomDialogueActionHandle cda_RceivesReward("Quest_ReceivePeperoni", "Receives Reward");
const VPCustomDialogueActionHandle cda_VizaruSpin("Quest_VizaruSpinNow", "Vizaru starts to spin");

constexpr float kTaskDelay = 0.1f;        // seconds
constexpr float kRewardDelay = 3.0f;      // seconds
constexpr float kRewardAttention = 3.0f;  // seconds

}  // namespace

// --- The questline ---

void VizarupizziniQuestline::LoadQuestline(
    std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) {
  // The stopper is off while the sequences are set up; the last line of this method decides its
  // real state, once the saved record has been adopted.
  if (_mechStopper) _mechStopper->SetActive(false);
  for (const Ref<BaseRLDQuestSequenceBase>& sequence : _sequences) {
    // An empty slot is skipped but keeps its place, because the step number is used as the index
    // into this list.
    if (!sequence) continue;
    sequence->InitializeSequence(this);
    sequence->SetSequenceInactive();
  }
  if (!controllerSaveData->RLDQSP) {
    Log::Warning("{}: Vizaru's questline record was missing; it starts afresh",
                 GetSceneObject()->GetPath());
    // The new record goes into the controller's data as well, so that both sides point at the same
    // object.
    controllerSaveData->RLDQSP = std::make_shared<SaveData>();
  }
  // The pointer is shared, not the contents copied: when SetStepComplete later changes ActiveStep,
  // the controller's save data shows it too. This must come before the next line, which reads the
  // saved step.
  _data = controllerSaveData->RLDQSP;
  SetSequenceActive(static_cast<int>(_data->ActiveStep));
  if (_mechStopper) _mechStopper->SetActive(GetStatus() != QuestStatus::Completed);
}

// Arms the sequence at index step, then does the step's side effects. A number outside the list,
// or an empty slot, arms nothing, yet the flags and tasks below are still handled. With four
// sequences, step 3 arms the last and step 4 arms none.
void VizarupizziniQuestline::SetSequenceActive(int step) {
  if (step >= 0 && step < static_cast<int>(_sequences.size())) {
    if (const Ref<BaseRLDQuestSequenceBase>& sequence = _sequences[static_cast<size_t>(step)]) {
      sequence->SetSequenceActive();
    }
  }
  if (step == static_cast<int>(Steps::Ending)) {
    Questboard::SetFlag(VizaruQuestDiagram::GotVizaru);
  } else if (step == static_cast<int>(Steps::Dozezuvid)) {
    if (!_sequences.empty() && _sequences.front()) _sequences.front()->HasHeardIntro();
    Questboard::SetFlag(VizaruQuestDiagram::MetVizaru);
  } else if (step == static_cast<int>(Steps::Intro) && _requiredDebris) {
    // Each arming keeps one spare: the one made before goes.
    if (_requiredDebrisCopy) Destroy(_requiredDebrisCopy);
    _requiredDebrisCopy =
        Instantiate(_requiredDebris, _requiredDebris->GetTransform()->GetParent());
    // The spare stays hidden until RefreshRequiredDebris swaps it in.
    _requiredDebrisCopy->SetActive(false);
  }
  // This check runs for whatever step was passed, so loading a finished questline sets the flag
  // again.
  if (GetStatus() == QuestStatus::Completed) Questboard::SetFlag(VizaruQuestDiagram::GotReward);
  // Loading comes through here as well as a step change, so a loaded game gets the task for its
  // saved step handed out again.
  GlobalCoroutineContainer::AddThread(C_HandTasksOn(step), this);
}

// Ticks off the previous step's task and adds the one for the step just armed. The step is passed
// by value, so a further step change during the wait does not alter which tasks are handled. Steps
// other than these two end after the wait with no change.
Routine VizarupizziniQuestline::C_HandTasksOn(int step) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTaskDelay, this);
  const float now = Time::Now();
  if (step == static_cast<int>(Steps::Dozezuvid)) {
    TaskSystem::TaskWasCompleted(Tasks::Vizaru_Find_Vizaru_at_Palladium, now);
    TaskSystem::AddTask(Tasks::Vizaru_Take_Vizaru_to_Vizaru, now, TaskSystem::kAppend);
  } else if (step == static_cast<int>(Steps::Ending)) {
    TaskSystem::TaskWasCompleted(Tasks::Vizaru_Take_Vizaru_to_Vizaru, now);
    TaskSystem::AddTask(Tasks::Vizaru_Trade_the_Pizza_Topping, now, TaskSystem::kAppend);
  }
}

// Steps must be numbered without gaps and in the order of _sequences, because the next one is
// found by adding one: completing the step with value 1 makes 2 active.
void VizarupizziniQuestline::SetStepComplete(Steps completedStep) {
  Log::Info("Vizaru step complete: {0}", completedStep);
  const int next = static_cast<int>(completedStep) + 1;
  // The record moves on before the next sequence is armed, so code run by the arming already sees
  // the new step.
  _data->ActiveStep = static_cast<Steps>(next);
  SetSequenceActive(next);
  if (completedStep == Steps::Ending) OnCompletedQuestline();
  // The controller is told last, when the record and the completion call are both done. Without a
  // controller the change still stands in the shared record.
  if (const Ref<RLDQuestlineController> controller = GetQuestlineController()) {
    controller->OnSaveDataUpdated();
  }
}

// Every status except Completed keeps the way blocked, the same rule that LoadQuestline applies.
void VizarupizziniQuestline::OnStatusChanged(QuestStatus status) {
  if (_mechStopper) _mechStopper->SetActive(status != QuestStatus::Completed);
}

void VizarupizziniQuestline::OnRewardTurnedIn() {
  TaskSystem::TaskWasCompleted(Tasks::Vizaru_Trade_the_Pizza_Topping, Time::Now());
}

// The same _abilities list is used to set and to remove, so it must not change between the two
// calls, or a restriction could be left behind. Without a controller the call does nothing.
void VizarupizziniQuestline::SetRestricted(bool nowRestricted) {
  if (!restrictions) return;
  if (nowRestricted) {
    restrictions->SetRestrictions(_abilities);
  } else {
    restrictions->RemoveRestrictions(_abilities);
  }
}

// The original and the spare are checked separately: if no spare was made, the original is hidden
// and nothing takes its place.
void VizarupizziniQuestline::RefreshRequiredDebris() {
  if (_requiredDebris) _requiredDebris->SetActive(false);
  if (_requiredDebrisCopy) _requiredDebrisCopy->SetActive(true);
}

// --- The ending ---

Routine VizaruPizziniSequence_Ending::SequenceBody() {
  const Ref<VizarupizziniQuestline> questline = GetQuestline();
  if (questline && questline->GetRewardObj()) questline->GetRewardObj()->SetIsAquiredByPlayer(true);
  Questboard::SetFlag(VizaruQuestDiagram::GotReward);
  const Ref<VPNpcVizaruRLD> vizaru = questline ? questline->Vizaru() : nullptr;
  if (vizaru && vizaru->dialogueSource) {
    // The cue handlers are attached before the conversation starts, so that a cue early in it
    // already finds its handler.
    dgSubscriptions.AddSubscription(cda_HandOverVizaru, vizaru->dialogueSource, true,
                                    [this](const auto&) { HandOverVizaru(); });
    dgSubscriptions.AddSubscription(cda_RceivesReward, vizaru->dialogueSource, true,
                                    [this](const auto&) { GetsReward(); });
    dgSubscriptions.AddSubscription(cda_VizaruSpin, vizaru->dialogueSource, true,
                                    [this](const auto&) { StartSpinNow(); });
  }
  // Waits for the whole conversation before the step is reported complete. With no conversation
  // set, the step completes straight away.
  if (myVizaruConvo) co_yield myVizaruConvo->PlayAndAwait(this);
  if (questline) questline->SetStepComplete(Steps::Ending);
  TaskSystem::TaskWasCompleted(Tasks::Vizaru_Take_Vizaru_to_Vizaru, Time::Now());
  TaskSystem::AddTask(Tasks::Vizaru_Trade_the_Pizza_Topping, Time::Now(), TaskSystem::kAppend);
}

// The cue callback cannot wait itself, so the flight runs as its own routine alongside the
// conversation.
void VizaruPizziniSequence_Ending::HandOverVizaru() {
  GlobalCoroutineContainer::AddThread(C_HandOverVizaru(), this);
}

// Shows the prop, flies it from the mech's eye to the suit, then swaps the character's look and
// hides the prop. Without a character or a prop neither the flight nor the swap takes place.
Routine VizaruPizziniSequence_Ending::C_HandOverVizaru() {
  const Ref<VizarupizziniQuestline> questline = GetQuestline();
  const Ref<VPNpcVizaruRLD> vizaru = questline ? questline->Vizaru() : nullptr;
  if (!vizaru || !vizaru->vizaruProp) co_return;
  const Ref<Transform> prop = vizaru->vizaruProp;
  prop->GetSceneObject()->SetActive(true);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // With no mech or eye the prop starts from where it already is.
  const Vec3 from = mech && mech->eyeCenter ? mech->eyeCenter->GetPosition() : prop->GetPosition();
  const Ref<Renderer> suit = vizaru->FirstVizaruRenderer();
  const Vec3 to =
      suit ? suit->GetTransform()->GetPosition() : vizaru->GetTransform()->GetPosition();
  // Both ends were read once beforehand, so the path stays fixed if the mech or the character
  // moves during the three seconds. At t = 0.5 the prop is halfway along.
  co_yield ZoExtensions::zoTween(
      this, [prop, from, to](float t) { prop->SetPosition(LerpUnclamped(from, to, t)); },
      secondsToGiveVizaru);
  // There is no wait between the swap and hiding the prop, so no frame shows the character without
  // either one.
  vizaru->ChangeVizaru(VPNpcVizaruRLD::Vizarus::sparkle);
  prop->GetSceneObject()->SetActive(false);
}

void VizaruPizziniSequence_Ending::GetsReward() {
  const Ref<VizarupizziniQuestline> questline = GetQuestline();
  const Ref<RLDQuestRewardObj> reward = questline ? questline->GetRewardObj() : nullptr;
  const Ref<VPNpcVizaruRLD> vizaru = questline ? questline->Vizaru() : nullptr;
  if (!reward || !vizaru || !vizaru->propTarget) return;
  // The reward takes on the target's position and rotation before it is given, so its trip to the
  // mech begins there. If the reward, the character or the target is missing, nothing is given.
  reward->GetTransform()->SetPosition(vizaru->propTarget->GetPosition());
  reward->GetTransform()->SetRotation(vizaru->propTarget->GetRotation());
  reward->GiveToMechAndAwait(kRewardDelay, kRewardAttention);
}

void VizaruPizziniSequence_Ending::StartSpinNow() {
  const Ref<VizarupizziniQuestline> questline = GetQuestline();
  if (questline && questline->Vizaru()) questline->Vizaru()->OnGotNewVizaru();
}

}  // namespace vp
