/*
 * Runs the stadium games as one coroutine: it waits for the mech at the entrance, puts it on the
 * lift with its controls locked, then plays three timed rounds, going back to the first after a
 * death. Control comes from two sides. The body awaits conversations and rounds in order, while
 * dialogue actions spawn the waves, change the lighting and hand the controls back. They meet in
 * shared flags: _currentRoundInProgress keeps a round running, and _playerCompletedSuccessfully
 * tells the body how it ended. CleanUpSequence has to work from any point, so it undoes only what
 * its flags and saved values say was changed.
 */
#include "game/chapters/spa/trials/soccer_stadium_sequence.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/core/components/pools/pool_of_lights.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/talkers/prop_talkers.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/render/staging/flash_fx.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(SoccerStadiumSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(DG_PRP_BadFeeling, CB_StadiumIntro, DG_HRN_Round1Commentary, CB_Round2Intro,
            DG_HRN_Round2Commentary, CB_Round3Intro, DG_HRN_Round3Commentary, CB_GameSuccess,
            Round1Duration, Round2Duration, Round3Duration, _numToRespawnAt);
  VP_FIELDS(Wave1_InitialDrones, Wave1_RespawnDrones, Wave2_InitialDrones, Wave2_RespawnDrones,
            Wave3_InitialDrones, Wave3_RespawnDrones, Wave2_AmbientLarveSpawners, Ref1);
  VP_FIELDS(SoccerBallDebrisRoot, StadiumResetSpawnPoint, PADialogueSource, ZrvJumbotron,
            EnvironmentAnimator, PlatformAnimator, panelLights, lift, flashParent, enterTrigger,
            spaSave, SFX_InHallwayLoop, SFX_CrowdCheerSwell, SFX_WrestlingBellRing,
            SFX_TripleWrestlingBellRing, SFX_Celebrate, soccerMusic);
  VP_OPERATIONS(LockMechMovement, UnlockMechMovement, SetFirstWave, SetSecondWave, SetThirdWave);
  VP_READOUT("gamesInProgress", self.IsGamesInProgress());
  VP_READOUT("roundInProgress", self.IsRoundInProgress());
  VP_READOUT("movementLocked", self.IsMovementLocked());
  VP_READOUT("round", self.GetRound());
}

// These handles only identify the actions. The work is in the lambdas bound to them in
// SubscribeToAnnouncer and ExecuteSequenceStart.
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_CrowdCheers(
    "STAD_CrowdCheers", "Play a cheer noise from the crowd");
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_StartLarvaeSpawns(
    "STAD_StartLarvaeSpawns", "Starts the ambient larvae spawner");
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_UnlockPlayerMovement(
    "STAD_UnlockPlayerMovement", "Player gets ability to use controls, Enable force field ");
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_DisableForcefield(
    "STAD_DisableForcefield", "Disable Forcefield");
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_FirstWave("STAD_FirstWave",
                                                                        "Settings for first wave");
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_SecondWave(
    "STAD_SecondWave", "Settings for second wave");
const VPCustomDialogueActionHandle SoccerStadiumSequence::cda_ThirdWave("STAD_ThirdWave",
                                                                        "Settings for third wave");

namespace {

using Ability = VPRestrictableAbility;
using Option = BaseEnemyGroup::SpawnAndEnableOption;

// Refused by IsPermitted while _movementLocked is set. An ability that is not listed here stays
// usable on the lift.
constexpr Ability kLockedAbilities[] = {Ability::SwapPerspective, Ability::MechTurnPulleys,
                                        Ability::MechArmLevers,   Ability::MechThrottle,
                                        Ability::MechJump,        Ability::ScrunchBud};
constexpr float kHallwayFade = 0.5f;      // seconds
constexpr float kCombatMusicFade = 4.0f;  // seconds
constexpr float kSubscribeDelay = 1.0f;   // seconds
constexpr float kCelebrateChance = 0.5f;
constexpr float kFlashChance = 0.4f;
constexpr float kMaxFlashDelay = 1.0f;  // seconds

Ref<VPMech> Mech() { return VPPlayerGlobals::Mech; }

// An interrupted line counts as well as a playing one, so StopCommentary also ends commentary that
// something else has cut into.
bool IsPlayingOrInterrupted(const DialogueInstancePtr& line) {
  return line && line->IsPlayingOrInterrupted();
}

}  // namespace

