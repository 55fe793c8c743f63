/*
 * Stages a quarrel between Daverud and Rezovudov inside the mech, which the player can break up
 * with the fire extinguisher. ExecuteSequenceStart finds both NPCs, locks the interior and
 * subscribes to their spray events; SequenceBody then waits for the extinguisher to be grabbed and
 * alternates three calls of Round with conversations. Spraying reaches the sequence through the
 * OnExtinguish handlers, while EveryFrame watches for its end. Round and the handlers share
 * _canExtinguishRezovudov, rezovudovCurrentlyCoughing and the retreat point. CleanUpSequence
 * undoes the locks and subscriptions.
 */
#include "game/chapters/spa/autowalk/rezovudov_autowalk_initial_sequence.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_agent.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/autowalk/extinguishable_object_behavior.h"
#include "game/chapters/spa/autowalk/rezovudov_autowalk_sequence_manager.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/objects/behaviors/return_object_to_position.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/tasks/task_system.h"

namespace vp {

namespace {

constexpr float kBeforeFirstLine = 1.0f;  // seconds
constexpr float kDaverudFasterBy = 0.1f;  // than Rezovudov walks
constexpr float kTakeAwayChance = 0.6f;   // from the second spray at Daverud
constexpr std::string_view kFirstHop = "Intro_JumpAgressively";
constexpr std::string_view kThirdHop = "AgressiveHopTowardsControls";

Ref<VPNpc> Lookup(NpcIdentity identity) {
  Ref<VPNpc> npc;
  VPDirectory::GetReference(identity, npc);
  return npc;
}

// Looked up afresh at each use; null while there is no mech or prop manager, so callers test the
// result.
Ref<FireExtinguisher> Extinguisher() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->propManager ? mech->propManager->fireExtinguisher : nullptr;
}

void Look(const Ref<VPNpc>& npc, const Ref<Transform>& at) {
  if (npc && npc->locomotion && npc->locomotion->GetLookAt() && at) {
    npc->locomotion->GetLookAt()->SetTarget(VPSpatialTarget(at));
  }
}

}  // namespace

// Dialogue lines can trigger these two actions; ExecuteSequenceStart ties them to Rezovudov's
// animator.
const VPCustomDialogueActionHandle RezovudovAutowalkInitialSequence::cda_ShakeHead(
    "HUAW_ShakeHead", "HRN start shaking in fear");
const VPCustomDialogueActionHandle RezovudovAutowalkInitialSequence::cda_StopShakeHead(
    "HUAW_StopShakeHead", "HRN stops shaking in fear");

VP_DESCRIBE(RezovudovAutowalkInitialSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(DaverudStartPos, RezovudovStartPos, RezovudovHoppedTowardsControlsPos,
            DG_DaverudGetExtinguisher, DG_PlayerGrabbedExtinguisher, DG_RezovudovPassedOutSounds,
            DG_RezovudovWakeUp, DG_prp_DripExtinguisher1, DG_prp_DripExtinguisher2,
            DG_prp_DripExtinguisher3, DG_PlayerExtinguishesDaverud, DG_DaverudTakesAwayExtinguisher,
            DG_RezovudovCoughingSequence, CB_Intro1, CB_Intro2, CB_Intro3, CB_Intro4);
  VP_READOUT("canExtinguishRezovudov", self._canExtinguishRezovudov);
  VP_READOUT("rezovudovCurrentlyCoughing", self.rezovudovCurrentlyCoughing);
  VP_READOUT("extinguisherTakenAway", self.extinguisherTakenAway);
}

// --- Start ---

