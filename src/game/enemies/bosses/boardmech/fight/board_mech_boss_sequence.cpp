/*
 * Runs the fight around the boss: spoken lines, music, respawn points, traps, enemy groups, the
 * look of the arena and the ending. The boss's tasks report combat events and prop surges to it,
 * and it reads the brain's emotion and the head's state in return. EveryFrame handles what changes
 * steadily, such as volumes and the respawn point, while coroutines in the global container carry
 * the spawn loop and the finale. The environment is changed by a callback registered with the room
 * manager while the sequence is enabled. That callback works from timestamps that DoPropSurge
 * leaves behind.
 */
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/collections/random_choice.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {

namespace {

// A line that has played stays blocked for a random 60 to 80 seconds, separately for each combat
// event.
constexpr float kMinBarkCooldown = 60.0f;
constexpr float kMaxBarkCooldown = 80.0f;
// A full fade between silence and full volume takes 1 / 0.75, about 1.3 seconds.
constexpr float kMusicFadePerSecond = 0.75f;
constexpr float kRespawnCheckSeconds = 2.0f;
// Random draws per round. If none of them fits, the round spawns nothing and the loop waits for
// the next.
constexpr int kSpawnTries = 8;
constexpr float kSpawnClearance = 25.0f;
/// Once Zodida is back, the groups come three times as fast.
constexpr float kRescuedSpawnShare = 0.33f;
constexpr float kMinTrapDelay = 2.5f;
constexpr float kMaxTrapDelay = 10.0f;
// Limits the glitch sound to 20 a second, however fast the props switch.
constexpr float kMinGlitchSoundSpacing = 0.05f;
// Weight of the glitch look outside a surge, so a degrading arena never looks quite normal.
constexpr float kSurgeLeastWeight = 0.2f;
constexpr std::string_view kEnviroProcessName = "BoardMechBossSequence";
constexpr float kTempleLaserSeconds = 1.0f;
constexpr float kVictoryMusicFade = 1.0f;
constexpr float kHackedSongSeconds = 8.5f;
/// The data eater comes from this far off, within this angle below the head's level.
constexpr float kChargeDistance = 400.0f;
constexpr float kChargeMaxDegrees = 7.5f;
constexpr float kChargeSpeed = 4.0f;

}  // namespace

VP_DESCRIBE(BoardMechBossSequence, VPScriptedSequence) {
  VP_FIELDS(bossBrain, enemySpawners, malletTraps, fightRespawns, enemySpawnInterval,
            sfxMuffledByDialogueModifier, foregroundSfxMuffledByDialogueModifier,
            glitchPropSwitchInterval, perlinSpeedMult, perlinLerpPow, glitchPropSurgeCurve,
            outOfSurgeSlowFactor, surgeDurRange, bc_CombatBarks, dg_FinalTankDestroyed,
            glitchEnviroProps, scratchEnviroProps, stealthMusics, aggroedMusics, dataEater,
            toEpilogueMilestone, zaduvaConfrontationMusic, sfx_TempLaserZaduva,
            sfx_EnviroPropGlitch, sfx_DegredationSurge, sfx_HackedPuppetSong, phase,
            isRezovudovRescued, isZodidaRescued, environmentState);
  VP_FIELDS(ambientDeSpline, pilotableHeadsetSpawn, roroSonarScannable, fakeHangarZozivo,
            fakeRadioZozivo, fakeRadioZavod, fakeRadioZodida, fakeRadioRezovudov, zavodNpc,
            vudavSpawnPoint, bossRain, roommateHangarSpawnPoints, cb_ZozivoDripInHeadset,
            cb_ZozivoDripDock, cb_DripExitsHeadset, cb_DripArrivesAtControls, cb_BoardMechAwakens,
            cb_MadHrnOverRadio, cb_MadHrnBoardRoro, cb_FightStage2Begin, cb_ZavodOverRadio,
            cb_ZavodBoardsRoro, cb_EnterBMechInstruction, cb_PlayerBoardsHead,
            cb_ZaduvaTempleConfrontation, zaduvaConfrontationTimeline, hu_zozivoUpdates,
            hu_RemindClimbOnHead, sfx_ZavodHit, sfx_RadioStatic, sfx_WorldDestructionRumbling);
  VP_OPERATIONS(DisableAndKillEnemies, DoPropSurge, SpawnTraps, TriggerDataEaterVictory);
  VP_READOUT("phase", self.phase);
  VP_READOUT("hasTriggeredDataEater", self.hasTriggeredDataEater);
}

bool BoardMechBossSequence::IsRadioUpdateTalking() const {
  return zozivoRadioUpdates && zozivoRadioUpdates->activeInterrupt &&
         zozivoRadioUpdates->activeInterrupt->IsPlayingOrScheduled();
}

// While this is true NoticeEvent stays silent, so combat lines do not talk over the story.
bool BoardMechBossSequence::IsDialogueUnderWay() const {
  return (activeConvo && activeConvo->IsActive()) || IsRadioUpdateTalking();
}

// Events are dropped, not queued: one that comes during dialogue or its own cooldown is lost.
// Breaking the last weak spot plays its own dialogue in place of a combat line.
void BoardMechBossSequence::NoticeEvent(CombatEvent evt) {
  if (IsDialogueUnderWay() || !IsBarkCooledDown(evt)) return;
  if (evt == CombatEvent::PlayerBreaksWeakSpot && bossBrain &&
      bossBrain->GetNumIntactWeakSpots() == 0) {
    if (dg_FinalTankDestroyed) dg_FinalTankDestroyed->PlayImmediately(true);
    return;
  }
  const Ref<VPBarkContainer> barks = bc_CombatBarks.at(static_cast<size_t>(evt));
  if (!barks) return;
  const InterruptDataPtr interrupt = barkPlayer.TryInterrupt(barks, false, true, false);
  // The cooldown starts only if the line really plays or is scheduled, so a refused attempt does
  // not block the event for a minute.
  if (interrupt && interrupt->IsPlayingOrScheduled()) {
    ResetBarkCooldown(evt, Random::Range(kMinBarkCooldown, kMaxBarkCooldown));
  }
}

// A negative duration allows the event at once. Otherwise it counts from now: 70 seconds set at
// time 100 block the event until 170.
void BoardMechBossSequence::ResetBarkCooldown(CombatEvent evt, float cooldownDur) {
  nextBarkAllowedTses.at(static_cast<size_t>(evt)) =
      cooldownDur < 0.0f ? 0.0f : VPTimeInfo::Now() + cooldownDur;
}

bool BoardMechBossSequence::IsBarkCooledDown(CombatEvent evt) const {
  return VPTimeInfo::Now() >= nextBarkAllowedTses.at(static_cast<size_t>(evt));
}

void BoardMechBossSequence::DisableAndKillEnemies() {
  // The loop stops first, so that it cannot refill a group that has just been killed.
  enemySpawnLoop.StopIfActive();
  for (const Ref<BaseEnemyGroup>& group : enemySpawners) {
    if (group) group->KillAll();
  }
}

// Enabling

void BoardMechBossSequence::WhenEnabled() {
  VPScriptedSequence::WhenEnabled();
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The callback holds a bare pointer to this object, so WhenDisabled has to remove it, under
    // the same owner and name.
    rooms->AddPostProcessToStack(
        *this, std::string(kEnviroProcessName),
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          ApplyEnviroPropsProcessing(inside, outside);
        },
        0);
  }
  VPAbilityPermission::Instance().AddRestricter(this);
}

