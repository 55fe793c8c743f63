/*
 * Runs the battery puzzle as one long coroutine that follows the player into the battery room,
 * waits for the power to return and sends the player back up. ExecuteSequenceStart finds the cast,
 * subscribes to the battery grid and breaks the batteries down before the body starts. Grid events
 * and the room trigger set flags, such as powerRestored and inBatteryRoom, that the body polls
 * each frame. Advice and reminders cut in through TryInterrupt, which pauses the body while Zozivo
 * speaks. MarkFinished records the result and starts the follow-up sequence.
 */
#include "game/chapters/interior/quietplace/battery_puzzle_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/quietplace/quiet_place_save_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/batteries/battery_manager.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

constexpr float kAfterTouchSeconds = 0.5f;
constexpr float kBeatSeconds = 1.0f;

// A line that failed to start is null and counts as over, so a loop waiting on it ends. An
// interrupted line still counts as going on.
bool IsPlayingOrInterrupted(const DialogueInstancePtr& line) {
  return line && line->IsPlayingOrInterrupted();
}

}  // namespace

const VPCustomDialogueActionHandle BatteryPuzzleSequence::cda_ZozivoAppearInVent(
    "TQPT_ZozivoAppearInVent", "BTR appears in the vents");

VP_DESCRIBE(BatteryPuzzleSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(daverudSource, vacuumTutorialSequence, NotHowYouDoThat, GoOnTalkLater, endDialogue,
            askWherePlayerIsGoing, areBatteriesOnlineYet, daverudCallPlayerUp, advice, reminders,
            reminderFrequency, DaverudTeleportTransform, mainRoomTrigger, hideFromPlayer);
  VP_OPERATIONS(SetPlayerInRoom, PlayerInHallway);
  VP_READOUT("inMainSequence", self.IsInMainSequence());
  VP_READOUT("powerRestored", self.IsPowerRestored());
}

// Registered for as long as the component is enabled; IsPermitted itself allows everything unless
// the sequence is playing or paused.
void BatteryPuzzleSequence::WhenEnabled() { VPAbilityPermission::Instance().AddRestricter(this); }

void BatteryPuzzleSequence::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

bool BatteryPuzzleSequence::IsPermitted(VPRestrictableAbility ability) const {
  // While it plays, the player stays in their body and the mech stays where it is.
  if (!IsPlayingOrPaused()) return true;
  return ability != VPRestrictableAbility::SwapPerspective && !IsMechMovement(ability);
}

// Null until FindRatAndVents has succeeded. The body and the interruption code use the result
// unchecked, relying on ExecuteSequenceStart refusing to start without the rat.
Ref<VPDialogueSource> BatteryPuzzleSequence::ZozivoVoice() const {
  return rat ? rat->dialogueSource : nullptr;
}

// --- Start ---

bool BatteryPuzzleSequence::FindRatAndVents() {
  Ref<VPNpc> zozivo;
  // The condition also assigns rat, so it covers both a missing Zozivo and one without the RoroRat
  // component. This is the one lookup that stops the start; the results of the vent and elevator
  // lookups below are not checked here.
  if (!VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo) ||
      !(rat = zozivo->FindComponent<RoroRat>())) {
    Log::Error("{}: Zozivo is not in the mech, so the battery puzzle cannot start",
               GetSceneObject()->GetName());
    return false;
  }
  // Index 0 is the entrance run and index 1 the run along the wires, in the order in which the
  // body plays them. Neither goes into the vents list given to the rat, which holds just the wall
  // and ceiling vents.
  scurryingVents.assign(2, nullptr);
  VPDirectory::GetReference(RatVentId::Battery_EntranceScurry, scurryingVents[0]);
  VPDirectory::GetReference(RatVentId::Battery_WiresScurry, scurryingVents[1]);
  VPDirectory::GetReference(RatVentId::Battery_LeftHandVent, batteryRoomWallVent);
  VPDirectory::GetReference(RatVentId::Battery_CeilingVent, batteryRoomCeilingVent);
  VPDirectory::GetReference(InteriorElevatorId::MainRoomHangar, lowerLevelElevator);
  vents = {batteryRoomWallVent, batteryRoomCeilingVent};
  rat->vents = vents;
  return true;
}