// --- Start and end ---

Ref<VPScriptedSequence> SoccerStadiumSequence::ExecuteSequenceStart() {
  // Registering this early blocks nothing yet, because IsPermitted allows everything until
  // _movementLocked is set. The registered flag lets cleanup remove the restricter exactly when it
  // was added.
  VPAbilityPermission::Instance().AddRestricter(this);
  registered = true;
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendRoommatesToControlPanel({Roommate::Daverud}, true);
  }
  if (SpaLevelController::i)
    SpaLevelController::i->SetNewActiveSequence(SpaSaveData::Sequence::stadium);

  Ref<VPNpc> found;
  if (VPDirectory::GetReference(NpcIdentity::Daverud, found)) Daverud = found;
  if (VPDirectory::GetReference(NpcIdentity::RezovudovASMR, found)) Rezovudov = found;
  if (Rezovudov && PADialogueSource) Rezovudov->dialogueSource = PADialogueSource;
  if (Daverud && Daverud->dialogueSource) {
    // Saved before it is overwritten, since CleanUpSequence puts this value back when the sequence
    // ends.
    daverudResonanceSetting = Daverud->dialogueSource->bypassResonanceRooms;
    Daverud->dialogueSource->bypassResonanceRooms = true;
  }

  if (const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject())) {
    // This is how a failed round is noticed: the reset calls OnPlayerDeath, which clears the flags
    // that C_Round and the body look at.
    root->OnResetStart.Add(*this, &SoccerStadiumSequence::OnPlayerDeath);
  }
  const Ref<SoccerStadiumSequence> self = this;
  if (!PADialogueSource) {
    Log::Error("{}: PADialogueSource is not set; the announcer's actions go unheard",
               GetSceneObject()->GetPath());
  } else {
    SubscribeToAnnouncer();
  }
  // The wave actions are subscribed globally rather than on PADialogueSource, so they are bound
  // even when the announcer's source is not set.
  dgSubscriptions.AddGlobalSubscription(cda_FirstWave, true,
                                        [self](auto&) { self->SetFirstWave(); });
  dgSubscriptions.AddGlobalSubscription(cda_SecondWave, true,
                                        [self](auto&) { self->SetSecondWave(); });
  dgSubscriptions.AddGlobalSubscription(cda_ThirdWave, true,
                                        [self](auto&) { self->SetThirdWave(); });
  SetEnvironmentState(EnvironmentPropertyState::LightsOff);

  // Emptied first so that starting the sequence again does not list the same flashes twice.
  // Children without a FlashFx are passed over.
  flashes.clear();
  if (flashParent) {
    for (const Ref<Transform>& child : flashParent->GetTransform()->GetChildren()) {
      if (const Ref<FlashFx> flash = child->GetSceneObject()->FindComponent<FlashFx>()) {
        flashes.push_back(flash);
      }
    }
  }
  currentEnemiesActive.clear();
  // The base start comes last, so the subscriptions, the flash list and the NPC references are in
  // place before it runs.
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void SoccerStadiumSequence::CleanUpSequence() {
  // Only games won move the checkpoint on: an abort (the menu, an unload) keeps the stadium.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  if (Daverud && Daverud->dialogueSource) {
    Daverud->dialogueSource->bypassResonanceRooms = daverudResonanceSetting;
  }
  _movementLocked = false;
  // Cut short on the lift, the mech would stay under it and under exterior control.
  if (lifted) ReleaseMech();
  if (Rezovudov) Rezovudov->DeregisterIdent();
  // Drones can still be alive when the sequence stops, and a later defeat must not call back into
  // it.
  for (const Ref<VPEnemy>& enemy : currentEnemiesActive) {
    if (enemy) enemy->OnDefeated().Remove(*this, &SoccerStadiumSequence::OnDroneKill);
  }
  currentEnemiesActive.clear();
  if (registered) {
    VPAbilityPermission::Instance().RemoveRestricter(this);
    registered = false;
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

// Restricts only while the sequence is playing or paused and the lift lock is on. During the ride
// MechJump is found in the list and refused; once UnlockMechMovement has run, the first line
// returns true for it.
bool SoccerStadiumSequence::IsPermitted(VPRestrictableAbility ability) const {
  if (!IsPlayingOrPaused() || !_movementLocked) return true;
  return std::ranges::find(kLockedAbilities, ability) == std::end(kLockedAbilities);
}

// Does not stop the round directly. C_Round leaves its loop at its next check, and the body then
// finds _playerCompletedSuccessfully false and starts again from round one. The commentary is
// stopped here as well, so it does not talk on until the body resumes.
void SoccerStadiumSequence::OnPlayerDeath() {
  _currentRoundInProgress = false;
  _playerCompletedSuccessfully = false;
  StopCommentary();
}

void SoccerStadiumSequence::SetEnvironmentState(EnvironmentPropertyState state) {
  // The trigger is hashed from the enumerator's own name, so GameShow fires the trigger called
  // "GameShow". Renaming an enumerator means renaming the trigger in the animator too.
  if (EnvironmentAnimator) EnvironmentAnimator->SetTrigger(NameHash(EnumName(state)));
}

void SoccerStadiumSequence::Play(const Ref<VPAudioEvent>& sound) {
  if (sound) sound->PlayOnSelf();
}

// Binds the actions that are heard only from the announcer's own source. PADialogueSource must be
// set, which the caller checks first.
void SoccerStadiumSequence::SubscribeToAnnouncer() {
  const Ref<SoccerStadiumSequence> self = this;
  dgSubscriptions.AddSubscription(cda_CrowdCheers, PADialogueSource, false,
                                  [self](auto&) { self->Play(self->SFX_CrowdCheerSwell); });
  dgSubscriptions.AddSubscription(cda_StartLarvaeSpawns, PADialogueSource, false,
                                  [self](auto&) { self->SetAmbientLarvae(true); });
  dgSubscriptions.AddSubscription(cda_UnlockPlayerMovement, PADialogueSource, false,
                                  [self](auto&) { self->UnlockMechMovement(); });
  dgSubscriptions.AddSubscription(cda_DisableForcefield, PADialogueSource, false, [self](auto&) {
    self->SetEnvironmentState(EnvironmentPropertyState::ForcefieldDisable);
  });
}

// --- The lift ---

void SoccerStadiumSequence::ReleaseMech() {
  // Cleared before the early return, so the mech counts as released even if it no longer exists.
  lifted = false;
  const Ref<VPMech> mech = Mech();
  if (!mech || !mech->motionRoot) return;
  mech->motionRoot->SetParent(mechParent);
  if (mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(false);
}

// Ends the ride when the announcer's action fires: the mech goes back to its earlier parent, the
// lock comes off and the music starts. Clearing lifted at the end tells CleanUpSequence that there
// is nothing left to release.
void SoccerStadiumSequence::UnlockMechMovement() {
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && soccerMusic) {
    music->PlayMusic(soccerMusic, 0.0f);
  }
  const Ref<VPMech> mech = Mech();
  if (mech && mech->motionRoot) mech->motionRoot->SetParent(mechParent);
  SetEnvironmentState(EnvironmentPropertyState::GameShow);
  _movementLocked = false;
  GlobalCoroutineContainer::AddThread(FlashesRoutine(), this);
  if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(false);
  lifted = false;
}

// --- The body ---

Routine SoccerStadiumSequence::SequenceBody() {
  if (SFX_InHallwayLoop) SFX_InHallwayLoop->PlayOnSelf(kHallwayFade);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopAllCombatMusic(kCombatMusicFade, false);
  }
  // A short pause, then a wait for whatever Daverud is saying, because PlayDialogueImmediately
  // below would otherwise cut him off.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.5f, this);
  while (Daverud && Daverud->dialogueSource && Daverud->dialogueSource->IsPlaying()) {
    co_yield Wait::NextFrame();
  }
  if (Daverud && Daverud->dialogueSource && DG_PRP_BadFeeling) {
    Daverud->dialogueSource->PlayDialogueImmediately(DG_PRP_BadFeeling);
  }

  while (!(enterTrigger && enterTrigger->IsMechInside())) co_yield Wait::NextFrame();
  const Ref<VPMech> mech = Mech();
  // The order matters: stop the mech, let a running scrunch finish, cut any transition short, and
  // only then attach it to the lift. A scrunch still in progress could otherwise go on moving the
  // mech after its parent has changed.
  if (mech && mech->locomotion) mech->locomotion->ForceStop(false);
  while (mech && mech->locomotion && mech->locomotion->IsScrunchRoutineActive()) {
    co_yield Wait::NextFrame();
  }
  if (mech && mech->transitioner) mech->transitioner->HardCutToData(false);
  if (mech && mech->motionRoot && lift) {
    // Must be read before SetParent, or the lift itself would be remembered as the parent to
    // return to.
    mechParent = mech->motionRoot->GetParent();
    mech->motionRoot->SetParent(lift);
    lifted = true;
  }
  if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(true);
  // Nothing later in this body clears the lock. It stays on until UnlockMechMovement or
  // CleanUpSequence runs, so the controls do not come back merely because the intro has finished.
  _movementLocked = true;
  if (PlatformAnimator) PlatformAnimator->SetEnabled(true);
  if (SFX_InHallwayLoop) SFX_InHallwayLoop->Stop(kHallwayFade);
  if (panelLights) panelLights->StartPoolOfLights();
  if (ZrvJumbotron) ZrvJumbotron->TurnOnJumbotron();
  if (CB_StadiumIntro) co_yield CB_StadiumIntro->PlayAndAwait(this);

  TaskSystem::AddTask(AllTaksEnum::Wellness_Become_the_Sedona_Soccer_Sensation, Time::Now(),
                      TaskSystem::kAppend);
  _stadiumGamesInProgress = true;
  // Made the active reset point before round one, so it is already in place when a round can be
  // lost.
  if (StadiumResetSpawnPoint) StadiumResetSpawnPoint->SetAsActiveReset();

  // Each pass is a whole attempt. A lost round uses continue to return to round one, and winning
  // round three is what ends the loop.
  while (_stadiumGamesInProgress) {
    round = 1;
    // After a death the reset effect may still be on screen, so the new attempt holds its
    // commentary and bell until the effect is over.
    const Ref<ResetFXController> wipe = VPGlobals::I ? VPGlobals::I->resetFXController : nullptr;
    while (wipe && wipe->IsAnimating()) co_yield Wait::NextFrame();
    RezovudovSays(DG_HRN_Round1Commentary);
    if (SoccerBallDebrisRoot) SoccerBallDebrisRoot->SetActive(true);
    Play(SFX_WrestlingBellRing);
    // This only rouses drones that are already there. Spawning the first group is left to
    // SetFirstWave, and the later rounds rely on their own wave actions in the same way.
    if (Wave1_InitialDrones) Wave1_InitialDrones->AggroAll();
    co_yield Run(C_Round(Wave1_InitialDrones, Wave1_RespawnDrones, Round1Duration));
    StopCommentary();
    // Done before the result is checked, so leftover drones are removed after a win as well as a
    // loss and do not carry over into the next round.
    ResetEncounters();
    if (!_playerCompletedSuccessfully) continue;
    if (CB_Round2Intro) co_yield CB_Round2Intro->PlayAndAwait(this);

    round = 2;
    if (Wave2_InitialDrones) Wave2_InitialDrones->AggroAll();
    RezovudovSays(DG_HRN_Round2Commentary);
    co_yield Run(C_Round(Wave2_InitialDrones, Wave2_RespawnDrones, Round2Duration));
    StopCommentary();
    ResetEncounters();
    if (!_playerCompletedSuccessfully) continue;
    if (CB_Round3Intro) co_yield CB_Round3Intro->PlayAndAwait(this);

    round = 3;
    RezovudovSays(DG_HRN_Round3Commentary);
    if (Wave3_InitialDrones) Wave3_InitialDrones->AggroAll();
    // Switched on again here because ResetEncounters disables the larvae spawners at the end of
    // every round.
    SetAmbientLarvae(true);
    if (Ref1) Ref1->TurretAggroForce();
    co_yield Run(C_Round(Wave3_InitialDrones, Wave3_RespawnDrones, Round3Duration));
    StopCommentary();
    SetAmbientLarvae(false);
    ResetEncounters();
    if (_playerCompletedSuccessfully) _stadiumGamesInProgress = false;
  }

  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && soccerMusic) {
    music->StopMusic(soccerMusic, 0.0f);
  }
  TaskSystem::TaskWasCompleted(AllTaksEnum::Wellness_Become_the_Sedona_Soccer_Sensation,
                               Time::Now());
  if (CB_GameSuccess) co_yield CB_GameSuccess->PlayAndAwait(this);
}