void BoardMechBossSequence::WhenDisabled() {
  VPScriptedSequence::WhenDisabled();
  // When the application quits, the shared managers may already be gone, so they are left alone.
  if (VPTimeInfo::HasApplicationQuit()) return;
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kEnviroProcessName);
  }
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

// Only the abilities named here are restricted. The rescue flags are read on each query, so a
// rescue unlocks its tool without any further call.
bool BoardMechBossSequence::IsPermitted(VPRestrictableAbility ability) const {
  switch (ability) {
    case VPRestrictableAbility::HackingGloveTool:
      return isRezovudovRescued;
    case VPRestrictableAbility::PuppetTool:
      return false;
    case VPRestrictableAbility::ElectroBoxingGlove:
      return isZodidaRescued;
    default:
      return true;
  }
}

// Every frame

void BoardMechBossSequence::EveryFrame() {
  MuffleUnderDialogue(Time::Delta());
  MoveMusicVolumes(Time::Delta());
  // During the intro the respawn point is left as it was; the choice by distance starts with the
  // fight proper.
  if (phase > FightPhase::Intro) ChooseRespawnPoint();
}

// Both tracks play together and only their volumes move, each towards its own goal. Low-key music
// raises the stealth track, otherwise the aggroed one rises, and once the player is inside the
// head both fade out. At 60 frames a second a step is 0.0125, so a full fade takes 80 frames.
void BoardMechBossSequence::MoveMusicVolumes(float deltaTime) {
  const bool entered = bossBrain && bossBrain->body && bossBrain->body->headController &&
                       bossBrain->body->headController->HasPlayerEntered();
  const float step = kMusicFadePerSecond * deltaTime;
  if (stealthMusicEmitter) {
    float& volume = stealthMusicEmitter->GetBackingData().volume;
    volume = Math::MoveTowards(volume, useLowKeyMusic && !entered ? 1.0f : 0.0f, step);
  }
  if (aggroedMusicEmitter) {
    float& volume = aggroedMusicEmitter->GetBackingData().volume;
    volume = Math::MoveTowards(volume, useLowKeyMusic || entered ? 0.0f : 1.0f, step);
  }
}

