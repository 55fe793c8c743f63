/*
 * Leads the player step by step from the end of the fight to flying the headset at the boss.
 * ExecuteSequenceStart prepares the scene before the base class starts SequenceBody, which then
 * waits in turn for the elevator, boarding, the flap, the key and the throttle. Each wait loop
 * polls its condition once per frame and calls Tick to advance the reminders in currentHU, which
 * the stages replace as they go. Steps already done are mostly skipped. HeadsetHitRezovudov is
 * separate from the body: it completes the merge task and loads the milestone.
 */
#include "game/chapters/spa/gym/rezovudov_upload_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/chapters/spa/gym/rezovudov_boxing_brain.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/dataeater/brains/data_eater_crash_cinematic.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/controls/turn_key.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {
namespace {

using Ability = VPGameData::AbilitiesSaveData::Ability;
using Tasks = AllTaksEnum;

constexpr float kAmbienceFade = 3.0f;

void GrantHeadset() {
  if (VPGameData::ABILITIES) VPGameData::ABILITIES->SetAbility(Ability::PilotableHeadset, true);
}

bool HeadsetGranted() {
  return VPGameData::ABILITIES && VPGameData::ABILITIES->HasPilotableHeadset();
}

// A missing headset or throttle counts as at rest, so the sequence keeps waiting for one to
// appear. The headset is looked up on each call for the same reason.
bool ThrottleAtRest() {
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  const Ref<AnalogMechThrottle> throttle = headset ? headset->Throttle() : nullptr;
  return !throttle || Math::Approximately(throttle->ForwardControlInterp, 0.0f);
}

}  // namespace

VP_DESCRIBE(RezovudovUploadSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(rezovudov, DaverudDownElevatorWaypoint, _milestoneAction, CrashCinematic,
            postFightAmbience, DG_A_TakePity, DG_B_PutHandsInGoo, DG_B_LowerLever, DG_B_TurnKey,
            DG_B_GiveThrottle, DG_B_FlyOntoRezovudov, HU_GoDownElevator, HU_HandsInGoo,
            HU_PullLever, HU_TurnKey, HU_GiveJuice, BC_RaisedPlatform);
  VP_FIELDS(_playerDownElevator, _keyTurned);
  VP_OPERATIONS(PlayerWentDownElevator, KeyTurned, HeadsetHitRezovudov);
}

// The flap controller is fetched before the base class starts; InitSequence tries again if the
// mech was not there yet.
void RezovudovUploadSequence::WhenStarted() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  flapController = mech ? mech->flapController : nullptr;
  VPSequenceBigCoroutine::WhenStarted();
}

Ref<VPScriptedSequence> RezovudovUploadSequence::ExecuteSequenceStart() {
  InitSequence();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void RezovudovUploadSequence::InitSequence() {
  GrantHeadset();
  if (SpaLevelController::i) {
    SpaLevelController::i->SetNewActiveSequence(SpaLevelController::Sequence::upload);
  }
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Daverud, found);
  daverud = found ? found.As<DaverudNpc>() : nullptr;
  if (!flapController && VPPlayerGlobals::Mech)
    flapController = VPPlayerGlobals::Mech->flapController;
  if (rezovudov) {
    // If the sequence starts while the boss is not yet defeated, his defeat is played from here.
    // The state check keeps it from running a second time after a normal win, while the headset
    // trigger is switched on in both cases.
    if (rezovudov->state != RezovudovBoxingBrain::State::defeated) {
      rezovudov->SwitchState(RezovudovBoxingBrain::State::defeated);
      Run(rezovudov->DefeatSequence());
    }
    if (rezovudov->PilotableHeadsetTrigger) rezovudov->PilotableHeadsetTrigger->SetActive(true);
  }
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  if (const Ref<TurnKeyObjBehavior> key = headset ? headset->IgnitionKey() : nullptr) {
    // Subscribed before the body runs, so a key turned during an earlier stage can already be
    // noticed. AddUnique keeps a repeated start from adding the handler twice.
    key->OnTurnToLock.AddUnique(*this, &RezovudovUploadSequence::KeyTurned);
  }
}

