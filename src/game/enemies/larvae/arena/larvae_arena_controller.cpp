/*
 * Runs the larvae contest as one scripted sequence. ExecuteSequenceStart checks the save, the
 * stored larva and the scene's content, then sets up the arena. SequenceBody plays the intro and
 * awaits the frenzy, discipline and combat rounds and the closing ceremony, asking after each of
 * the three rounds whether the player's larva is defeated. A loss runs on a routine of its own,
 * which aborts the sequence. Scores go by slot of contestantLarvae, slot 0 being the player's.
 * CleanUpSequence gives back what the start took over, and DoReset readies larvae and rounds for
 * another attempt.
 */
#include "game/enemies/larvae/arena/larvae_arena_controller.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/characters/bar/vude_npc.h"
#include "game/characters/roro/roro_npc_laser_controller.h"
#include "game/core/color/color_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/arena/props/larvae_arena_confetti_cannon.h"
#include "game/enemies/larvae/arena/props/larvae_arena_score_popup.h"
#include "game/enemies/larvae/arena/props/larvae_arena_scoreboard.h"
#include "game/enemies/larvae/arena/props/larvae_arena_stoplight.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_closing_ceremony.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_discipline_minigame.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_minigame.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_single_combat_minigame.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/body_mode.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/menus/transitions/transition_args.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/disarmed/disarmed_tool.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

// Dialogue reaches the contest through these handles. Each has its counterpart in
// SubscribeDialogueActions, and those that declare an argument deliver it in the action's bool1 or
// enum1, so a new handle needs a subscription that reads the matching field.
const VPCustomDialogueActionHandle LarvaeArenaController::cda_StopActiveMusic(
    "RLLA_StopActiveMusic", "Stop the active music");
const VPCustomDialogueActionHandle LarvaeArenaController::cda_OpeningParticles(
    "RLLA_OpeningParticles", "Plays the opening particles in the larvae arena");
const VPCustomDialogueActionHandle LarvaeArenaController::cda_SetCrowdCheeringEnabled(
    "RLLA_SetCrowdCheeringEnabled", "Trigger crowd cheering");
const VPCustomDialogueActionHandle LarvaeArenaController::cda_AimLowestScore(
    "RLLA_AimLowestScore", "Vude aims at the lowest score, in anticipation of lasering");
const VPCustomDialogueActionHandle LarvaeArenaController::cda_ZapLowestScore(
    "RLLA_ZapLowestScore", "Zap the larvae who lost the frenzy round");
const VPCustomDialogueActionHandle LarvaeArenaController::cda_SetIsZodidaSpeech(
    "RLLA_SetIsZodidaSpeech", "Mark whether zodida is giving her speech",
    BoolCdaArg("Is Speaking"));
const VPCustomDialogueActionHandle LarvaeArenaController::cda_TriggerZodidaAnim(
    "RLLA_TriggerZodidaAnim", "Trigger a zodida animation",
    EnumCdaArg<LarvaeArenaController::ZodidaAnimationTrigger>("Trigger type"));
const VPCustomDialogueActionHandle LarvaeArenaController::cda_SetZodidaSpotlightEnabled(
    "RLLA_SetZodidaSpotlightEnabled", "Enable or disable zodida's spotlight",
    BoolCdaArg("Enabled?"));

VP_DESCRIBE(LarvaeArenaController, VPSequenceBigCoroutine) {
  VP_FIELDS(admittanceSystem, playerStandPoint, frenzyMinigame, disciplineMinigame, combatMinigame,
            closingCeremony, scorePopupTemplate, vudeNpc, zodidaNpc, zodidaSpotlight,
            zodidaAnimator, contestantLarvae, scoreboards, disciplineStoplights, confettiCannons,
            crowdMembers, openingPathPoints, laserController, opponentAnimators,
            objsToDisableDuringCeremony, enemyGroupsToDisableDuringCeremony, opponentStats,
            eatSpeedToEatModifiers, agilityToMoveSpeedModifiers, cb_contestIntro,
            cb_zodidaIntroSpeech, cb_roundTwoWin, bc_roundOneLose, bc_roundTwoLose,
            bc_roundThreeLose, ceremonyMusics, sfx_spotlightOn, sfx_playerScorePoint,
            sfx_opponentScorePoint, sfx_airHorn, sfx_crowdCheering);
  VP_OPERATIONS(ClearScores, UpdateScoreboards, UpdateSurvivingLarvaeCount, AimAtLoser,
                SetLarvaeToCircling, SetCrowdCheeringEnabled, StopCeremonyMusic, DoReset);
  VP_READOUT("contestantScores", self.contestantScores);
  VP_READOUT("survivingLarvae", self.survivingLarvae.size());
  VP_READOUT("isMadadameSpeaking", self.isMadadameSpeaking);
}