Ref<VPScriptedSequence> RezovudovAutowalkInitialSequence::ExecuteSequenceStart() {
  Daverud = Lookup(NpcIdentity::Daverud);
  // The NPC held as Rezovudov is registered under the Diravadi identity.
  Rezovudov = Lookup(NpcIdentity::Diravadi);
  // Inactive children are searched too, so the brain is found even while its object is switched
  // off. Without one the animator stays null and SetRezovudovTrigger does nothing.
  const Ref<RoommateBrain> brain =
      Rezovudov ? Rezovudov->FindInChildren<RoommateBrain>(Search::IncludeInactive) : nullptr;
  _rezovudovAnimator = brain ? brain->animator : nullptr;
  SetRezovudovTrigger("PlayLoopingFlourish_10");

  using Self = RezovudovAutowalkInitialSequence;
  _rezovudovExtinguishableObjBehavior =
      Rezovudov ? Rezovudov->FindInChildren<ExtinguishableObjectBehavior>() : nullptr;
  _daverudExtinguishableObjBehavior =
      Daverud ? Daverud->FindInChildren<ExtinguishableObjectBehavior>() : nullptr;
  if (_rezovudovExtinguishableObjBehavior) {
    // Raised once at the start of a spray episode, not for each frame of spray. Round and
    // EveryFrame therefore ask the behavior directly whether spraying goes on.
    _rezovudovExtinguishableObjBehavior->OnStartExtinguish.Add(*this, &Self::OnExtinguishRezovudov);
  }
  if (_daverudExtinguishableObjBehavior) {
    _daverudExtinguishableObjBehavior->OnStartExtinguish.Add(*this, &Self::OnExtinguishDaverud);
  }

  if (Daverud && Rezovudov) {
    Look(Daverud, Rezovudov->GetTransform());
    Look(Rezovudov, Daverud->GetTransform());
  }
  if (Daverud && DaverudStartPos) {
    Daverud->GetTransform()->SetPosition(DaverudStartPos->GetPosition());
  }
  if (Rezovudov && RezovudovStartPos) {
    Rezovudov->GetTransform()->SetPosition(RezovudovStartPos->GetPosition());
  }
  const Ref<NpcLocomotion> daverudWalk =
      Daverud ? Daverud->locomotion.As<NpcLocomotion>() : nullptr;
  const Ref<NpcLocomotion> rezovudovWalk =
      Rezovudov ? Rezovudov->locomotion.As<NpcLocomotion>() : nullptr;
  if (daverudWalk && daverudWalk->GetAgent() && rezovudovWalk && rezovudovWalk->GetAgent()) {
    // Set relative to Rezovudov's own speed: if he walks at 2.0, Daverud gets 2.1.
    daverudWalk->GetAgent()->speed = rezovudovWalk->GetAgent()->speed + kDaverudFasterBy;
  }

  // Both lists must be filled before SetInteriorLocked, which works through them. Inactive doors
  // and elevators are included, so one that appears later is locked as well.
  slidingDoors = FindAllInScenes<MechSlidingDoor>(Search::IncludeInactive);
  elevators = FindAllInScenes<InteriorElevator>(Search::IncludeInactive);
  SetInteriorLocked(true);

  if (Rezovudov && Rezovudov->dialogueSource) {
    dgSubscriptions.AddSubscription(
        cda_ShakeHead, Rezovudov->dialogueSource, false,
        [this](const VPDialogueAction&) { SetRezovudovTrigger("PlayLoopingFlourish_1"); });
    dgSubscriptions.AddSubscription(
        cda_StopShakeHead, Rezovudov->dialogueSource, false,
        [this](const VPDialogueAction&) { SetRezovudovTrigger("ExitLoopingFlourish"); });
  }

  // The result is held back so that the extinguisher's return listener can be hooked up before it
  // is handed on.
  const Ref<VPScriptedSequence> started = VPSequenceBigCoroutine::ExecuteSequenceStart();
  const Ref<FireExtinguisher> extinguisher = Extinguisher();
  returnObjPos = extinguisher
                     ? extinguisher->FindInChildren<ReturnObjectToPosition>(Search::IncludeInactive)
                     : nullptr;
  if (returnObjPos) returnObjPos->HasReturned.Add(*this, &Self::ExtinguisherIsBack);
  return started;
}