// Picks the respawn point farthest from the boss, at most once every 2 seconds. It needs the brain
// and its body to be set.
void BoardMechBossSequence::ChooseRespawnPoint() {
  const float now = VPTimeInfo::Now();
  if (now - lastRespawnDistanceCheckTs < kRespawnCheckSeconds || fightRespawns.empty()) return;
  lastRespawnDistanceCheckTs = now;
  const Vec3 boss = bossBrain->body->CharacterRoot->GetPosition();
  Ref<VPSpawnPoint> farthest;
  // Starts below any real distance, so the first point is taken even if the boss stands right on
  // it. Squared distances are enough for comparing.
  float farthestDistance = -1.0f;
  for (const Ref<VPSpawnPoint>& point : fightRespawns) {
    const float distance = DistanceSquared(point->GetTransform()->GetPosition(), boss);
    if (distance > farthestDistance) {
      farthestDistance = distance;
      farthest = point;
    }
  }
  const Ref<VPSpawnManager> manager = VPSpawnManager::Instance;
  // The manager is told only of a change, not at every check.
  if (manager && manager->GetOverrideSpawn() != farthest) {
    VPSpawnManager::SetOverrideSpawnPoint(farthest, false);
  }
}

// Music

void BoardMechBossSequence::PlayMusicForPhase(FightPhase newPhase) {
  const auto index = static_cast<size_t>(newPhase);
  // A phase past the lists from content changes nothing.
  if (index >= stealthMusics.size() || !stealthMusics[index]) return;
  // Both old tracks stop before either new one starts, so two phases never sound together.
  for (Ref<VPAudio::VPAudioEmitter>* emitter : {&stealthMusicEmitter, &aggroedMusicEmitter}) {
    if (*emitter && (*emitter)->IsPlayingOrPaused()) (*emitter)->Stop();
  }
  stealthMusicEmitter = stealthMusics[index]->PlayOnSelf();
  // The aggroed track is optional: without one the emitter is null and MoveMusicVolumes leaves it
  // out.
  aggroedMusicEmitter = index < aggroedMusics.size() && aggroedMusics[index]
                            ? aggroedMusics[index]->PlayOnSelf()
                            : nullptr;
}

// Sets only the flag; the change is heard as MoveMusicVolumes fades the tracks over the next
// frames.
void BoardMechBossSequence::UpdateMusic(BoardMechBossBrain::Emotion boardEmotion) {
  useLowKeyMusic = boardEmotion == BoardMechBossBrain::Emotion::Inactive ||
                   boardEmotion == BoardMechBossBrain::Emotion::SearchingForPlayer;
}

// Conversations

void BoardMechBossSequence::StopActiveConvo() {
  if (activeConvo && activeConvo->IsPlaying()) activeConvo->Stop();
}

std::shared_ptr<VPConversationBeatInstance> BoardMechBossSequence::ReplaceActiveConvo(
    Ref<VPConversationBeatData> newData) {
  // The running conversation stops even if there is no beat to follow it.
  StopActiveConvo();
  // A beat missing from content is skipped rather than holding the fight.
  activeConvo = newData ? newData->Play(this, nullptr, false, false) : nullptr;
  return activeConvo;
}