namespace {

using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;
using CrowdState = LarvaeArenaCrowdMember::State;
using Vennport::Transitions::BaseTransition;
using Vennport::Transitions::TransitionArgs;

// The post-process is added and removed under this name, so both calls have to use the same one.
constexpr std::string_view kEnviroProcessName = "LarvaeArenaController";
constexpr float kIntroWait = 2.0f;
constexpr float kMusicFade = 0.2f;
constexpr float kStopMusicFade = 1.0f;
constexpr float kLaserDuration = 0.5f;
constexpr float kLaserZapDuration = 0.2f;
constexpr float kZapKillDelay = 0.3f;
constexpr float kUnexciteDelay = 6.0f;
constexpr float kCannonStagger = 0.1f;
constexpr float kLossTransitionSeconds = 1.0f;
constexpr float kSpeechShadowBlend = 4.0f;  // pause-friendly seconds
constexpr float kSpeechShadowShift = -0.6f;
// The music entries of the contest's phases.
constexpr size_t kIntroMusic = 0;
constexpr size_t kSpeechMusic = 1;
constexpr size_t kDisciplineMusic = 2;
constexpr size_t kRoundTwoWinMusic = 6;
// The highest entry played here is 6, hence seven entries at least.
constexpr size_t kMinCeremonyMusics = 7;

// Indexed by the value of ZodidaAnimationTrigger, so the order has to follow that enum. An empty
// name means that no trigger is sent.
constexpr std::string_view kZodidaTriggers[] = {
    "Trigger_BigEntrance", "Trigger_NormalIdle", "Trigger_SpeechIdle",    "",
    "Trigger_EndOfRound",  "Trigger_PoemIdle",   "Trigger_PoemClimbDown", "Trigger_PoemLightPyre"};

std::string ScoreText(int additive) {
  // Only gains need a sign added, since to_string writes the minus itself: 3 becomes "+3", -2
  // stays "-2" and 0 stays "0".
  return additive > 0 ? "+" + std::to_string(additive) : std::to_string(additive);
}

}  // namespace

Ref<ContestLarvaeBrain> LarvaeArenaController::GetPlayerLarvae() const {
  // The order of contestantLarvae carries meaning: the first is the player's and the rest are the
  // opponents. An empty list gives null.
  return contestantLarvae.empty() ? nullptr : contestantLarvae.front();
}

// Waking

void LarvaeArenaController::WhenWoken() {
  VPSequenceBigCoroutine::WhenWoken();
  CheckContent();
  // The rounds' objects are put away until SequenceBody shows them one after another.
  for (const Ref<Component> round : std::initializer_list<Ref<Component>>{
           frenzyMinigame, disciplineMinigame, combatMinigame, closingCeremony}) {
    if (round) round->GetSceneObject()->SetActive(false);
  }
  for (const Ref<LarvaeArenaStoplight>& light : disciplineStoplights) {
    if (light) light->SetState(LarvaeArenaStoplight::State::AllOff);
  }
  for (size_t i = 0; i < contestantLarvae.size() && i < larvaeStartingTransforms.size(); ++i) {
    const Ref<ContestLarvaeBrain> contestant = contestantLarvae[i];
    if (!contestant) continue;
    // Taken at waking, before the contest moves anybody, because DoReset teleports the larvae back
    // to these places.
    larvaeStartingTransforms[i] = VPTransform(*contestant->GetTransform());
    contestant->body->spawnGooOnDie = false;
  }
}

void LarvaeArenaController::WhenStarted() { VPSequenceBigCoroutine::WhenStarted(); }

// Goes through all the requirements and logs each one that fails, so one run shows everything that
// is wrong. Waking calls it just for the log, while ExecuteSequenceStart refuses to start on
// false. The body relies on it: it indexes the contestants and the opponents' ranks without null
// checks of its own.
bool LarvaeArenaController::CheckContent() const {
  const std::string path = GetSceneObject()->GetPath();
  bool complete = true;
  const auto require = [&](bool holds, std::string_view field, std::string_view need) {
    if (holds) return;
    Log::Error("{}: {} needs {}", path, field, need);
    complete = false;
  };
  require(contestantLarvae.size() == k_numCompetitors &&
              std::ranges::all_of(contestantLarvae, [](auto& c) { return static_cast<bool>(c); }),
          "contestantLarvae", "exactly 4 contest larvae");
  require(ceremonyMusics.size() >= kMinCeremonyMusics, "ceremonyMusics", "at least 7 entries");
  require(opponentAnimators.size() >= k_numCompetitors - 1, "opponentAnimators",
          "one animator for each of the 3 opponents");
  require(opponentStats.size() >= k_numCompetitors - 1, "opponentStats",
          "the ranks of each of the 3 opponents");
  require(eatSpeedToEatModifiers.size() == 5, "eatSpeedToEatModifiers", "5 entries, D to S");
  require(agilityToMoveSpeedModifiers.size() == 5, "agilityToMoveSpeedModifiers",
          "5 entries, D to S");
  return complete;
}

// Starting

bool LarvaeArenaController::TakeStoredPlayerStats(LarvaeArenaStats& stats) const {
  // Looks only at the first stored larva. On false, the caller's stats are left as they were.
  const std::shared_ptr<LarvaeArenaSaveData> save = VPGameData::LARVAEARENADATA;
  const std::shared_ptr<LarvaeArenaStats> stored =
      save && !save->storedLarvaeData.empty() ? save->storedLarvaeData.front() : nullptr;
  if (!stored || !stored->isValidData) return false;
  // Done on the stored entry before it is copied, so the contest works with the entry as this call
  // leaves it.
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    if (manager->arenaMetadata) manager->arenaMetadata->EnsureLarvaeDataIsClean(*stored);
  }
  stats = *stored;
  return true;
}