// The groups are taken by value because the coroutine outlives the call that creates it, and
// references to the caller's arguments could dangle after the first yield.
Routine SoccerStadiumSequence::C_Round(Ref<HoverDroneSpawnGroup> initial,
                                       Ref<HoverDroneSpawnGroup> respawn, float duration) {
  _currentRoundInProgress = true;
  // Success is assumed from the start and only OnPlayerDeath takes it back. Running out of time
  // therefore counts as a win, and killing every drone does not end the round early.
  _playerCompletedSuccessfully = true;
  // A negative value means no attempt has been made yet, so the first respawn of a round need not
  // wait for the retry delay.
  lastRespawnAttempt = -1.0f;
  float roundTime = 0.0f;
  while (_currentRoundInProgress) {
    CheckWaveRespawn(initial, respawn);
    roundTime += Time::Delta();
    // Time is summed per frame and must exceed the duration. With a duration of 60, a total of
    // exactly 60 runs one more frame.
    if (roundTime > duration) {
      _currentRoundInProgress = false;
      Play(SFX_TripleWrestlingBellRing);
    }
    co_yield Wait::NextFrame();
  }
}

// Tops up the round from the respawn group when few drones are left. Both groups count: with
// _numToRespawnAt at 2, one initial and one respawned drone make 2 and allow a spawn, while a
// third living drone holds it back.
void SoccerStadiumSequence::CheckWaveRespawn(const Ref<HoverDroneSpawnGroup>& initial,
                                             const Ref<HoverDroneSpawnGroup>& respawn) {
  if (!respawn) return;
  const int living =
      (initial ? initial->GetNumLivingEnemies() : 0) + respawn->GetNumLivingEnemies();
  if (living > _numToRespawnAt) return;
  // A refused spawn (easy mode, a full drone pool) is tried again a second later, not every frame.
  if (lastRespawnAttempt >= 0.0f && Time::Now() - lastRespawnAttempt < k_respawnRetry) return;
  lastRespawnAttempt = Time::Now();
  // Drones are subscribed only after an accepted spawn, so a refused one leaves the current
  // subscriptions alone.
  if (respawn->EnableAndSpawn(Option::AllowRepeatSpawns)) {
    GlobalCoroutineContainer::AddThread(SubscribeToDrones(respawn), this);
  }
}