RoutineHandle BoardMechBossSequence::ReplaceActiveConvoAndAwait(
    Ref<VPConversationBeatData> newData) {
  const std::shared_ptr<VPConversationBeatInstance> convo = ReplaceActiveConvo(newData);
  // A skipped beat gives an empty coroutine, so callers can wait on the result either way.
  return convo ? convo->playbackCoroutine : GlobalCoroutineContainer::EmptyCoroutine();
}

// Traps and enemies

void BoardMechBossSequence::SpawnTraps() {
  // Works once per sequence, so several callers may ask for the traps without respawning them.
  if (areTrapsSpawned) return;
  areTrapsSpawned = true;
  for (size_t i = 0; i < malletTraps.size(); ++i) {
    const Ref<BoardMechMalletTrap>& trap = malletTraps[i];
    trap->TryInitialize();
    // The first trap appears without delay, so the player has one to use from the start; the
    // others follow at random within 2.5 to 10 seconds.
    trap->RespawnOnDelay(i == 0 ? 0.0f : Random::Range(kMinTrapDelay, kMaxTrapDelay));
  }
}

RoutineHandle BoardMechBossSequence::StartEnemySpawnLoop() {
  // Stops an earlier loop, so that starting again does not double the rate of enemies.
  enemySpawnLoop.StopIfActive();
  enemySpawnLoop = GlobalCoroutineContainer::AddThread(C_EnemySpawnLoop(), this);
  return enemySpawnLoop;
}

Routine BoardMechBossSequence::C_EnemySpawnLoop() {
  for (;;) {
    if (enemySpawners.empty()) {
      // Logged once, but the loop goes on waiting and looks at the list again each round.
      if (!hasWarnedOfNoSpawners) Log::Error("{} has no enemy groups to spawn", GetName());
      hasWarnedOfNoSpawners = true;
    } else {
      const Ref<VPMech> mech = VPGlobals::GetMech();
      for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
        // Draws may repeat, so 8 tries do not promise that 8 different groups were looked at.
        const Ref<BaseEnemyGroup>& group = enemySpawners[Random::Index(enemySpawners.size())];
        const Vec3 at = group->GetTransform()->GetPosition();
        const bool clearOfMech =
            !mech || Distance(at, mech->motionRoot->GetPosition()) >= kSpawnClearance;
        const bool clearOfLast =
            !lastSpawnPosition || Distance(at, *lastSpawnPosition) >= kSpawnClearance;
        // A group is used only if none of its enemies live and it is at least 25 away from both
        // the mech and the last spawn. With no mech, or before the first spawn, that part of the
        // test passes.
        if (group->GetNumLivingEnemies() > 0 || !clearOfMech || !clearOfLast) continue;
        group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns);
        lastSpawnPosition = at;
        break;
      }
    }
    // Worked out anew each round, so a rescue shortens the next wait: 30 seconds would become 9.9.
    const float interval =
        isZodidaRescued ? kRescuedSpawnShare * enemySpawnInterval : enemySpawnInterval;
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(interval, this);
  }
}

void BoardMechBossSequence::OnDataEaterMouthCollision(ObjectTrigger& /*reporter*/,
                                                      Collider& hitCollider,
                                                      ObjectTrigger::ImpactType /*collisionType*/) {
  Ref<IBoardMechHitReceiver> receiver;
  // Whatever the mouth touches that can take a boss hit is shattered outright, without going
  // through ReceiveHit; other colliders are ignored.
  if (IBoardMechHitReceiver::TryGetFromCollider(&hitCollider, receiver)) {
    receiver->Shatter(std::nullopt);
  }
}

// The end of the fight

void BoardMechBossSequence::LaserZaduvaTemple(const VPDialogueAction& /*action*/) {
  const Ref<BoardMechHead> head = bossBrain->body->headController;
  // The mainframe plug starts to count only from this point in the dialogue, and a twist can begin
  // the finale while the laser is still running.
  head->mainframePlugKey->OnPlugTwist.Add(*this, &BoardMechBossSequence::TriggerDataEaterVictory);
  if (sfx_TempLaserZaduva) sfx_TempLaserZaduva->PlayEvent(head->GetTransform());
  GlobalCoroutineContainer::AddThread(C_LaserZaduva(), this);
}