Ref<VPScriptedSequence> LarvaeArenaController::ExecuteSequenceStart() {
  const std::string path = GetSceneObject()->GetPath();
  // Both refusals come before anything of the arena is touched, so nothing needs undoing.
  const Ref<PlazaDestroyedSaveManager> saveManager =
      GetSaveManager().As<PlazaDestroyedSaveManager>();
  if (!saveManager || !saveManager->GetData()) {
    Log::Error(
        "{}: the scene's save manager is not the red light district's; the contest does "
        "not start",
        path);
    return nullptr;
  }
  LarvaeArenaStats playerStats;
  if (!TakeStoredPlayerStats(playerStats)) {
    Log::Error("{}: the capture device holds no larva to enter; the contest does not start", path);
    return nullptr;
  }
  if (!CheckContent()) {
    Log::Error("{}: the contest does not start", path);
    return nullptr;
  }
  // Kept only once every check has passed. PrepareArena reads the save through it on the next
  // line, and SequenceBody and MarkFinished do so later.
  pdSaveManager = saveManager;
  PrepareArena();
  VPAbilityPermission::Instance().AddRestricter(this);
  // Remembers that the restricter is registered, so WhenDisabled can take it off if the object is
  // switched off before CleanUpSequence has run.
  isRestricting = true;
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, std::string(kEnviroProcessName),
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          ApplyEnviroPropsProcessing(inside, outside);
        },
        k_postProcessOrder);
  }
  Ref<VPNpc> registered;
  // The current holder gives up the identity before zodidaNpc takes it, and is remembered so that
  // CleanUpSequence can hand it back. If zodidaNpc holds it already, there is nobody to remember.
  if (VPDirectory::GetReference(NpcIdentity::Zodida, registered) && registered != zodidaNpc) {
    previouslyRegisteredZodidaNpc = registered;
    registered->DeregisterIdent();
  }
  if (zodidaNpc) zodidaNpc->RegisterIdent(false);
  for (const Ref<LarvaeArenaScoreboard>& board : scoreboards) board->Initialize(this);
  SubscribeDialogueActions();
  // Only parked on the body here. SequenceBody passes these stats to ApplyArenaStats, which turns
  // the ranks into speeds.
  GetPlayerLarvae()->body->arenaStats = playerStats;
  frenzyMinigame->Initialize(this);
  disciplineMinigame->Initialize(this);
  closingCeremony->Initialize(this);
  combatMinigame->Initialize(this);
  // The survivors have to be counted before the body begins, because SetLarvaeToCircling walks
  // that list. The count also gives each contestant its contestantIndex.
  UpdateSurvivingLarvaeCount();
  UpdateScoreboards();
  PlaceMechAndHands();
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    manager->GetCharmManager().OnProjectileAttach.AddUnique(
        *this, &LarvaeArenaController::OnPuppetProjectileImpact);
    // Off for the length of the contest; CleanUpSequence turns the spawners on again.
    manager->SetLarvaeSpawnersEnabled(false);
  }
  // Left to the end because the sequence's body needs the rounds initialised, the player's stats
  // parked and the survivors counted.
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

void LarvaeArenaController::PrepareArena() {
  for (const Ref<Transform>& hidden : objsToDisableDuringCeremony) {
    if (hidden) hidden->GetSceneObject()->SetActive(false);
  }
  for (const Ref<BaseEnemyGroup>& group : enemyGroupsToDisableDuringCeremony) {
    // Groups that are defeated or haven't spawned are left alone. In the others, only the enemies
    // still alive are reset.
    if (!group || group->isDefeated) continue;
    if (group->spawnStatus != BaseEnemyGroup::SpawnStatus::HasSpawned) continue;
    for (const Ref<VPEnemy>& enemy : group->GetEnemies()) {
      if (!VPEnemyExtensions::IsDefeatedOrNull(enemy)) enemy->DoReset();
    }
  }
  // A player who has heard the speech won't see the big entrance in SequenceBody, so Zodida is put
  // into her idle from the start.
  if (pdSaveManager->GetData()->ArenaAdmittanceSaveData->hasHeardZodidaSpeech) {
    SetZodidaAnimation(ZodidaAnimationTrigger::NormalIdle);
  }
}

void LarvaeArenaController::SubscribeDialogueActions() {
  dgSubscriptions.AddGlobalSubscription(cda_StopActiveMusic, false, [](const VPDialogueAction&) {
    if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->StopMusic(kStopMusicFade);
  });
  dgSubscriptions.AddGlobalSubscription(cda_OpeningParticles, false, [this](auto&) {
    openingParticlesRoutine = Run(C_OpeningParticles());
  });
  dgSubscriptions.AddGlobalSubscription(cda_SetCrowdCheeringEnabled, false,
                                        [this](auto&) { SetCrowdCheeringEnabled(); });
  dgSubscriptions.AddGlobalSubscription(cda_AimLowestScore, false, [this](auto&) { AimAtLoser(); });
  dgSubscriptions.AddGlobalSubscription(cda_ZapLowestScore, false, [this](auto&) {
    // The handle is kept because ZapLoser spans several frames: it waits between the laser and the
    // kill.
    zapRoutine = GlobalCoroutineContainer::AddThread(ZapLoser(), this);
  });
  dgSubscriptions.AddGlobalSubscription(
      cda_SetIsZodidaSpeech, false,
      [this](const VPDialogueAction& action) { SetIsZodidaSpeech(action.bool1); });
  dgSubscriptions.AddGlobalSubscription(
      cda_TriggerZodidaAnim, false, [this](const VPDialogueAction& action) {
        SetZodidaAnimation(static_cast<ZodidaAnimationTrigger>(action.enum1));
      });
  dgSubscriptions.AddGlobalSubscription(
      cda_SetZodidaSpotlightEnabled, false,
      [this](const VPDialogueAction& action) { SetZodidaSpotlightEnabled(action.bool1); });
}

