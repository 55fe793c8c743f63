/*
 * Runs the crab section as a chain of events: triggers and callbacks bound at start set flags, and
 * the flags decide which conversation, bark or task comes next. Entering the area hooks up the
 * headset events and leaving unhooks them. The first meeting ends by spawning and aggroing the
 * turrets, a death to them plays its own conversation and turns on the reset to the headset, and
 * their defeat shows the puzzle and turns that reset off again. The conversation routines share
 * currentCrabConversation, while the per-frame update runs the hint and reminder timers as long as
 * the mech is inside.
 */
#include "game/chapters/topiary/crabs/crab_section_manager.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/crabs/topiary_crab_collision_trigger.h"
#include "game/chapters/topiary/garden/roro_barks_topiary.h"
#include "game/chapters/topiary/garden/topiary_placard.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/flight/headset_ui.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

const VPCustomDialogueActionHandle CrabSectionManager::CRAB_PlayVennspop("CRAB_PlayVennspop",
                                                                         "PlaysVennspopHint");

VP_DESCRIBE(CrabSectionManager, Component) {
  VP_FIELDS(sceneRoot, firstCrabSightingConversation, firstCrabSightingConversation_2,
            firstDeathToTurretsConversation, crabHintConversation, broughtLarvaeConversation);
  VP_FIELDS(playerLaunchesHeadsetBark, playerDiesInHeadsetBark, turretsDeadBark, attackCrabBark,
            killedByTurretsMultipleTimesBark, turretReminder, crabDoorController, puzzleRoot,
            broughtLarvaeCharm, crabPlacard, _roroBark, mechInsideTrigger, firstCrabConvoTrigger,
            crabDoorTrigger, crabPotTrigger, turretGroup, turretParent, crabVennsPopText);
  VP_OPERATIONS(OvelEventSpawnTurrets, OvelEventAggroTurrets, PlayFirstTurretDeathConvo,
                PlayHintVennspop);
  VP_READOUT("hasPlayedFirstCrabConvo", self.HasPlayedFirstCrabConvo());
  VP_READOUT("playedFirstTurretDeathConvo", self.HasPlayedFirstTurretDeathConvo());
  VP_READOUT("playingFirstTurretDeathConvo", self.IsPlayingFirstTurretDeathConvo());
  VP_READOUT("playedCrabHint", self.HasPlayedCrabHint());
  VP_READOUT("turretsDefeated", self.turretsDefeated());
}

namespace {

constexpr float kCombatMusicFade = 4.0f;
constexpr float kShowTurretsDelay = 0.2f;
constexpr float kSecondMeetingDelay = 4.0f;
/// Headset health below which the onboard AI warns of the worst.
constexpr float kHeadsetCriticalHealth = 20.0f;
constexpr int kBarkHeadsetCritical = 6;
// The two ordinary hit barks are alternatives, picked with even odds in OnHeadsetDamage.
constexpr int kBarkHeadsetHitA = 3;
constexpr int kBarkHeadsetHitB = 4;

// An unassigned container gives a null instance, which TryBark accepts, so each bark is optional
// in the scene.
BarkInstancePtr MakeBark(const Ref<VPBarkContainer>& container) {
  return container ? container->MakeInstance() : nullptr;
}

void TryBark(const BarkInstancePtr& bark, bool force = false) {
  if (bark) bark->TryInterrupt(force, false, false);
}

// Null when there are no player globals or no headset is set, so callers test the result before
// use.
Ref<PilotableHeadset> Headset() {
  const Ref<VPPlayerGlobals> player = VPPlayerGlobals::I;
  return player ? player->pilotableHeadset : nullptr;
}

void SendRoommatesToControlPanel() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

}  // namespace