// Clears the groups of all three waves, not just the current one, so the body can call it after
// any round. Killing comes before the reset, and the larvae spawners are left disabled until
// SetAmbientLarvae turns them on.
void SoccerStadiumSequence::ResetEncounters() {
  for (const Ref<HoverDroneSpawnGroup>& group :
       {Wave1_InitialDrones, Wave1_RespawnDrones, Wave2_InitialDrones, Wave2_RespawnDrones,
        Wave3_InitialDrones, Wave3_RespawnDrones}) {
    if (!group) continue;
    group->KillAll();
    group->ExecuteReset(BaseEnemyGroup::ResetReason::LevelReload);
  }
  for (const Ref<AmbientLarvaeSpawnGroup>& larvae : Wave2_AmbientLarveSpawners) {
    if (!larvae) continue;
    larvae->KillAll();
    larvae->ExecuteReset(BaseEnemyGroup::ResetReason::LevelReload);
    larvae->SetEnabled(false);
  }
}

void SoccerStadiumSequence::SetAmbientLarvae(bool enabled) {
  for (const Ref<AmbientLarvaeSpawnGroup>& larvae : Wave2_AmbientLarveSpawners) {
    if (larvae) larvae->SetEnabled(enabled);
  }
}

void SoccerStadiumSequence::StopCommentary() {
  // StopCurrent acts on whatever the source is playing, so the check on our own instance keeps a
  // finished commentary from cutting off a different line.
  if (IsPlayingOrInterrupted(currentRoundInstance) && Rezovudov && Rezovudov->dialogueSource) {
    Rezovudov->dialogueSource->StopCurrent();
  }
}