void LarvaeArenaController::PlaceMechAndHands() {
  if (playerStandPoint) playerStandPoint->TeleportPlayerAndForceStop();
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  // The puppet goes to the right hand and the disarmed tool, as a cocktail glass, to the left.
  // IsPermitted refuses the player both tool changes while the contest plays, so later swaps come
  // from code, such as the boxing glove at the end of SequenceBody.
  if (mech->handManager) {
    if (mech->puppetTool) {
      mech->handManager->SetToolQuickForMechHand(mech->puppetTool, VPInput::Hand::right);
    }
    if (mech->leftDisarmedTool) {
      mech->handManager->SetToolQuickForMechHand(mech->leftDisarmedTool, VPInput::Hand::left);
    }
  }
  if (mech->leftDisarmedTool) {
    mech->leftDisarmedTool->ConfigureInState(DisarmedTool::HandReplacementMode::CocktailGlass);
  }
  if (mech->roommateCoordinator) mech->roommateCoordinator->SendAllRoommatesToControlPanel(true);
}

// The body

void LarvaeArenaController::GenerateOpponentStats() {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  for (int k = 1; k < k_numCompetitors; ++k) {
    // Generated stats fill in everything but the three ranks that count in the contest, which come
    // from opponentStats. That list has no entry for the player, so contestant 1 reads entry 0 and
    // contestant 3 reads entry 2.
    LarvaeArenaStats stats = manager->arenaMetadata->GenerateStats();
    const LarvaeArenaStats& fixed = opponentStats.at(static_cast<size_t>(k - 1));
    stats.eatSpeed = fixed.eatSpeed;
    stats.agility = fixed.agility;
    stats.discipline = fixed.discipline;
    ApplyArenaStats(contestantLarvae[static_cast<size_t>(k)], stats);
  }
}

Routine LarvaeArenaController::SequenceBody() {
  const Ref<ContestLarvaeBrain> player = GetPlayerLarvae();
  SetLarvaeToCircling();
  ApplyArenaStats(player, player->body->arenaStats);
  GenerateOpponentStats();
  player->body->ApplyCharmedState(true, false);
  SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_OutOfRound);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Transform> playerLookTarget =
      mech && mech->handManager ? mech->handManager->leftMechHandRoot : nullptr;
  const Ref<Transform> vudeLookTarget =
      vudeNpc && vudeNpc->dialogueSource ? vudeNpc->dialogueSource->GetTransform() : nullptr;
  const BeatInstancePtr intro = cb_contestIntro ? cb_contestIntro->Play(this) : nullptr;
  // The intro beat is already running during this wait. The music joins it after two seconds, and
  // the loop below then holds the body until the beat is over.
  co_yield Delay(kIntroWait);

  PlayCeremonyMusic(kIntroMusic);
  while (intro && intro->IsActive()) co_yield Wait::NextFrame();

  const std::shared_ptr<RLDArenaAdmittanceSaveData> record =
      pdSaveManager->GetData()->ArenaAdmittanceSaveData;
  // The speech is given once per save: the flag is set after it has ended and the data marked
  // dirty, so later contests go straight to the first round.
  if (!record->hasHeardZodidaSpeech) {
    SetZodidaAnimation(ZodidaAnimationTrigger::BigEntrance);
    if (cb_zodidaIntroSpeech) co_yield cb_zodidaIntroSpeech->PlayAndAwait(this);
    SetZodidaAnimation(ZodidaAnimationTrigger::NormalIdle);
    PlayCeremonyMusic(kSpeechMusic);
    record->hasHeardZodidaSpeech = true;
    pdSaveManager->GetData()->MarkDirty();
  }

  for (size_t i = 0; i < contestantLarvae.size(); ++i) {
    // The player's larva faces the mech's left hand and the others face Vude. Either target may be
    // null when the mech or the dialogue source is missing.
    contestantLarvae[i]->body->StandAtAttention(i == 0 ? playerLookTarget : vudeLookTarget);
  }
  SetZodidaAnimation(ZodidaAnimationTrigger::NormalIdle);
  // Started without waiting, so the cannons fold away one by one while the frenzy round gets
  // going.
  Run(C_SetConfettiCannonsRetracted(true));
  // WhenWoken switched the round's object off, so it has to be active before its routine starts.
  // The later rounds and the ceremony follow the same pattern.
  frenzyMinigame->GetSceneObject()->SetActive(true);
  co_yield frenzyMinigame->RunFrenzyChallenge();

  // Rounds return no result: the state of the player's larva decides. On a loss, C_AwaitLoss plays
  // that round's barks and aborts, and co_return keeps the body from going on to the next round.
  if (player->IsDefeated()) {
    co_yield C_AwaitLoss(bc_roundOneLose);
    co_return;
  }
  SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_OutOfRound);
  PlayCeremonyMusic(kDisciplineMusic);
  frenzyMinigame->GetSceneObject()->SetActive(false);
  disciplineMinigame->GetSceneObject()->SetActive(true);
  co_yield disciplineMinigame->RunDisciplineChallenge();

  if (player->IsDefeated()) {
    co_yield C_AwaitLoss(bc_roundTwoLose);
    co_return;
  }
  PlayCeremonyMusic(kRoundTwoWinMusic);
  if (cb_roundTwoWin) co_yield cb_roundTwoWin->PlayAndAwait(this);
  // Asked for again because the dialogue in between can stop the music through
  // cda_StopActiveMusic.
  PlayCeremonyMusic(kRoundTwoWinMusic);

  disciplineMinigame->GetSceneObject()->SetActive(false);
  SetScoreboardBackgrounds(&LarvaeArenaScoreboard::mat_OutOfRound);
  combatMinigame->GetSceneObject()->SetActive(true);
  co_yield combatMinigame->RunSingleCombatChallenge();

  if (player->IsDefeated()) {
    co_yield C_AwaitLoss(bc_roundThreeLose);
    co_return;
  }
  combatMinigame->GetSceneObject()->SetActive(false);
  closingCeremony->GetSceneObject()->SetActive(true);
  co_yield closingCeremony->RunClosingCeremony();

  if (mech && mech->handManager && mech->boxingGloveToolLeft) {
    // Takes the place of the cocktail glass that PlaceMechAndHands put in this hand.
    mech->handManager->SetToolQuickForMechHand(mech->boxingGloveToolLeft, VPInput::Hand::left);
  }
}