Routine BoardMechBossSequence::C_LaserZaduva() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) co_return;
  // The cut comes before the laser, and exterior control is released only after the laser's one
  // second has passed.
  mech->transitioner->HardCutToData(false);
  const Ref<BoardMechHead> head = bossBrain->body->headController;
  co_yield mech->iris->LazerTarget(head->zaduvaTemple->GetTransform()->GetPosition(),
                                   kTempleLaserSeconds);
  mech->locomotion->SetIsUnderExteriorControl(false, true, false, false);
}

void BoardMechBossSequence::TriggerDataEaterVictory() {
  // The finale can be started by the plug or as a listed operation, so the flag, set before
  // anything else, makes sure it runs once.
  if (hasTriggeredDataEater) return;
  hasTriggeredDataEater = true;
  bossBrain->body->headController->mainframePlugKey->OnPlugTwist.Remove(
      *this, &BoardMechBossSequence::TriggerDataEaterVictory);
  GlobalCoroutineContainer::AddThread(C_DataEaterVictory(), this);
}

Routine BoardMechBossSequence::C_DataEaterVictory() {
  const Ref<BoardMechHead> head = bossBrain->body->headController;
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    // Only the confrontation music is stopped; if something else is playing by now it goes on.
    if (zaduvaConfrontationMusic && music->GetCurrentMusicEvent() == zaduvaConfrontationMusic) {
      music->StopMusic(kVictoryMusicFade);
    }
  }
  if (sfx_HackedPuppetSong) {
    const Ref<VPAudio::VPAudioEmitter> song = sfx_HackedPuppetSong->PlayEvent(
        head->mainframePlugKey->GetTransform()->GetPosition(), VPSpaces::World);
    GlobalCoroutineContainer::AddThread(head->C_RunHackedSpeakerEffect(song), head);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHackedSongSeconds, this);

  // Read after the song, so the charge is aimed from where the head is now.
  const Transform& headTransform = *head->GetTransform();
  const Vec3 forward = headTransform.GetForward();
  const Vec3 level = Vec3(forward.x, 0.0f, forward.z).Normalized();
  // Points out behind the head, with its tilt limited to 7.5 degrees from level. With the head
  // facing level along +z the start is 400 back along z; with it tipped 30 degrees up, the limit
  // puts the start about 52 below the head instead of 200.
  const Vec3 from = -ZoExtensions::ClampAngleFromNormal(forward, level, kChargeMaxDegrees);
  const Vec3 start = headTransform.GetPosition() + from * kChargeDistance;
  dataEater->Teleport(
      VPTransform(start, Quat::LookRotation((headTransform.GetPosition() - start).Normalized())));
  // Opens a scream that lasts through the charge; CloseUnfinishedScream ends it below.
  dataEater->Scream(false, true);
  auto charge = std::make_shared<DataEater::MoveTask>();
  charge->goal = VPSpatialTarget(head->GetTransform());
  charge->speedModifier = kChargeSpeed;
  dataEater->AssignMoveTask(charge);
  while (charge->IsRunning()) co_yield Wait::NextFrame();
  dataEater->CloseUnfinishedScream(false, true);
  if (toEpilogueMilestone) toEpilogueMilestone->LoadMilestone();
}

// Environment

void BoardMechBossSequence::DoPropSurge() {
  // Only records when the surge began and how long it lasts; ApplyEnviroPropsProcessing turns that
  // into the visible effect. A new surge during an old one restarts it.
  const float now = VPTimeInfo::Now();
  degredationSurgeTs = now;
  float clipLength = 0.0f;
  if (sfx_DegredationSurge && sfx_DegredationSurge->data && sfx_DegredationSurge->data->clipData &&
      sfx_DegredationSurge->data->clipData->clip) {
    clipLength = sfx_DegredationSurge->data->clipData->clip->GetLength();
  }
  // Dated ahead to the end of the surge clip, which silences the single glitch sounds beneath it.
  // A 3-second clip started at time 100 holds them back until 103.05; without a clip only the
  // usual spacing applies.
  lastEnviroPropSfxTs = now + clipLength;
  degredationSurgeDur = Random::Range(surgeDurRange.min, surgeDurRange.max);
  if (sfx_DegredationSurge) sfx_DegredationSurge->PlayEvent(GetTransform(), 0.0f, true);
}