void RezovudovAutowalkInitialSequence::SetInteriorLocked(bool locked) const {
  for (const Ref<MechSlidingDoor>& door : slidingDoors) {
    if (door) door->SetLocked(locked);
  }
  for (const Ref<InteriorElevator>& elevator : elevators) {
    if (elevator) elevator->isLocked = locked;
  }
}

void RezovudovAutowalkInitialSequence::SetRezovudovTrigger(std::string_view trigger) const {
  if (_rezovudovAnimator) _rezovudovAnimator->SetTrigger(trigger);
}

void RezovudovAutowalkInitialSequence::SetEmotion(const Ref<VPNpc>& npc, NpcEmotion emotion) {
  if (npc && npc->emotionManager) npc->emotionManager->SetBaseEmotion(emotion);
}

void RezovudovAutowalkInitialSequence::SendTo(const Ref<VPNpc>& npc,
                                              const Ref<Transform>& goal) const {
  if (npc && npc->locomotion && goal) {
    npc->locomotion->AssignMovementTask(VPSpatialTarget(goal), true);
  }
}

// Stops both NPCs, whichever of them was sprayed.
void RezovudovAutowalkInitialSequence::CancelMoves() const {
  for (const Ref<VPNpc>& npc : {Daverud, Rezovudov}) {
    if (npc && npc->locomotion) npc->locomotion->CancelTask();
  }
}

RoutineHandle RezovudovAutowalkInitialSequence::Say(const Ref<VPNpc>& npc, Ref<VPDialogueData> line,
                                                    bool clearQueue) {
  // An incomplete set of NPC, voice and line gives an empty handle rather than a started dialogue.
  if (!npc || !npc->dialogueSource || !line) return {};
  return npc->dialogueSource->PlayAndAwaitDialogue(std::move(line), clearQueue);
}

bool RezovudovAutowalkInitialSequence::RezovudovIsBeingSprayed() const {
  return _rezovudovExtinguishableObjBehavior &&
         _rezovudovExtinguishableObjBehavior->IsBeingExtinguished();
}

// --- The body ---

Routine RezovudovAutowalkInitialSequence::SequenceBody() {
  co_yield Delay(kBeforeFirstLine);
  co_yield Say(Daverud, DG_DaverudGetExtinguisher);
  using Task = TaskSystem::AllTaksEnum;
  TaskSystem::AddTask(Task::Juggernaut_Mediate_Roomates_Squabbles, Time::Now(),
                      TaskSystem::kAppend);

  const Ref<FireExtinguisher> extinguisher = Extinguisher();
  // The quarrel goes no further until the player has the extinguisher in hand.
  while (!extinguisher || !extinguisher->extinguisherObject ||
         !extinguisher->extinguisherObject->IsGrabbedByPlayer()) {
    co_yield Wait::NextFrame();
  }
  co_yield Say(Daverud, DG_PlayerGrabbedExtinguisher);

  // Leaves the looping flourish begun in ExecuteSequenceStart or by a cda_ShakeHead action since.
  SetRezovudovTrigger("ExitLoopingFlourish");
  co_yield Say(Rezovudov, DG_RezovudovPassedOutSounds, true);
  SetEmotion(Rezovudov, NpcEmotion::Afraid);
  co_yield Say(Rezovudov, DG_RezovudovWakeUp);

  co_yield Run(Round(std::string(kFirstHop), DG_prp_DripExtinguisher1, RezovudovStartPos, true));
  // Drops whatever Daverud still has queued from the round, so it cannot play into CB_Intro1.
  if (Daverud && Daverud->dialogueSource)
    Daverud->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  if (CB_Intro1) {
    currentCB = CB_Intro1->Play(this);
    while (currentCB && currentCB->IsActive()) co_yield Wait::NextFrame();
  }

  co_yield Run(Round(std::string(kFirstHop), DG_prp_DripExtinguisher2, RezovudovStartPos, true));
  if (CB_Intro2) {
    currentCB = CB_Intro2->Play(this);
    while (currentCB && currentCB->IsActive()) co_yield Wait::NextFrame();
  }

  // If CB_Intro3 is unset, currentCB holds an earlier conversation that has already ended, or
  // nothing, and the wait below passes at once. The task counts as completed when this
  // conversation starts, not when it ends.
  if (CB_Intro3) currentCB = CB_Intro3->Play(this);
  TaskSystem::TaskWasCompleted(Task::Juggernaut_Mediate_Roomates_Squabbles, Time::Now());
  while (currentCB && currentCB->IsActive()) co_yield Wait::NextFrame();

  // Differs from the first two rounds in its hop target and its retreat point near the controls.
  // With calmDownAfter false, a Rezovudov who was not sprayed in this round can still be made to
  // cough during CB_Intro4.
  co_yield Run(Round(std::string(kThirdHop), DG_prp_DripExtinguisher3,
                     RezovudovHoppedTowardsControlsPos, false));
  if (CB_Intro4) {
    currentCB = CB_Intro4->Play(this);
    while (currentCB && currentCB->IsActive()) co_yield Wait::NextFrame();
  }
  // The normal way to unlock; CleanUpSequence does it again for a sequence that ends before this
  // point.
  SetInteriorLocked(false);
}