// The body only watches the loss: a wait on its handle would stop the loss with the body, which
// the abort stops.
Routine LarvaeArenaController::C_AwaitLoss(Ref<VPBarkContainer> losingBarkContainer) {
  lossRoutine = GlobalCoroutineContainer::AddThread(C_HandlePlayerLoses(losingBarkContainer), this);
  while (lossRoutine.IsActive()) co_yield Wait::NextFrame();
}

// The loss goes on after the abort, which stops the body: it runs on a handle of its own.
Routine LarvaeArenaController::C_HandlePlayerLoses(Ref<VPBarkContainer> losingBarkContainer) {
  const InterruptDataPtr bark =
      losingBarkContainer ? barkPlayer.TryInterrupt(losingBarkContainer, true, false, true)
                          : nullptr;
  while (bark && bark->IsPlayingOrScheduled()) co_yield Wait::NextFrame();
  // The circle closes for one second and is awaited, so the abort and its clean-up come after it.
  // Without a transition controller the abort follows the bark directly.
  if (VPGlobals::I && VPGlobals::I->transitionController) {
    std::shared_ptr<TransitionArgs> args = TransitionArgs::Default();
    args->Duration = kLossTransitionSeconds;
    co_yield VPGlobals::I->transitionController->RunTransition(BaseTransition::Style::Circle, args,
                                                               true);
  }
  AbortSequence();
  if (!admittanceSystem) co_return;
  // Watched, not awaited: the admittance puts the contest away, which would hold a waited routine.
  const RoutineHandle loss = admittanceSystem->HandleArenaLoss();
  while (loss.IsActive()) co_yield Wait::NextFrame();
}

void LarvaeArenaController::MarkFinished() {
  // The admittance is recorded before the base marks the sequence finished, and the admittance
  // system hears of the win last, when both are settled.
  if (pdSaveManager) pdSaveManager->SetTucsonAdmittanceState(Progress::AdmittedToTucson);
  VPSequenceBigCoroutine::MarkFinished();
  if (admittanceSystem) admittanceSystem->HandleArenaWin();
}