void BoardMechBossSequence::ApplyEnviroPropsProcessing(EnvironmentProperties& /*insideProps*/,
                                                       EnvironmentProperties& outsideProps) {
  const float now = VPTimeInfo::Now();
  // How far the surge has got: 2 seconds into a 4-second one gives 0.5. Before the first surge the
  // duration is 0, which would leave nothing to divide by, so it stays 0.
  const float surge =
      degredationSurgeDur > 0.0f
          ? Math::InverseLerp(degredationSurgeTs, degredationSurgeTs + degredationSurgeDur, now)
          : 0.0f;
  const float a = glitchPropSurgeCurve.Evaluate(surge);
  // The share left for the calm look. It slows the switching below and carries the emotion's
  // colours, so a strong surge pushes those aside.
  const float b = 1.0f - a;
  if (environmentState == EnvironmentState::Degrading && !glitchEnviroProps.empty() &&
      scratchEnviroProps) {
    // Smooth noise picks a place within the interval range, so the pace of the flicker drifts and
    // does not jump at random.
    float interval = glitchPropSwitchInterval.Lerp(
        std::pow(Noise::Perlin(now * perlinSpeedMult, 0.0f), perlinLerpPow));
    // Outside a surge the props switch more slowly. With an interval of 0.2 and a slow factor of
    // 5, a = 1 keeps 0.2, a = 0.5 gives 0.6 and a = 0 gives 1.0.
    interval = Math::Lerp(interval, interval * outOfSurgeSlowFactor, b);
    // A negative index means nothing has been picked yet, so the first pass picks at once. The old
    // index is kept because the blend below starts from it.
    if (enviroPropIdx < 0 || now >= lastEnviroPropChangeTs + interval) {
      lastEnviroPropChangeTs = now;
      lastEnviroPropIdx = enviroPropIdx;
      ExtensionMethods::GetRandom(glitchEnviroProps, enviroPropIdx);
      if (now - lastEnviroPropSfxTs >= kMinGlitchSoundSpacing) {
        lastEnviroPropSfxTs = now;
        if (sfx_EnviroPropGlitch) sfx_EnviroPropGlitch->PlayOnSelf();
      }
    }
    const auto count = static_cast<int>(glitchEnviroProps.size());
    // On the first pick the previous index is still negative, and the clamp turns it into 0.
    const auto from = static_cast<size_t>(Math::Clamp(lastEnviroPropIdx, 0, count - 1));
    const auto to = static_cast<size_t>(Math::Clamp(enviroPropIdx, 0, count - 1));
    // Fades from the old props to the new over the interval, in a scratch object so that the
    // shared content stays unchanged.
    scratchEnviroProps->Blend(
        *glitchEnviroProps[from], *glitchEnviroProps[to],
        Math::InverseLerp(lastEnviroPropChangeTs, lastEnviroPropChangeTs + interval, now));
    // The weight runs from 0.2 in calm to 1 at the height of a surge; a = 0.5 gives 0.6.
    outsideProps.Blend(outsideProps, *scratchEnviroProps, Math::Lerp(kSurgeLeastWeight, 1.0f, a));
  }
  if (!bossBrain) return;
  const BoardMechBossBrain::Emotion emotion = bossBrain->GetCurrentEmotion();
  if (emotion == BoardMechBossBrain::Emotion::Inactive) return;
  const auto index = static_cast<size_t>(emotion);
  // The emotion is laid over the glitch look. With a = 0.75 and a full brain blend it still weighs
  // 0.25, and at a = 1 it vanishes.
  const float weight = b * bossBrain->enviroPropsBlend;
  if (const Ref<EnvironmentProperties>& props = bossBrain->emotionEnviroProps.at(index)) {
    outsideProps.Blend(outsideProps, *props, weight);
  } else if (bossBrain->body && bossBrain->body->headController) {
    // An emotion without props of its own only tints the scene light with its eye colour.
    outsideProps.sceneLightColor =
        Lerp(outsideProps.sceneLightColor,
             bossBrain->body->headController->emotionEyeColors.at(index), weight);
  }
}

}  // namespace vp