Ref<VPScriptedSequence> BatteryPuzzleSequence::ExecuteSequenceStart() {
  Ref<VPNpc> daverud;
  if (VPDirectory::GetReference(NpcIdentity::Daverud, daverud)) {
    // A template in the level cannot name him in the player scene.
    if (!daverudSource) daverudSource = daverud->dialogueSource;
    if (daverud->locomotion && DaverudTeleportTransform) {
      daverud->locomotion->WarpNpc(DaverudTeleportTransform->GetPosition());
    }
  }
  // A second start while running stops here, after Daverud has been warped again but before the
  // grid is subscribed to or the batteries are broken down once more.
  if (IsPlayingOrPaused()) return this;
  if (!FindRatAndVents()) return nullptr;
  // Subscribed before the breakdown, so that grid events raised from then on reach this sequence.
  SubscribeToGrid();
  BatteryManager::instance->BreakDownInHeap();
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void BatteryPuzzleSequence::SubscribeToGrid() {
  BatteryManager& grid = *BatteryManager::instance;
  grid.onConnectLead.AddUnique(*this, &BatteryPuzzleSequence::ConnectLead);
  grid.onShortCircuit.AddUnique(*this, &BatteryPuzzleSequence::ShortCircuit);
  grid.needPower.AddUnique(*this, &BatteryPuzzleSequence::NotEnoughPower);
  grid.onConnectBattery.AddUnique(*this, &BatteryPuzzleSequence::ConnectBattery);
  grid.onTouchBattery.AddUnique(*this, &BatteryPuzzleSequence::AlertRat);
  grid.onPoweredUp.AddUnique(*this, &BatteryPuzzleSequence::PowerOn);
  isSubscribedToGrid = true;
}

// Does nothing if the sequence never subscribed or the grid is already gone. The removals mirror
// SubscribeToGrid, so a handler added there needs its counterpart here.
void BatteryPuzzleSequence::UnsubscribeFromGrid() {
  if (!isSubscribedToGrid || !BatteryManager::instance) return;
  isSubscribedToGrid = false;
  BatteryManager& grid = *BatteryManager::instance;
  grid.onConnectLead.Remove(*this, &BatteryPuzzleSequence::ConnectLead);
  grid.onShortCircuit.Remove(*this, &BatteryPuzzleSequence::ShortCircuit);
  grid.needPower.Remove(*this, &BatteryPuzzleSequence::NotEnoughPower);
  grid.onConnectBattery.Remove(*this, &BatteryPuzzleSequence::ConnectBattery);
  grid.onTouchBattery.Remove(*this, &BatteryPuzzleSequence::AlertRat);
  grid.onPoweredUp.Remove(*this, &BatteryPuzzleSequence::PowerOn);
}

// --- Body ---

Routine BatteryPuzzleSequence::SequenceBody() {
  TaskSystem::AddTask(AllTaksEnum::Heap1_Fix_battery, TaskSystem::kRestored, 0);
  // The callback below captures these copies rather than this sequence, so it does not depend on
  // the sequence's own members when the dialogue action fires.
  const Ref<RoroRat> zozivo = rat;
  const Ref<RatVent> wallVent = batteryRoomWallVent;
  ratSubscriptions.AddSubscription(cda_ZozivoAppearInVent, ZozivoVoice(), true,
                                   [zozivo, wallVent](const VPDialogueAction&) {
                                     Runner::AddThread(zozivo->AppearInVent(wallVent), zozivo);
                                   });
  rat->EnableVentPoppingBehaviour(batteryRoomWallVent, batteryRoomCeilingVent);
  // Keeps the rat from hiding on contact during the puzzle; LeavePlayerBe turns this back on at
  // the end.
  rat->HideOnColliderEnter = false;
  playerTouchedBattery = false;
  inMainSequence = false;

  // Zozivo scurries ahead of the player, into the room and along the wires.
  while (!inHallway && !inBatteryRoom) co_yield Wait::NextFrame();
  // The first run may start from the hallway, the second needs the player in the room. Someone who
  // goes straight in still sees both, one after the other, because each is awaited.
  co_yield Runner::AddThread(rat->MoveAlongVent(scurryingVents[0], false, true), rat);
  while (!inBatteryRoom) co_yield Wait::NextFrame();
  co_yield Runner::AddThread(rat->MoveAlongVent(scurryingVents[1], false, true), rat);

  co_yield C_WaitForTouchOrTimeout();
  co_yield Delay(kAfterTouchSeconds);
  curInstance = ZozivoVoice()->PlayDialogueImmediately(NotHowYouDoThat);
  while (IsPlayingOrInterrupted(curInstance)) co_yield Wait::NextFrame();
  co_yield Delay(kBeatSeconds);
  co_yield daverudSource->PlayAndAwaitDialogue(areBatteriesOnlineYet);
  co_yield ZozivoVoice()->PlayAndAwaitDialogue(GoOnTalkLater);

  co_yield C_RemindUntilPowered();
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
  if (const Ref<FireManager> fires = FireManager::GetInstance()) fires->ExtinguishAll();
  // The grid's part is over once the power is back, so later battery handling no longer reaches
  // this sequence.
  UnsubscribeFromGrid();
  inMainSequence = false;

  // Daverud calls the player back up.
  while (ZozivoVoice()->IsPlaying()) co_yield Wait::NextFrame();
  co_yield Delay(kBeatSeconds);
  TaskSystem::AddTask(AllTaksEnum::Heap1_Report_to_Vudav, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  co_yield daverudSource->PlayAndAwaitDialogue(daverudCallPlayerUp);
  // The barks run beside the body, which meanwhile unlocks the elevator and waits for two things:
  // a powered mech and the player in the main room.
  RoutineHandle barks = Runner::AddThread(BarksToGoUp(), this);
  if (lowerLevelElevator) lowerLevelElevator->isLocked = false;
  while (!Duzu9000::i->IsMechPowered() || !IsPlayerInMainRoom()) co_yield Wait::NextFrame();
  // A player already upstairs ends the puzzle before the barks hear them there, through this
  // sequence's own trigger: Zozivo leaves the player be with it, rather than flee them for good.
  if (barks.IsActive()) {
    barks.StopIfActive();
    LeavePlayerBe();
  }
}

// Ends at the first touch or when the patience runs out, whichever comes first, so a player who
// leaves the battery alone cannot stall the story.
Routine BatteryPuzzleSequence::C_WaitForTouchOrTimeout() {
  for (float waited = 0.0f; !playerTouchedBattery && waited < kUntouchedBatteryPatience;
       waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
}

// Time counts only while the player is in the room. The timer restarts before the attempt, and a
// line is removed only if TryInterrupt accepts it. With reminderFrequency at 20 and Zozivo talking
// at that moment, the same line is tried again about 20 seconds later.
Routine BatteryPuzzleSequence::C_RemindUntilPowered() {
  inMainSequence = true;
  while (!powerRestored) {
    if (inBatteryRoom) {
      reminderTimer += Time::Delta();
      if (reminderTimer > reminderFrequency) {
        reminderTimer = 0.0f;
        if (!reminders.empty() && TryInterrupt(reminders.front()))
          reminders.erase(reminders.begin());
      }
    }
    co_yield Wait::NextFrame();
  }
}

// Without a trigger this stays false, and the loops in SequenceBody and BarksToGoUp that wait on
// it do not end, so the field has to be set for the puzzle to finish.
bool BatteryPuzzleSequence::IsPlayerInMainRoom() const {
  return mainRoomTrigger && mainRoomTrigger->playerInside;
}

Routine BatteryPuzzleSequence::BarksToGoUp() {
  co_yield Runner::SafeWaitForSeconds(kBeatSeconds, this);
  const DialogueInstancePtr goUp = ZozivoVoice()->PlayDialogueImmediately(endDialogue);
  while (!IsPlayerInMainRoom()) co_yield Wait::NextFrame();
  // Lets the line run to its next interrupt point instead of cutting it off as the player arrives.
  if (goUp) goUp->StopAtNextInterruptPoint();
  co_yield LeavePlayerBe();
}

// Clearing hideFromPlayer also stops the watching in EveryFrame. The returned handle lets
// BarksToGoUp wait for the hiding to end, while the body ignores it and finishes at once.
RoutineHandle BatteryPuzzleSequence::LeavePlayerBe() {
  hideFromPlayer = false;
  rat->DisableVentPoppingBehavior(nullptr);
  rat->HideOnColliderEnter = true;
  return Runner::AddThread(rat->TryToHide(), rat);
}

void BatteryPuzzleSequence::EveryFrame() {
  if (inBatteryRoom && hideFromPlayer && rat && IsPlayingOrPaused()) {
    rat->ObservePlayerFromDistance();
  }
}

// --- The grid's news and the player's whereabouts ---

void BatteryPuzzleSequence::PowerOn() {
  // Ends the reminder loop at its next check and makes SetPlayerInRoom ignore the player's comings
  // and goings from now on.
  powerRestored = true;
  TaskSystem::TaskWasCompleted(AllTaksEnum::Heap1_Fix_battery, TaskSystem::kRestored);
}

void BatteryPuzzleSequence::GiveAdvice() {
  // Restarted even when the advice is refused, so a reminder does not follow right behind it.
  reminderTimer = 0.0f;
  if (!inMainSequence || IsBodyPaused()) {
    Log::Info("we're not ready to be interrupted yet");
    return;
  }
  if (!advice.empty() && TryInterrupt(advice.front())) advice.erase(advice.begin());
}

// True means that the interruption was launched, not that the line has been heard:
// PlayInterruptAndResume can still be turned down after its one-second wait. Callers drop the line
// from their list on true.
bool BatteryPuzzleSequence::TryInterrupt(Ref<VPDialogueData> line) {
  if (ZozivoVoice()->IsPlaying() || interrupting) return false;
  Runner::AddThread(PlayInterruptAndResume(line), this);
  return true;
}

Routine BatteryPuzzleSequence::PlayInterruptAndResume(Ref<VPDialogueData> line) {
  interrupting = true;
  co_yield Runner::SafeWaitForSeconds(kBeatSeconds, this);
  const InterruptDataPtr interrupt = ZozivoVoice()->TryInterruptWith(line, false);
  if (!interrupt) {
    // Without this reset a refused interruption would block all later advice and reminders.
    interrupting = false;
    co_return;
  }
  if (sequenceCoroutine.IsRunning()) sequenceCoroutine.Pause();
  while (interrupt->IsPlayingOrScheduled()) co_yield Wait::NextFrame();
  // Only the coroutine was paused above, not playbackState. If the player left the room during the
  // line, playbackState is Paused, and the body stays halted until SetPlayerInRoom(true) lifts it.
  if (sequenceCoroutine.IsPaused() && playbackState == PlaybackState::Playing) {
    sequenceCoroutine.Resume();
  }
  interrupting = false;
}

void BatteryPuzzleSequence::SetPlayerInRoom(bool inside) {
  Log::Info("sequence paused = {}", inside ? "False" : "True");
  // With the power back the player has to leave the room to go upstairs, so leaving must no longer
  // pause the sequence.
  if (powerRestored) return;
  inBatteryRoom = inside;
  // Tested against the current playback state, so repeated trigger reports do not pause or resume
  // twice.
  if (inside && playbackState == PlaybackState::Paused) {
    SetPaused(false);
  } else if (!inside && playbackState == PlaybackState::Playing) {
    SetPaused(true);
  }
  if (!inside && inMainSequence) {
    // Played straight on the rat's voice rather than by the body, which has just been paused and
    // could not speak it.
    ZozivoVoice()->PlayDialogueImmediately(askWherePlayerIsGoing);
    reminderTimer = 0.0f;
  }
}

// --- End ---

void BatteryPuzzleSequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  // Without a save manager the completion goes unrecorded, but the follow-up still starts.
  Ref<QuietPlaceSaveManager> saves;
  if (VPSceneSaveManagerBase::TryGet(saves)) {
    saves->MarkSequenceCompleted(QuietPlaceSaveManager::ActiveSequence::BatteryRoom);
  }
  // The follow-up is started from its prefab under this sequence's scene root; left empty, the
  // chain ends here.
  if (vacuumTutorialSequence) {
    VPStageManager::Find()->StartSequenceFromPrefab(vacuumTutorialSequence->GetSceneObject(),
                                                    ZoExtensions::GetSceneRoot(*this));
  }
}

}  // namespace vp