void SoccerStadiumSequence::RezovudovSays(const Ref<VPDialogueData>& line) {
  // Stores null when the line cannot be played, which makes a later StopCommentary do nothing
  // instead of acting on the previous round's line.
  currentRoundInstance = Rezovudov && Rezovudov->dialogueSource && line
                             ? Rezovudov->dialogueSource->PlayDialogueImmediately(line)
                             : nullptr;
}

// --- The waves ---

void SoccerStadiumSequence::SetFirstWave() {
  // The lighting changes even when no drones are assigned, which is why this comes before the
  // early return.
  SetEnvironmentState(EnvironmentPropertyState::FieldFocusTarantula);
  if (!Wave1_InitialDrones) return;
  Wave1_InitialDrones->EnableAndSpawn(Option::AllowRepeatSpawns);
  GlobalCoroutineContainer::AddThread(SubscribeToDrones(Wave1_InitialDrones), this);
}

void SoccerStadiumSequence::SetSecondWave() {
  if (Wave2_InitialDrones) Wave2_InitialDrones->EnableAndSpawn(Option::AllowRepeatSpawns);
  SetEnvironmentState(EnvironmentPropertyState::FieldFocusHusky);
  if (Wave2_InitialDrones) {
    GlobalCoroutineContainer::AddThread(SubscribeToDrones(Wave2_InitialDrones), this);
  }
}