void RezovudovUploadSequence::CleanUpSequence() {
  // Undoes what the body may have changed: the switch lock set when the flap is lowered for the
  // player, and the side goo turned off after the elevator.
  if (flapController) flapController->LockedToSwitches = false;
  if (const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset()) {
    headset->EnableSideGoo(true);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void RezovudovUploadSequence::HeadsetHitRezovudov() {
  GrantHeadset();
  TaskSystem::TaskWasCompleted(Tasks::Wellness_Merge_with_Rezovudov, Time::Now());
  // The headset is reset before the milestone is loaded, and the ability and the task are dealt
  // with before both.
  PilotableHeadsetManager::ResetBeforeMerge();
  if (_milestoneAction) _milestoneAction->LoadMilestone();
}

RoutineHandle RezovudovUploadSequence::Say(Ref<VPDialogueData> line) {
  // Without a speaker or a line, an empty coroutine is returned, so the body can wait on any line
  // without checking for it first.
  if (!daverud || !daverud->dialogueSource || !line) {
    return GlobalCoroutineContainer::EmptyCoroutine();
  }
  return daverud->dialogueSource->PlayAndAwaitDialogue(line);
}

void RezovudovUploadSequence::Tick() {
  // Reminders advance only when this is called, so they stand still while the body waits for a
  // line or for C_WaitForFlap.
  if (currentHU) currentHU->Tick(Time::Delta(), daverud ? daverud->dialogueSource : nullptr);
}

bool RezovudovUploadSequence::FlapDown() const {
  // No flap controller counts as down; otherwise the waits for the flap would never end.
  return !flapController || flapController->IsDown();
}

Routine RezovudovUploadSequence::C_WaitForFlap(BarkInstancePtr raised) {
  // Returns at once in the usual case of a lowered flap. If it is up, the bark is tried once, and
  // the caller is held here until the flap is down again.
  if (FlapDown()) co_return;
  if (raised) raised->TryInterrupt(true, false, false);
  while (!FlapDown()) co_yield Wait::NextFrame();
}

Routine RezovudovUploadSequence::SequenceBody() {
  if (postFightAmbience) postFightAmbience->PlayMusic(kAmbienceFade);
  if (CrashCinematic) CrashCinematic->TriggerEvent();
  co_yield Say(DG_A_TakePity);

  TaskSystem::AddTask(Tasks::Wellness_Aboard_PilotableHeadset, Time::Now(), TaskSystem::kAppend);
  if (daverud && daverud->locomotion && DaverudDownElevatorWaypoint) {
    // The body waits for him to arrive before the reminders start. If _playerDownElevator is set
    // during the walk, the loop below is skipped.
    co_yield daverud->locomotion->AssignAndAwaitMovementTask(
        VPSpatialTarget(DaverudDownElevatorWaypoint), true);
  }

  currentHU = HU_GoDownElevator ? HU_GoDownElevator->MakeInstance() : nullptr;
  while (!_playerDownElevator) {
    Tick();
    co_yield Wait::NextFrame();
  }

  if (daverud) {
    if (const Ref<NpcAttentionController> attention =
            daverud->GetSceneObject()->FindInChildren<NpcAttentionController>()) {
      attention->SetTarget(VPSpatialTarget(VPCameraAccess::Get().GetDataBodyHeadTransform()));
    }
  }
  if (!HeadsetGranted()) GrantHeadset();
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  // Stays off until CleanUpSequence turns it back on.
  if (headset) headset->EnableSideGoo(false);

  // Looks the headset up again on each check instead of keeping the one found above; no headset
  // counts as not inside.
  const auto inside = [] {
    const Ref<PilotableHeadset> flyer = PilotableHeadsetManager::PilotableHeadset();
    return flyer && flyer->IsPlayerInside();
  };
  // A player who is already aboard hears neither the line nor the reminders.
  if (!inside()) {
    co_yield Say(DG_B_PutHandsInGoo);
    currentHU = HU_HandsInGoo ? HU_HandsInGoo->MakeInstance() : nullptr;
    while (!inside()) {
      Tick();
      co_yield Wait::NextFrame();
    }
  }

  TaskSystem::TaskWasCompleted(Tasks::Wellness_Aboard_PilotableHeadset, Time::Now());
  TaskSystem::AddTask(Tasks::Wellness_Merge_with_Rezovudov, Time::Now(), TaskSystem::kAppend);

  if (!FlapDown()) {
    co_yield Say(DG_B_LowerLever);
    currentHU = HU_PullLever ? HU_PullLever->MakeInstance() : nullptr;
    bool loweredForPlayer = false;
    while (!FlapDown()) {
      Tick();
      // Once every reminder has been said, the flap comes down by itself.
      if (!loweredForPlayer && (!currentHU || currentHU->IsFinished()) && flapController) {
        loweredForPlayer = true;
        flapController->LockedToSwitches = true;
        flapController->ExternalLowerFlap();
      }
      co_yield Wait::NextFrame();
    }
  }

  currentHU = HU_TurnKey ? HU_TurnKey->MakeInstance() : nullptr;
  // One instance serves both the key and the throttle stage.
  BarkInstancePtr raised = BC_RaisedPlatform ? BC_RaisedPlatform->MakeInstance() : nullptr;
  if (!_keyTurned) co_yield Say(DG_B_TurnKey);
  while (!_keyTurned) {
    Tick();
    co_yield Wait::NextFrame();
    // Runs after each frame's wait, so even when the key has been turned, the loop is not left
    // while the flap is up.
    co_yield C_WaitForFlap(raised);
  }

  if (ThrottleAtRest()) {
    co_yield Say(DG_B_GiveThrottle);
    currentHU = HU_GiveJuice ? HU_GiveJuice->MakeInstance() : nullptr;
  }
  while (ThrottleAtRest()) {
    // The flap is checked before the reminders advance, so the player is not urged to give
    // throttle while it is raised.
    co_yield C_WaitForFlap(raised);
    Tick();
    co_yield Wait::NextFrame();
  }

  // The body ends one frame after this line; the merge task added above stays open until
  // HeadsetHitRezovudov completes it.
  co_yield Say(DG_B_FlyOntoRezovudov);
  co_yield Wait::NextFrame();
}

}  // namespace vp