// One round: Rezovudov hops forward angrily while Daverud's line plays, and is sent to the retreat
// point at the end whether or not he was sprayed. The arguments are taken by value so that they
// live in the routine's frame across its waits; a reference could outlast what it refers to.
Routine RezovudovAutowalkInitialSequence::Round(std::string jumpTarget, Ref<VPDialogueData> taunt,
                                                Ref<Transform> retreat, bool calmDownAfter) {
  SetEmotion(Rezovudov, NpcEmotion::Angry);
  Ref<LookupableObject> hop;
  // An id that is not found leaves Rezovudov where he is, and the round goes on.
  if (LookupableObject::GetFromId(jumpTarget, hop)) SendTo(Rezovudov, hop->GetTransform());
  // Cleared so that a round without a line does not wait on the one from the round before.
  tauntInstance = nullptr;
  if (Daverud && Daverud->dialogueSource && taunt) {
    tauntInstance = Daverud->dialogueSource->PlayDialogueImmediately(taunt);
  }
  // Must be set before any coughing starts, since StartCoughing sends him to this point.
  RezovudovExtinguishGoTo = retreat;
  // Spray that began before the round raises no new start event, so coughing is started here
  // directly. Otherwise the flag opens the way for OnExtinguishRezovudov.
  if (RezovudovIsBeingSprayed()) {
    StartCoughing();
  } else {
    _canExtinguishRezovudov = true;
  }
  // Both the spray and the line must be over. With a line of 4 seconds, spray from second 3 to 5
  // and a stop buffer of 0.25, the round ends at about 5.25 seconds.
  while (RezovudovIsBeingSprayed() || (tauntInstance && tauntInstance->IsPlayingOrInterrupted())) {
    co_yield Wait::NextFrame();
  }
  if (calmDownAfter) _canExtinguishRezovudov = false;
  SetEmotion(Rezovudov, NpcEmotion::Default);
  SendTo(Rezovudov, retreat);
}

// --- Spraying ---

void RezovudovAutowalkInitialSequence::OnExtinguishRezovudov(Ref<RigidBody> /*sprayer*/) {
  // Spray counts only inside the window that Round opens, and not while he is coughing already.
  if (!_canExtinguishRezovudov || rezovudovCurrentlyCoughing) return;
  StartCoughing();
}

void RezovudovAutowalkInitialSequence::StartCoughing() {
  SetEmotion(Rezovudov, NpcEmotion::Default);
  // The hop is cancelled first, so that he turns back from it; with no retreat point he simply
  // stops.
  if (Rezovudov && Rezovudov->locomotion) Rezovudov->locomotion->CancelTask();
  SendTo(Rezovudov, RezovudovExtinguishGoTo);
  if (Rezovudov && Rezovudov->dialogueSource && DG_RezovudovCoughingSequence) {
    rezovudovCoughingDGInstance =
        Rezovudov->dialogueSource->PlayDialogueImmediately(DG_RezovudovCoughingSequence);
  }
  // Set even when no coughing line could play, so that StopCoughing still runs and closes the
  // window.
  rezovudovCurrentlyCoughing = true;
}