void SoccerStadiumSequence::SetThirdWave() {
  SetEnvironmentState(EnvironmentPropertyState::FieldFocusHealthGoth);
  if (Wave3_InitialDrones) Wave3_InitialDrones->EnableAndSpawn(Option::AllowRepeatSpawns);
  if (Wave3_RespawnDrones) {
    GlobalCoroutineContainer::AddThread(SubscribeToDrones(Wave3_RespawnDrones), this);
  }
}

// Moves the kill reactions to one group, after a delay that gives its drones time to appear. The
// old handlers are removed first, so a drone present in both lists is not subscribed twice and
// cheered twice. Only the latest group is followed: once a respawn group takes over, defeats in
// the initial group no longer set off cheers or flashes.
Routine SoccerStadiumSequence::SubscribeToDrones(Ref<HoverDroneSpawnGroup> group) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSubscribeDelay, this);
  for (const Ref<VPEnemy>& enemy : currentEnemiesActive) {
    if (enemy) enemy->OnDefeated().Remove(*this, &SoccerStadiumSequence::OnDroneKill);
  }
  currentEnemiesActive.clear();
  if (!group) co_return;
  for (const Ref<VPEnemy>& enemy : group->GetEnemies()) {
    if (!enemy) continue;
    currentEnemiesActive.push_back(enemy);
    enemy->OnDefeated().Add(*this, &SoccerStadiumSequence::OnDroneKill);
  }
}

// The cheer plays for about half of the kills, but the flashes are started for every one. Kills in
// quick succession can have several flash routines running at once.
void SoccerStadiumSequence::OnDroneKill(VPEnemy& /*enemy*/) {
  if (Random::Value() < kCelebrateChance) Play(SFX_Celebrate);
  GlobalCoroutineContainer::AddThread(FlashesRoutine(), this);
}

// The waits run one after another, so delays add up along the list. With ten flashes about four
// pass the 0.4 chance, each after 0.5 seconds on average, which spreads the burst over roughly two
// seconds.
Routine SoccerStadiumSequence::FlashesRoutine() {
  for (const Ref<FlashFx>& flash : flashes) {
    if (Random::Value() >= kFlashChance) continue;
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.0f, kMaxFlashDelay),
                                                          this);
    // Checked after the wait, since the flash may have gone in the meantime.
    if (flash) flash->StartFlash();
  }
}

}  // namespace vp