void CrabSectionManager::WhenStarted() {
  // This flag is static and outlives the component, so a value left over from an earlier visit
  // must be cleared before play starts.
  PilotableHeadsetManager::ResetToHeadset = false;
  headsetLaunchBarkInstance = MakeBark(playerLaunchesHeadsetBark);
  playerDiesInHeadsetBarkInstance = MakeBark(playerDiesInHeadsetBark);
  turretsDeadBarkInstance = MakeBark(turretsDeadBark);
  attackCrabBarkInstance = MakeBark(attackCrabBark);
  killedByTurretsMultipleTimesInstance = MakeBark(killedByTurretsMultipleTimesBark);
  turretReminderInstance = MakeBark(turretReminder);

  mechInsideTrigger->OnPlayerEnter.Add(*this, &CrabSectionManager::SetUpPlayerInsideArea);
  mechInsideTrigger->OnPlayerExit.Add(*this, &CrabSectionManager::PlayerExitArea);
  firstCrabConvoTrigger->OnPlayerEnter.Add(*this, &CrabSectionManager::PlayFirstCrabConvo);
  crabPotTrigger->OnPotEnter.Add(*this, &CrabSectionManager::BringPotToCrabSuccess);
  crabDoorTrigger->OnPlayerEnter.Add(*this, &CrabSectionManager::GateTrigger);

  // Hidden until the crab is met or the player enters the area, where C_ShowTurrets switches it
  // on.
  if (turretParent) turretParent->SetActive(hasPlayedFirstCrabConvo);
  // The root found by lookup serves this save query alone. The reset subscriptions further down
  // use the sceneRoot field itself.
  const Ref<VPSceneRoot> root = sceneRoot ? sceneRoot : ZoExtensions::GetSceneRoot(*this);
  const Ref<VPSceneSaveManagerBase> saves = root ? root->GetSaveManager() : nullptr;
  // With the group already beaten in the save, the puzzle shows at once and onDefeated is not
  // bound, so the defeat bark and task updates are not run from here again.
  if (saves && turretGroup && saves->IsEnemyGroupDefeatedOnDisk(turretGroup->saveId)) {
    if (puzzleRoot) puzzleRoot->SetActive(true);
  } else {
    if (puzzleRoot) puzzleRoot->SetActive(false);
    if (turretGroup) turretGroup->onDefeated.Add(*this, &CrabSectionManager::OnTurretsDefeated);
  }
  // The callback captures this, so it must be dropped before the component goes away;
  // WhenDestroyed does that.
  dgSubscriptions.AddGlobalSubscription(CRAB_PlayVennspop, true,
                                        [this](const VPDialogueAction&) { PlayHintVennspop(); });
}

// Destruction can come while the player is still inside, without an exit event, so the blocker is
// taken off here too. Otherwise the scheduler would go on holding an entry for a component that is
// gone.
void CrabSectionManager::WhenDestroyed() {
  if (const auto scheduler = InteriorSequenceScheduler::Find()) {
    scheduler->RemoveSequenceBlocker(this);
  }
  dgSubscriptions.UnsubscribeAll();
}

// False as well when no group is assigned, so everything that depends on the defeat stays locked.
bool CrabSectionManager::turretsDefeated() const { return turretGroup && turretGroup->isDefeated; }

bool CrabSectionManager::HintsAvailable() const {
  return turretsDefeated() && hasPlayedFirstCrabConvo && crabPlacard &&
         crabPlacard->IsSequenceSeen();
}

bool CrabSectionManager::IsMechInside() const {
  return mechInsideTrigger && mechInsideTrigger->IsMechInside();
}

void CrabSectionManager::SetBlocking(bool blocking) {
  const auto scheduler = InteriorSequenceScheduler::Find();
  if (!scheduler) return;
  if (blocking) {
    scheduler->AddSequenceBlocker(this);
  } else {
    scheduler->RemoveSequenceBlocker(this);
  }
}

// --- Coming and going ---

void CrabSectionManager::SetUpPlayerInsideArea() {
  SendRoommatesToControlPanel();
  // AddUnique keeps a repeated enter event from binding the same handler twice. PlayerExitArea
  // removes what is bound here, so the two lists must be kept in step.
  PilotableHeadsetManager::OnHeadsetResetFinish.AddUnique(
      *this, &CrabSectionManager::PlayHeadsetDeathBark);
  if (const Ref<PilotableHeadset> headset = Headset()) {
    headset->OnTurnOn.AddUnique(*this, &CrabSectionManager::PlayHeadsetLaunchBark);
    headset->onHeadsetDamage.AddUnique(*this, &CrabSectionManager::OnHeadsetDamage);
  }
  SetBlocking(true);
  // The crab hint counts one unbroken stay, so its timer starts over on entry and on exit. The
  // turret reminder timer is left alone and adds up over several visits.
  crabHelpTimer = 0.0f;
  doorHelpTimer = 0.0f;
  GlobalCoroutineContainer::AddThread(C_ShowTurrets(), this);
}