// Mirrors ExecuteSequenceStart: the restricter, the glob handler, the spawners, the post-process
// and Zodida's identity all go back. Whatever the start newly takes over needs its return here.
void LarvaeArenaController::CleanUpSequence() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
  isRestricting = false;
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    manager->GetCharmManager().OnProjectileAttach.Remove(
        *this, &LarvaeArenaController::OnPuppetProjectileImpact);
    manager->SetLarvaeSpawnersEnabled(true);
  }
  StopCeremonyMusic();
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kEnviroProcessName);
  }
  // The balcony's Zodida speaks for her only during the contest: kept after it, the identity would
  // stay with a hidden speaker, and every later conversation of hers would wait on it for good.
  if (zodidaNpc) zodidaNpc->DeregisterIdent();
  // The former holder registers only after zodidaNpc has let go of the identity. Clearing the
  // reference keeps the next contest from handing it to a stale speaker.
  if (previouslyRegisteredZodidaNpc) {
    previouslyRegisteredZodidaNpc->RegisterIdent(false);
    previouslyRegisteredZodidaNpc = nullptr;
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void LarvaeArenaController::WhenDisabled() {
  VPSequenceBigCoroutine::WhenDisabled();
  // Covers an object that is switched off during the contest: a restricter left behind would go on
  // being asked about the player's abilities. After CleanUpSequence the flag is down and nothing
  // is left to do, and while the application quits the shared instance isn't touched.
  if (VPTimeInfo::HasApplicationQuit() || !isRestricting) return;
  VPAbilityPermission::Instance().RemoveRestricter(this);
  isRestricting = false;
}

bool LarvaeArenaController::IsPermitted(VPRestrictableAbility ability) const {
  // Being registered is not enough to restrict: outside playback everything is permitted. While
  // playing, tools, turning, throttle and jump are refused, and the perspective may be swapped
  // only in the Data body mode.
  if (playbackState != PlaybackState::Playing) return true;
  switch (ability) {
    case VPRestrictableAbility::ChangeToolLeft:
    case VPRestrictableAbility::ChangeToolRight:
    case VPRestrictableAbility::MechTurnPulleys:
    case VPRestrictableAbility::MechThrottle:
    case VPRestrictableAbility::MechJump:
      return false;
    case VPRestrictableAbility::SwapPerspective:
      return VPGlobals::GetBodyMode() == BodyMode::Data;
    default:
      return true;
  }
}

// Stats and scores

void LarvaeArenaController::ApplyArenaStats(Ref<ContestLarvaeBrain> larva,
                                            const LarvaeArenaStats& stats) {
  LarvaeBody& body = *larva->body;
  body.arenaStats = stats;
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  // The modifiers multiply the template's speeds, so applying stats twice doesn't compound. With a
  // template speed of 2 and a modifier of 1.5 the result is 3 each time, where starting from the
  // body's own speed would give 4.5 the second time. The body's own values serve only when there
  // is no template.
  const Ref<LarvaeBody> templateBody = manager ? manager->GetLarvaeTemplateBody() : nullptr;
  const float templateEatSpeed =
      templateBody ? templateBody->eatInfestedSpeed : body.eatInfestedSpeed;
  const float templateMoveSpeed = templateBody ? templateBody->moveSpeed : body.moveSpeed;
  // The rank's value is the index into the table. A rank beyond its end gets 1, which leaves the
  // base speed unchanged.
  const auto rankEntry = [](const std::vector<float>& table, LarvaeArenaStats::Rank rank) {
    const auto index = static_cast<size_t>(rank);
    return index < table.size() ? table[index] : 1.0f;
  };
  body.eatInfestedSpeed = rankEntry(eatSpeedToEatModifiers, stats.eatSpeed) * templateEatSpeed;
  // The stuck detector's reach follows the move speed.
  body.SetBaseSpeed(rankEntry(agilityToMoveSpeedModifiers, stats.agility) * templateMoveSpeed);
}

void LarvaeArenaController::AddScore(int contestantIndex, int scoreAdditive, Vec3 scorePosition) {
  // Contestant indices run from 0 to 3. Any other is logged and changes no score.
  if (contestantIndex < 0 || contestantIndex >= k_numCompetitors) {
    Log::Error("{}: no contestant {} to score", GetSceneObject()->GetPath(), contestantIndex);
    return;
  }
  contestantScores[static_cast<size_t>(contestantIndex)] += scoreAdditive;
  const Ref<VPAudioEvent> sound =
      contestantIndex == 0 ? sfx_playerScorePoint : sfx_opponentScorePoint;
  if (sound) sound->PlayEvent(GetVudeAudioTarget());
  UpdateScoreboards();
  // The score, the sound and the boards are dealt with by now, so a missing template or a failed
  // instantiation costs only the popup.
  if (!scorePopupTemplate) return;
  const Ref<SceneObject> made =
      VPSceneManager::Instantiate(GetTransform(), scorePopupTemplate,
                                  VPTransform(scorePosition, Quat::Identity()), VPSpaces::World);
  if (!made) return;
  made->SetActive(true);
  const Ref<LarvaeArenaScorePopup> popup = made->FindInChildren<LarvaeArenaScorePopup>();
  if (!popup) return;
  // White stays when there is no manager or the list of colours is shorter than the contestant's
  // index.
  Color color = Color::White();
  if (const Ref<LarvaeManager> manager = LarvaeManager::I()) {
    const std::vector<Color>& colors = manager->arenaMetadata->arenaCompetitorColors;
    if (static_cast<size_t>(contestantIndex) < colors.size()) {
      color = colors[static_cast<size_t>(contestantIndex)];
    }
  }
  popup->Initialize(scorePosition, color, ScoreText(scoreAdditive));
}

void LarvaeArenaController::ClearScores() {
  contestantScores.fill(0);
  UpdateScoreboards();
}

void LarvaeArenaController::UpdateScoreboards() {
  for (const Ref<LarvaeArenaScoreboard>& board : scoreboards) board->UpdateScores();
}

void LarvaeArenaController::UpdateRoundTime(int roundTime) {
  for (const Ref<LarvaeArenaScoreboard>& board : scoreboards) board->UpdateTimer(roundTime);
}

void LarvaeArenaController::SetScoreboardBackgrounds(
    Ref<Material> LarvaeArenaScoreboard::* material) {
  for (const Ref<LarvaeArenaScoreboard>& board : scoreboards) {
    // The caller names a material field and each board supplies its own material from it, so
    // boards may look different for the same phase.
    board->SetScreenbackground((*board).*material);
  }
}

void LarvaeArenaController::UpdateSurvivingLarvaeCount() {
  survivingLarvae.clear();
  for (size_t i = 0; i < contestantLarvae.size(); ++i) {
    const Ref<ContestLarvaeBrain> contestant = contestantLarvae[i];
    if (!contestant) continue;
    // contestantIndex is the fixed slot, while surivorIndex counts only the living. With slot 1
    // defeated, slots 0, 2 and 3 get the survivor numbers 0, 1 and 2. A defeated larva keeps the
    // number it had last.
    contestant->contestantIndex = static_cast<int>(i);
    if (contestant->IsDefeated()) continue;
    contestant->surivorIndex = static_cast<int>(survivingLarvae.size());
    survivingLarvae.push_back(contestant);
  }
}

Ref<ContestLarvaeBrain> LarvaeArenaController::GetLowestScoreLarvae() const {
  Ref<ContestLarvaeBrain> lowest;
  int lowestScore = 0;
  for (size_t i = 0; i < contestantLarvae.size() && i < contestantScores.size(); ++i) {
    const Ref<ContestLarvaeBrain> contestant = contestantLarvae[i];
    if (!contestant || contestant->IsDefeated()) continue;
    // The first living contestant sets the mark whatever its score, and only a strictly lower one
    // replaces it. A tie therefore goes to the lower slot: 3, 1, 1 and 4 give slot 1, and a player
    // who shares the lowest score is the loser.
    if (!lowest || contestantScores[i] < lowestScore) {
      lowest = contestant;
      lowestScore = contestantScores[i];
    }
  }
  return lowest;
}

// Vude's laser

void LarvaeArenaController::AimAtLoser() {
  const Ref<ContestLarvaeBrain> loser = GetLowestScoreLarvae();
  if (!loser) {
    Log::Error("{}: nobody is alive to aim at", GetSceneObject()->GetPath());
    return;
  }
  if (vudeNpc) vudeNpc->SetLookTarget(loser->body->GetHeadTrans(), false);
}

Routine LarvaeArenaController::ZapLoser() {
  // Worked out afresh and not taken over from AimAtLoser, so the scores have to stay as they are
  // between aiming and zapping for both to mean the same larva.
  const Ref<ContestLarvaeBrain> loser = GetLowestScoreLarvae();
  if (!loser) {
    Log::Error("{}: nobody is alive to zap", GetSceneObject()->GetPath());
    co_return;
  }
  if (laserController) {
    laserController->DoLaser(loser->body->GetHeadTrans(), kLaserDuration, kLaserZapDuration);
  }
  // The laser gets 0.3 seconds before the larva dies. The loser was chosen before the wait, so
  // scores that change meanwhile don't alter who is killed.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kZapKillDelay, this);
  loser->body->Kill(true, false);
  const int loserIndex = loser->contestantIndex;
  // The animators belong to the opponents alone: contestant 1 uses entry 0 and contestant 3 entry
  // 2. The player's larva, contestant 0, has none.
  if (loserIndex > 0 && static_cast<size_t>(loserIndex - 1) < opponentAnimators.size()) {
    if (const Ref<Animator> animator = opponentAnimators[static_cast<size_t>(loserIndex - 1)]) {
      animator->SetTrigger("Lose");
    }
  }
  // Has to come after the kill and before the loop below, which sends "Win" to the animators of
  // the opponents still in survivingLarvae.
  UpdateSurvivingLarvaeCount();
  for (size_t k = 0; k < opponentAnimators.size(); ++k) {
    const Ref<ContestLarvaeBrain> opponent =
        k + 1 < contestantLarvae.size() ? contestantLarvae[k + 1] : nullptr;
    if (opponentAnimators[k] && opponent && std::ranges::count(survivingLarvae, opponent) > 0) {
      opponentAnimators[k]->SetTrigger("Win");
    }
  }
  UpdateScoreboards();
  if (vudeNpc) vudeNpc->SetIdle();
}

// Crowd, opponents and Zodida

void LarvaeArenaController::SetLarvaeToCircling() {
  const size_t n = survivingLarvae.size();
  const size_t p = openingPathPoints ? openingPathPoints->points.size() : 0;
  if (n == 0 || p == 0) return;
  for (size_t i = 0; i < n; ++i) {
    // Spreads the larvae evenly along the path, rounding down: four larvae on ten points start at
    // 0, 2, 5 and 7. As i is below n, the start stays below the number of points.
    const int start =
        static_cast<int>(static_cast<float>(i) / static_cast<float>(n) * static_cast<float>(p));
    survivingLarvae[i]->body->AssignWaypointPathTask(openingPathPoints, [](bool) {}, start);
  }
}

void LarvaeArenaController::SetCrowdState(CrowdState state) {
  for (const Ref<LarvaeArenaCrowdMember>& member : crowdMembers) {
    if (member) member->SetState(state);
  }
}

void LarvaeArenaController::SetOpponentAnimationStates(OpponentAnimationState state) {
  for (const Ref<Animator>& animator : opponentAnimators) {
    if (animator) animator->SetInt("State", static_cast<int>(state));
  }
  // The crowd calms down with every change of the opponents' state, even to Excited. A caller that
  // wants it rowdy has to say so afterwards, as SetCrowdCheeringEnabled does.
  SetCrowdState(CrowdState::Idle);
}

void LarvaeArenaController::SetCrowdCheeringEnabled() {
  if (sfx_crowdCheering) sfx_crowdCheering->PlayEvent(GetTransform());
  SetOpponentAnimationStates(OpponentAnimationState::Excited);
  SetCrowdState(CrowdState::Rowdy);
  // A new cheer cancels the calming still due from the last one. With cheers at 0 and 4 seconds,
  // everybody settles at 10 and not at 6.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(opponentUnexciteRoutine)) {
    opponentUnexciteRoutine.Stop();
  }
  opponentUnexciteRoutine = ZoExtensions::delayedFunction(
      this, [this] { SetOpponentAnimationStates(OpponentAnimationState::Idle); }, kUnexciteDelay);
}