void RezovudovAutowalkInitialSequence::StopCoughing() {
  // Closes the window, so later spray in the same round brings no second cough. It can still
  // prolong the round, whose loop looks at the spray itself.
  _canExtinguishRezovudov = false;
  rezovudovCurrentlyCoughing = false;
  if (rezovudovCoughingDGInstance && rezovudovCoughingDGInstance->IsPlayingOrInterrupted()) {
    rezovudovCoughingDGInstance->Stop();
  }
}

void RezovudovAutowalkInitialSequence::EveryFrame() {
  // The behavior reports spraying until its dry-time buffer has run out, so a brief gap in the
  // spray does not cut the cough short.
  if (rezovudovCurrentlyCoughing && !RezovudovIsBeingSprayed()) StopCoughing();
}

void RezovudovAutowalkInitialSequence::OnExtinguishDaverud(Ref<RigidBody> /*sprayer*/) {
  CancelMoves();
  const Ref<VPDialogueSource> voice = Daverud ? Daverud->dialogueSource : nullptr;
  // The exchange clears the flag as it reads it, so this milder answer is given at most once and
  // does not reach the draw below.
  if (std::exchange(firstDaverudExtinguish, false)) {
    if (voice && DG_PlayerExtinguishesDaverud)
      voice->TryInterruptWith(DG_PlayerExtinguishesDaverud);
    return;
  }
  // A draw of 0.35 takes the extinguisher away; draws of 0.6 and 0.8 leave it with the player.
  if (Random::Value() >= kTakeAwayChance) return;
  if (voice && DG_DaverudTakesAwayExtinguisher) {
    voice->TryInterruptWith(DG_DaverudTakesAwayExtinguisher);
  }
  if (const Ref<FireExtinguisher> extinguisher = Extinguisher())
    extinguisher->DisableExtinguisher();
  // Set even if Daverud had no line to say; ExtinguisherIsBack needs it to switch the extinguisher
  // on again.
  extinguisherTakenAway = true;
}

void RezovudovAutowalkInitialSequence::ExtinguisherIsBack(bool /*returned*/) {
  // The return event is acted on only after Daverud took the extinguisher; any other return
  // changes nothing.
  if (!extinguisherTakenAway) return;
  if (const Ref<FireExtinguisher> extinguisher = Extinguisher())
    extinguisher->ReenableExtinguisher();
  extinguisherTakenAway = false;
}

// --- The end ---

void RezovudovAutowalkInitialSequence::MarkFinished() {
  // The base marks this sequence finished before the manager hears that the roommates' part is
  // complete.
  VPSequenceBigCoroutine::MarkFinished();
  if (const Ref<RezovudovAutowalkSequenceManager> manager =
          RezovudovAutowalkSequenceManager::Instance()) {
    manager->CompleteInitialRoommateSequence();
  }
}

void RezovudovAutowalkInitialSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // Done whether or not Daverud took the extinguisher, so an end before its return does not leave
  // it disabled.
  if (const Ref<FireExtinguisher> extinguisher = Extinguisher())
    extinguisher->ReenableExtinguisher();
  SetInteriorLocked(false);
  // Removes this sequence's listeners from objects that may outlive it. Each may be null if it was
  // not found at the start.
  if (returnObjPos) returnObjPos->HasReturned.RemoveAll(*this);
  for (const Ref<ExtinguishableObjectBehavior>& behavior :
       {_rezovudovExtinguishableObjBehavior, _daverudExtinguishableObjBehavior}) {
    if (behavior) behavior->OnStartExtinguish.RemoveAll(*this);
  }
}

}  // namespace vp