// Switches the turrets on, then waits 0.2 s before asking whether they are beaten. Setting the
// flag matters in a loaded game: with the turrets down and the flag false, PlayFirstCrabConvo
// would play nothing and the crab hint would stay locked.
Routine CrabSectionManager::C_ShowTurrets() {
  if (turretParent) turretParent->SetActive(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kShowTurretsDelay, this);
  // A reloaded, finished section has met the crab already.
  if (turretsDefeated()) hasPlayedFirstCrabConvo = true;
}

void CrabSectionManager::PlayerExitArea() {
  PilotableHeadsetManager::OnHeadsetResetFinish.Remove(*this,
                                                       &CrabSectionManager::PlayHeadsetDeathBark);
  if (const Ref<PilotableHeadset> headset = Headset()) {
    headset->OnTurnOn.Remove(*this, &CrabSectionManager::PlayHeadsetLaunchBark);
    headset->onHeadsetDamage.Remove(*this, &CrabSectionManager::OnHeadsetDamage);
  }
  SetBlocking(false);
  crabHelpTimer = 0.0f;
  doorHelpTimer = 0.0f;
}

// --- The crab ---

void CrabSectionManager::PlayFirstCrabConvo() {
  // Set on each entry of the trigger, whether or not a conversation follows.
  Questboard::SetFlag(CrabGateQuestDiagram::MetCrab);
  if (!turretsDefeated()) {
    if (hasPlayedFirstCrabConvo) return;
    // Raised before the routine is started, so entering the trigger again during the talk cannot
    // start a second one.
    hasPlayedFirstCrabConvo = true;
    GlobalCoroutineContainer::AddThread(C_FirstMeeting(), this);
    return;
  }
  // The second meeting needs the turrets down and the first meeting done, and is skipped once a
  // pot has been brought, since the request has then been met.
  if (hasPlayedFirstCrabConvo && !hasPlayedSecondConvo && !larvaeInsideTrigger) {
    GlobalCoroutineContainer::AddThread(C_SecondMeeting(), this);
  }
}

// Plays the meeting to its end and only then starts the fight, so the turrets are not set on the
// player mid-talk. Without a conversation assigned, the fight starts after one frame.
Routine CrabSectionManager::C_FirstMeeting() {
  if (firstCrabSightingConversation) {
    currentCrabConversation = firstCrabSightingConversation->Play(this, nullptr, false, true);
  }
  co_yield Wait::NextFrame();
  while (currentCrabConversation && currentCrabConversation->IsActive()) {
    co_yield Wait::NextFrame();
  }
  currentCrabConversation = nullptr;
  if (sceneRoot) {
    // Bound only now, so a scene reset before the fight is not taken for a death to the turrets.
    sceneRoot->OnResetComplete.AddUnique(*this, &CrabSectionManager::PlayFirstTurretDeathConvo);
  }
  OvelEventSpawnTurrets();
  // Notes that the exit binding made just below is temporary. C_FirstTurretDeath reads this flag
  // to remove it.
  unsubscribeTurretConvoOnPlay = true;
  OvelEventAggroTurrets();
  // During the first fight, leaving the area leads to the same conversation as a completed reset.
  mechInsideTrigger->OnPlayerExit.AddUnique(*this, &CrabSectionManager::PlayFirstTurretDeathConvo);
  if (const Ref<PilotableHeadset> headset = Headset(); headset && headset->GetUI()) {
    headset->GetUI()->EnableLazerHint();
  }
}

Routine CrabSectionManager::C_SecondMeeting() {
  hasPlayedSecondConvo = true;
  if (firstCrabSightingConversation_2) {
    currentCrabConversation = firstCrabSightingConversation_2->Play(this, nullptr, false, true);
  }
  // Holds for four seconds even if the conversation is missing or shorter, before checking whether
  // it is still active.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSecondMeetingDelay, this);
  while (currentCrabConversation && currentCrabConversation->IsActive()) {
    co_yield Wait::NextFrame();
  }
  currentCrabConversation = nullptr;
}