Routine LarvaeArenaController::C_OpeningParticles() {
  SetCrowdState(CrowdState::Rowdy);
  const size_t n = confettiCannons.size();
  // Two passes over the cannons, each shot awaited before the next: three cannons fire as 0, 1, 2,
  // 0, 1, 2. Without cannons the loop doesn't run, so the remainder isn't taken by zero.
  for (size_t i = 0; i < 2 * n; ++i) {
    const Ref<LarvaeArenaConfettiCannon> cannon = confettiCannons[i % n];
    if (!cannon) continue;
    if (sfx_airHorn) sfx_airHorn->PlayEvent(cannon->GetTransform());
    co_yield cannon->FireParticles();
  }
  SetCrowdState(CrowdState::Idle);
}

Routine LarvaeArenaController::C_SetConfettiCannonsRetracted(bool retract) {
  for (const Ref<LarvaeArenaConfettiCannon>& cannon : confettiCannons) {
    if (cannon) cannon->SetRetracted(retract);
    // The pause follows empty entries too, so four entries always take at least 0.4 seconds.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kCannonStagger, this);
  }
}

void LarvaeArenaController::SetZodidaAnimation(ZodidaAnimationTrigger trigger) {
  // The value can come straight from dialogue data. A negative one turns into a huge unsigned
  // number, so the single upper bound rejects it as well.
  const auto index = static_cast<size_t>(trigger);
  if (index >= std::size(kZodidaTriggers)) return;
  // RoundIdle has no trigger of its own.
  const std::string_view name = kZodidaTriggers[index];
  if (!name.empty() && zodidaAnimator) zodidaAnimator->SetTrigger(name);
}