void CrabSectionManager::BringPotToCrabSuccess() {
  // Nothing in this class clears this again: one pot brought to the crab ends the hint and the
  // second meeting for as long as the component lives.
  larvaeInsideTrigger = true;
  Questboard::SetFlag(CrabGateQuestDiagram::GaveCrabLarvae);
  // A pot brought while the turrets still stand sets the quest flag and plays the charm, but
  // leaves the task and conversation for a later pot, because the bark flag is not used up.
  if (!hasPlayedBroughtLarvaeBark && turretsDefeated()) {
    hasPlayedBroughtLarvaeBark = true;
    TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Bring_the_Crob, Time::Now());
    if (broughtLarvaeConversation) broughtLarvaeConversation->Play(this);
  }
  if (broughtLarvaeCharm) broughtLarvaeCharm->PlayEvent(GetTransform());
}

void CrabSectionManager::GateTrigger() {
  TaskSystem::AddTask(AllTaksEnum::Topiary_Investigate_the_Gate_Password, Time::Now(),
                      TaskSystem::kAppend);
}

// Reached from the dialogue action bound in WhenStarted. Without a notification system or a text
// it does nothing.
void CrabSectionManager::PlayHintVennspop() {
  const Ref<NotificationSystem> wrist = NotificationSystem::instance;
  if (!wrist || !crabVennsPopText) return;
  wrist->AddNotification(crabVennsPopText->GetLocalizedString(), Notification::Avatar::Vuzi, true);
}

// --- The turrets ---

void CrabSectionManager::OvelEventSpawnTurrets() {
  Questboard::SetFlag(CrabGateQuestDiagram::TakeToTheSkies);
  // The quest flag above is set in any case, but a group that is missing, beaten or inactive in
  // the hierarchy gets neither task nor spawn. This is why turretParent has to be switched on
  // earlier.
  if (!turretGroup || turretGroup->isDefeated ||
      !turretGroup->GetSceneObject()->IsActiveInHierarchy()) {
    return;
  }
  TaskSystem::AddTask(AllTaksEnum::Topiary_Defeat_the_Turrets, Time::Now(), TaskSystem::kAppend);
  turretGroup->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::SkipRepeatSpawns);
}

// Called after the spawn event in the first meeting, and turns away the same groups: missing,
// beaten or inactive.
void CrabSectionManager::OvelEventAggroTurrets() {
  Questboard::SetFlag(CrabGateQuestDiagram::TakeToTheSkies);
  if (!turretGroup || turretGroup->isDefeated ||
      !turretGroup->GetSceneObject()->IsActiveInHierarchy()) {
    return;
  }
  turretGroup->AggroAll();
}

// The first call starts the full conversation. Later calls give a short bark instead, and stay
// quiet while that conversation is marked as playing.
void CrabSectionManager::PlayFirstTurretDeathConvo() {
  if (!playedFirstTurretDeathConvo) {
    playedFirstTurretDeathConvo = true;
    GlobalCoroutineContainer::AddThread(C_FirstTurretDeath(), this);
    return;
  }
  if (!playingFirstTurretDeathConvo) TryBark(killedByTurretsMultipleTimesInstance);
}

Routine CrabSectionManager::C_FirstTurretDeath() {
  SendRoommatesToControlPanel();
  playingFirstTurretDeathConvo = true;
  // Lets a conversation already running finish first. Both use currentCrabConversation, so
  // starting early would overwrite the handle the other routine is waiting on.
  while (currentCrabConversation && currentCrabConversation->IsActive()) {
    co_yield Wait::NextFrame();
  }
  if (firstDeathToTurretsConversation) {
    currentCrabConversation = firstDeathToTurretsConversation->Play(this);
  }
  TaskSystem::AddTask(AllTaksEnum::Topiary_Use_the_headset_to_defeat_the_Turrets, Time::Now(),
                      TaskSystem::kAppend);
  while (currentCrabConversation && currentCrabConversation->IsActive()) {
    co_yield Wait::NextFrame();
  }
  playingFirstTurretDeathConvo = false;
  currentCrabConversation = nullptr;
  // From now on a death puts the player back in the headset.
  PilotableHeadsetManager::ResetToHeadset = true;
  // The exchange reads and clears the flag in one go, so the removal runs once. From here on,
  // leaving the area no longer counts as a death, while the binding to the scene reset stays and
  // drives the repeat bark until the turrets fall.
  if (std::exchange(unsubscribeTurretConvoOnPlay, false)) {
    mechInsideTrigger->OnPlayerExit.Remove(*this, &CrabSectionManager::PlayFirstTurretDeathConvo);
  }
}

void CrabSectionManager::OnTurretsDefeated() {
  TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Defeat_the_Turrets, Time::Now());
  // Both turret tasks are closed together: one was added at the spawn, the other after a first
  // death.
  TaskSystem::TaskWasCompleted(AllTaksEnum::Topiary_Use_the_headset_to_defeat_the_Turrets,
                               Time::Now());
  if (crabPlacard) crabPlacard->GetSceneObject()->SetActive(true);
  if (puzzleRoot) puzzleRoot->SetActive(true);
  TryBark(turretsDeadBarkInstance, true);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopAllCombatMusic(kCombatMusicFade, false);
  }
  crabHelpTimer = 0.0f;
  doorHelpTimer = 0.0f;
  if (const Ref<PilotableHeadset> headset = Headset(); headset && headset->GetUI()) {
    headset->GetUI()->DisableLazerHint();
  }
  if (sceneRoot) {
    // Without this, a scene reset after the fight would still set off the turret death
    // conversation or its bark.
    sceneRoot->OnResetComplete.Remove(*this, &CrabSectionManager::PlayFirstTurretDeathConvo);
  }
  // Ends the reset to the headset that the first death turned on, as the fight it was meant for is
  // over.
  PilotableHeadsetManager::ResetToHeadset = false;
}

// --- The headset ---

void CrabSectionManager::PlayHeadsetLaunchBark() {
  // The exchange returns the old value, so the first launch gets through and later ones stop here.
  if (std::exchange(hasPlayedHeadsetLaunchBark, true)) return;
  TryBark(headsetLaunchBarkInstance);
}

// Bound to the end of a headset reset; a reset flagged as headset only passes without a bark.
void CrabSectionManager::PlayHeadsetDeathBark(bool headsetOnly) {
  if (!headsetOnly) TryBark(playerDiesInHeadsetBarkInstance);
}

// Barks on a share of hits so that the voice does not answer each one. Below 20 health half of the
// hits give the critical bark; otherwise 30 in 100 give a hit bark, about 15 for each of the two.
// A roll of 0.4 therefore speaks at 19 health and stays silent at 20.
void CrabSectionManager::OnHeadsetDamage(float currHealth) {
  if (!_roroBark) return;
  const float v = Random::Value();
  if (currHealth < kHeadsetCriticalHealth) {
    if (v < 0.5f) _roroBark->PlayBark(kBarkHeadsetCritical);
  } else if (v < 0.3f) {
    _roroBark->PlayBark(Random::Value() < 0.5f ? kBarkHeadsetHitA : kBarkHeadsetHitB);
  }
}

// --- Every frame ---

void CrabSectionManager::EveryFrame() {
  // Both timers stand still while the mech is outside.
  if (!IsMechInside()) return;
  // A pot brought already leaves the hint nothing to ask for.
  if (turretsDefeated() && hasPlayedFirstCrabConvo && !playedCrabHint && !larvaeInsideTrigger &&
      crabPlacard && crabPlacard->IsSequenceSeen()) {
    // Time counts only while the whole condition holds, so the ten seconds begin once the placard
    // has been seen, not on entry.
    crabHelpTimer += Time::Delta();
    if (crabHelpTimer > kCrabHintDelay) {
      PlayCrabHintConverstaion();
      crabHelpTimer = 0.0f;
    }
  } else if (!turretsDefeated() && turretGroup &&
             turretGroup->spawnStatus == BaseEnemyGroup::SpawnStatus::HasSpawned) {
    // Runs while the turrets have spawned and are not yet beaten. As it is kept between visits, 30
    // s in one stay and a little over 20 s in the next bring up the 50 s reminder.
    turretReminderTimer += Time::Delta();
    if (turretReminderTimer > kTurretReminderDelay) {
      TryBark(turretReminderInstance);
      turretReminderTimer = 0.0f;
    }
  }
}

// Plays once, and adds the task even if no conversation is assigned. BringPotToCrabSuccess is what
// completes that task.
void CrabSectionManager::PlayCrabHintConverstaion() {
  if (std::exchange(playedCrabHint, true)) return;
  if (crabHintConversation) crabHintConversation->Play(this);
  TaskSystem::AddTask(AllTaksEnum::Topiary_Bring_the_Crob, Time::Now(), TaskSystem::kAppend);
}

}  // namespace vp