void LarvaeArenaController::SetZodidaSpotlightEnabled(bool enabled) {
  if (!zodidaSpotlight) return;
  if (enabled && sfx_spotlightOn) sfx_spotlightOn->PlayEvent(zodidaSpotlight);
  zodidaSpotlight->GetSceneObject()->SetActive(enabled);
}

void LarvaeArenaController::SetIsZodidaSpeech(bool speaking) {
  isMadadameSpeaking = speaking;
  if (speaking) SetZodidaAnimation(ZodidaAnimationTrigger::SpeechIdle);
  // ApplyEnviroPropsProcessing measures its blend from this moment, both when the speech begins
  // and when it ends.
  lastZodidaSpeakChangeTs = VPTimeInfo::Now();
}

void LarvaeArenaController::ApplyEnviroPropsProcessing(EnvironmentProperties& /*insideProps*/,
                                                       EnvironmentProperties& outsideProps) {
  // The shadow darkens over four seconds and brightens over four. One second into the speech t is
  // 0.25 and the shift -0.15; one second after its end the shift is -0.45. The clamp holds the
  // final value from then on.
  const float t = Math::Clamp01((VPTimeInfo::Now() - lastZodidaSpeakChangeTs) / kSpeechShadowBlend);
  const float shift = isMadadameSpeaking ? Math::Lerp(0.0f, kSpeechShadowShift, t)
                                         : Math::Lerp(kSpeechShadowShift, 0.0f, t);
  const Color shadow = outsideProps.sceneShadowColor;
  // The shift applies to the colour outside only, and the shadow's own alpha is put back onto the
  // result.
  outsideProps.sceneShadowColor =
      ZoExtensions::withHsvShift(shadow, 0.0f, 0.0f, shift).WithAlpha(shadow.a);
}

void LarvaeArenaController::StopCeremonyMusic() {
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (!music) return;
  for (const Ref<VPMusicEvent>& event : ceremonyMusics) {
    // Stops the contest's own pieces by name, whereas the dialogue action cda_StopActiveMusic
    // names no piece.
    if (event) music->StopMusic(event, kStopMusicFade);
  }
}

void LarvaeArenaController::PlayCeremonyMusic(size_t index) {
  if (index >= ceremonyMusics.size() || !ceremonyMusics[index]) return;
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->PlayMusic(ceremonyMusics[index], kMusicFade);
  }
}

void LarvaeArenaController::SetAllStandAtAttention(Ref<Transform> lookTarget) {
  for (const Ref<ContestLarvaeBrain>& contestant : contestantLarvae) {
    if (contestant && !contestant->IsDefeated()) contestant->body->StandAtAttention(lookTarget);
  }
}

Ref<Transform> LarvaeArenaController::GetVudeAudioTarget() const {
  // The sound's place falls back in steps: Vude's audio target, then his dialogue source, then the
  // arena itself.
  if (!vudeNpc || !vudeNpc->dialogueSource) return GetTransform();
  const Ref<VPDialogueSource> source = vudeNpc->dialogueSource;
  return source->audioTarget ? source->audioTarget : source->GetTransform();
}

// Globs that stick to the arena itself are of no use to anybody.
void LarvaeArenaController::OnPuppetProjectileImpact(PuppetProjectile& projectile) {
  // The player's ContestLarvaeBrain listens to the same event but takes only globs attached to a
  // VPObject, so the two handlers don't act on the same glob.
  if (projectile.attachType == PuppetProjectile::AttachType::Surface) {
    projectile.ExplodeAndDespawn(true);
  }
}

// Another attempt

void LarvaeArenaController::DoReset() {
  if (playbackState == PlaybackState::NotPlaying) return;
  // Changed before the rest, so a second call returns at once and IsPermitted stops refusing
  // abilities.
  playbackState = PlaybackState::NotPlaying;
  ClearScores();
  barkPlayer.DoReset();
  for (const Ref<LarvaeArenaStoplight>& light : disciplineStoplights) {
    if (light) light->SetState(LarvaeArenaStoplight::State::AllOff);
  }
  for (size_t i = 0; i < contestantLarvae.size() && i < larvaeStartingTransforms.size(); ++i) {
    const Ref<ContestLarvaeBrain> contestant = contestantLarvae[i];
    if (!contestant) continue;
    // Each larva goes back to the place saved at waking and is marked as spawned before its brain
    // resets. Defeated larvae are included, since everybody takes part in the next attempt.
    contestant->body->Teleport(larvaeStartingTransforms[i], true);
    contestant->baseBrain->SetSpawned(true);
    contestant->baseBrain->DoReset();
  }
  if (frenzyMinigame) frenzyMinigame->DoReset();
  if (disciplineMinigame) disciplineMinigame->DoReset();
  if (combatMinigame) combatMinigame->DoReset();
  if (closingCeremony) closingCeremony->DoReset();
  if (const Ref<ContestLarvaeBrain> player = GetPlayerLarvae()) {
    // Comes after the brains and rounds have been reset, so that the player's larva ends up
    // charmed, as SequenceBody also makes it at the start.
    player->body->ApplyCharmedState(true, false);
  }
}

}  // namespace vp
