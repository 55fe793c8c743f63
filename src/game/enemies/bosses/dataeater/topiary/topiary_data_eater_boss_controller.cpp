/*
 * Runs the boss fight as a chain of routines around one phase value. A start from the tube or from
 * a direct load ends in TryStartSequence; ExecuteSequenceStart then hooks up the listeners and
 * begins the entrance, which moves the phase from Intro to Fighting. From there the brain's health
 * event drives the fight: a surviving worm eats the next lab chunk, and a health below 1 starts
 * the death sequence and the Victory phase. Barks, ability restrictions and audio muffling all
 * read that phase, so the moment at which it changes matters.
 */
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/topiary/data_boss_platform.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_topiary_boss_brain.h"
#include "game/enemies/bosses/dataeater/topiary/edible_lab_chunk_group.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/scrunch/scrunch_manager.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {
namespace {

using Tasks = TaskSystem::AllTaksEnum;

const VPCustomDialogueActionHandle cda_TriggerDataEaterEntrance(
    "TPDE_BossEnter", "The data eater begins moving its way up its entrance spline");

constexpr float kDirectLoadMusicFade = 0.2f;  // seconds
constexpr float kTubeMusicFade = 4.5f;
constexpr float kMidHealthMusicFade = 0.5f;
constexpr float kDeathMusicFade = 1;
constexpr float kEndMusicFade = 0.5f;
constexpr float kEntranceLookSlerp = 0.35f;
constexpr float kEntranceScreamLead = 4;  // seconds between the scream and the first bite
constexpr int kLookingRoommates = 3;      // Daverud, Rezovudov and Vuzi
const Vec3 kRoommateLookPoint{0, 0, 20};
constexpr MinMaxRange kBarkCooldown{35, 65};  // seconds
// At this rate a fade from 1 to 0.45 takes about 0.7 seconds (0.55 / 0.8), whatever the frame
// rate.
constexpr float kMuffleRate = 0.8f;           // volume per second
constexpr float kHealthTierTweenTime = 0.5f;
// Both thresholds are positions along the crash spline, compared with the task's `currentT`, and
// not seconds.
constexpr float kCrashSlowFromT = 0.5f;
constexpr float kCrashSoundAtT = 0.9f;
constexpr float kPostVictoryWait = 1;
constexpr MinMaxRange kExplosionInterval{1, 3};
constexpr float kEnvironmentChangeTime = 2;

}  // namespace

VP_DESCRIBE(TopiaryDataEaterBossController, VPScriptedSequence) {
  VP_FIELDS(bossBody, bossBrain, entranceSpline, larvaeSpawners, labChunkGroups, deathCrashSpline,
            respawningPlatformsRoots, entranceSzaduzo, projectileExpireDuration,
            overrideProjectileVelocityRange, overrideCharmRadius, sfxMuffledByDialogueModifier,
            foregroundSfxMuffledByDialogueModifier, sfxMuffledByBarkModifier, cb_Intro,
            cb_ReactToDataEater, cb_Stage1Defeated, cb_Stage2Defeated, cb_PostFight, bc_CombatBarks,
            fightStartMusic, midHealthMusic, endMusic, sfx_DeathCrash, sfx_Explode, dyingParticles,
            enviProp, endParticles, nearHorizonEnd, farHorizonEnd, nearApexEnd, farApexEnd,
            sceneLightEnd, sceneShadowEnd, shouldSkipIntro);
  VP_OPERATIONS(StartSequenceFromDirectLoad, NoticeEvent, RunDeathSequence);
  VP_OPERATION_AS("EatNextLabBuildingChunk",
                  [](TopiaryDataEaterBossController& self, bool isFromDamage) {
                    self.EatNextLabBuildingChunk(isFromDamage);
                  });
  // Passes no emitter, so the tube routine skips the ambience fade and does the rest as usual.
  VP_OPERATION_AS("StartSequenceFromEntrySpline", [](TopiaryDataEaterBossController& self) {
    self.StartSequenceFromEntrySpline(nullptr);
  });
  VP_READOUT("fightPhase", self.fightPhase);
  VP_READOUT("nextLabChunkEatIndex", self.nextLabChunkEatIndex);
  VP_READOUT("isDying", self.isDying);
}

// Starting.

void TopiaryDataEaterBossController::StartSequenceFromEntrySpline(
    Ref<VPAudio::VPAudioEmitter> preAmbienceEmitter) {
  GlobalCoroutineContainer::AddThread(C_EntryFromGooTube(preAmbienceEmitter), this);
}

// Ties the outdoor look and the old ambience to the ride through the tube, then starts the
// sequence once the mech has left it.
Routine TopiaryDataEaterBossController::C_EntryFromGooTube(
    Ref<VPAudio::VPAudioEmitter> preAmbienceEmitter) {
  // The ride may be joined partway, so progress is measured from here. With a start of 0.2, a
  // `currentT` of 0.6 gives t = 0.5: half the look, and the ambience at half volume.
  const float startT = entranceSzaduzo->currentT;
  fightStartMusic->PlayMusic(kTubeMusicFade);
  while (MechSzaduzo::currentSzaduzo == entranceSzaduzo) {
    const float t = Math::InverseLerp(startT, 1, entranceSzaduzo->currentT);
    bossBrain->SetBaseEnviroPropT(t);
    if (preAmbienceEmitter && preAmbienceEmitter->IsPlaying()) {
      preAmbienceEmitter->GetBackingData().volume = 1 - t;
    }
    co_yield Wait::NextFrame();
  }
  if (preAmbienceEmitter) preAmbienceEmitter->Stop();
  // The last frame in the tube may have stopped short of 1, so the blend is completed here.
  bossBrain->SetBaseEnviroPropT(1);
  TryStartSequence(true);
}

// There is no ride to follow here, so the look goes straight to its final blend and the music uses
// the short fade.
void TopiaryDataEaterBossController::StartSequenceFromDirectLoad() {
  fightStartMusic->PlayMusic(kDirectLoadMusicFade);
  bossBrain->SetBaseEnviroPropT(1);
  TryStartSequence(true);
}

Ref<VPScriptedSequence> TopiaryDataEaterBossController::ExecuteSequenceStart() {
  const Ref<VPScriptedSequence> started = VPScriptedSequence::ExecuteSequenceStart();
  fightPhase = FightPhase::Intro;
  if (const Ref<MilestoneManager> milestones = MilestoneManager::Instance) {
    milestones->SetMilestone(VPMilestone::_125_Topiary_DataEaterFight);
  }

  for (const Ref<Transform>& root : respawningPlatformsRoots) {
    for (const Ref<VPObject>& object : root->FindAllInChildren<VPObject>()) {
      // Objects without a body, or with one that physics moves, are left as they are. The
      // platforms made here are kept so that the death sequence can cancel their respawning.
      if (!object->rb || !object->rb->IsKinematic()) continue;
      const Ref<DataBossPlatform> platform =
          object->GetSceneObject()->AddComponent<DataBossPlatform>();
      platform->Initialize(object);
      platforms.push_back(platform);
    }
  }

  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
    roommates->SetForceAutochoreography(true);
  }

  if (shouldSkipIntro) {
    activeCutsceneRoutine = GlobalCoroutineContainer::AddThread(C_SkipIntro(), this);
  } else {
    // The entrance waits for an action in the dialogue, so the subscription has to exist before
    // the intro conversation starts; otherwise an early action would be missed.
    dgSubscriptions.AddGlobalSubscription(
        cda_TriggerDataEaterEntrance, true, [this](const VPDialogueAction&) {
          activeCutsceneRoutine = GlobalCoroutineContainer::AddThread(C_DramaticEntrance(), this);
        });
    ReplaceConversation(cb_Intro);
  }

  ConfigurePuppetTool();
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->onLarvaeCharmed.Add(*this, &TopiaryDataEaterBossController::OnLarvaCharmed);
    larvae->onLarvaeAggroed.Add(*this, &TopiaryDataEaterBossController::OnLarvaAggroed);
  }
  // Emptied first, so that another start does not list the same mixer group twice and move its
  // volume two steps per frame.
  dialogueMuffledMixers.clear();
  if (const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find()) {
    if (auto group = audio->mixer->GetMixerGroup(VPAudio::VPMixer::BossFightBackgroundFx)) {
      dialogueMuffledMixers.push_back(group);
    }
  }
  bossBrain->onLoseHealth.Add(*this, &TopiaryDataEaterBossController::OnHealthLost);
  for (const Ref<EdibleLabChunkGroup>& group : labChunkGroups) {
    for (const EdibleLabChunkGroup::PathChunk& chunk : group->chunksInPath) {
      // Every group's edible pieces are covered, including those whose turn comes much later. Each
      // path entry must have its `ediblePart` set, as it is used without a check.
      chunk.ediblePart->isGlitchable = false;
    }
  }
  return started;
}

// Swaps in the fight's projectile and charm settings. Without a mech or a puppet tool nothing is
// changed, and `hasSavedPuppetDefaults` keeps its value.
void TopiaryDataEaterBossController::ConfigurePuppetTool() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->puppetTool) return;
  const Ref<PuppetTool> puppet = mech->puppetTool;
  puppet->ConfigureProjectileExpiration(projectileExpireDuration);
  puppet->ConfigureProjectileVisibility(true);
  // The defaults must be read before the overrides are written below, or RestorePuppetTool would
  // put the fight's values back.
  defaultProjectileVelocityRange = puppet->projectileVelocityRange;
  defaultCharmRadius = puppet->larvaeCharmRadius;
  hasSavedPuppetDefaults = true;
  puppet->projectileVelocityRange = overrideProjectileVelocityRange;
  puppet->larvaeCharmRadius = overrideCharmRadius;
}

void TopiaryDataEaterBossController::RestorePuppetTool() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->puppetTool) return;
  const Ref<PuppetTool> puppet = mech->puppetTool;
  puppet->ConfigureProjectileExpiration(-1);
  puppet->ConfigureProjectileVisibility(false);
  // With nothing saved, the stored defaults are just their initial values, such as a charm radius
  // of 0, and must not reach the tool.
  if (!hasSavedPuppetDefaults) return;
  puppet->projectileVelocityRange = defaultProjectileVelocityRange;
  puppet->larvaeCharmRadius = defaultCharmRadius;
}

// The entrance.

Routine TopiaryDataEaterBossController::C_DramaticEntrance() {
  auto entrance = std::make_shared<DataEater::SplineTask>();
  entrance->spline = entranceSpline;
  bossBody->FollowSpline(entrance);
  co_yield entrance->coroutine;

  // Turns the first three roommates towards one fixed point. A roommate who is missing, or lacks a
  // body or locomotion, is skipped without holding up the entrance.
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    for (int i = 0; i < kLookingRoommates; ++i) {
      const Ref<RoommateBrain> roommate = roommates->GetRoommate(i);
      if (!roommate || !roommate->npc || !roommate->npc->locomotion) continue;
      if (const Ref<NpcAttentionController> attention = roommate->npc->locomotion->GetLookAt()) {
        attention->SetTarget(VPSpatialTarget(kRoommateLookPoint), false);
      }
    }
  }
  auto look = std::make_shared<DataEater::LookTask>();
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) look->lookTarget = mech->eyeCenter;
  look->slerpSpeedModifier = kEntranceLookSlerp;
  bossBody->AssignLookTask(look);
  const RoutineHandle scream = bossBody->Scream(false, true);
  // The bite comes 4 seconds after the scream begins, not after it ends; the handle is awaited
  // only afterwards, so that the chunk does not start under the scream.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kEntranceScreamLead, this);

  bossBrain->EatHeadBlockingDetritus();
  co_yield scream;

  bossBody->GetMovePulseSfx()->PlayEvent(bossBody->GetHead());
  co_yield EatNextLabBuildingChunk(false);

  SpawnEveryFourthLarvaeGroup();
  ReplaceConversation(cb_ReactToDataEater);
  TaskSystem::AddTask(Tasks::Data_Defeat_Data_Eater, Time::Now(), TaskSystem::kAppend);
  // Set last on purpose: until now NoticeEvent drops every bark and IsPermitted refuses the
  // restricted abilities, which keeps the player held through the whole entrance.
  fightPhase = FightPhase::Fighting;
}

// The short way into the fight: no spline, no conversation and no task. The scream is not awaited,
// so it runs alongside the first chunk, and the tree is enabled here directly.
Routine TopiaryDataEaterBossController::C_SkipIntro() {
  bossBody->Scream(false, true);
  co_yield EatNextLabBuildingChunk(true);
  SpawnEveryFourthLarvaeGroup();
  bossBrain->EnableBTree();
  fightPhase = FightPhase::Fighting;
}

// Steps through the list by the stride, so ten spawners give indices 0, 4 and 8. A group that is
// null, inactive or culled is passed over, and its neighbour does not stand in for it.
void TopiaryDataEaterBossController::SpawnEveryFourthLarvaeGroup() {
  for (size_t i = 0; i < larvaeSpawners.size(); i += kLarvaeGroupStride) {
    const Ref<BaseEnemyGroup>& group = larvaeSpawners[i];
    if (!group || !group->GetSceneObject()->IsActiveInHierarchy() || group->isCulled) continue;
    group->EnableAndSpawn();
  }
}

RoutineHandle TopiaryDataEaterBossController::EatNextLabBuildingChunk(bool isFromDamage) {
  // An empty handle tells the caller that nothing is left to eat; the index then stays at the size
  // of the list.
  if (nextLabChunkEatIndex >= static_cast<int>(labChunkGroups.size())) return {};
  activeCutsceneRoutine =
      bossBrain->EatLabBuildingChunk(labChunkGroups[nextLabChunkEatIndex], isFromDamage);
  // Advances when the eating starts, not when it ends, so a weak spot lost in the meantime moves
  // on to the following group rather than repeating this one.
  ++nextLabChunkEatIndex;
  return activeCutsceneRoutine;
}

// Conversations and barks.

void TopiaryDataEaterBossController::ReplaceConversation(Ref<VPConversationBeatData> beat) {
  if (activeConvo && activeConvo->IsPlaying()) activeConvo->Stop();
  activeConvo = VPConversationBeatInstance::PlayNewBeat(beat, this, nullptr, false, false);
}

// Lets a bark through when the phase is Fighting, no conversation is active and the event's own
// cooldown has run out. A refused event is dropped, not queued for later.
void TopiaryDataEaterBossController::NoticeEvent(CombatEvent evt) {
  if (fightPhase != FightPhase::Fighting) return;
  if (activeConvo && activeConvo->IsActive()) return;
  const int index = static_cast<int>(evt);
  // Also turns away `COUNT`, whose value 6 is one past the last cooldown slot.
  if (index < 0 || index >= kCombatEventCount) return;
  if (VPTimeInfo::Now() < nextBarkAllowedTses[index]) return;
  if (index >= static_cast<int>(bc_CombatBarks.size())) {
    Log::Error("{}: bc_CombatBarks has no bark container for {}", GetSceneObject()->GetPath(), evt);
    return;
  }
  const InterruptDataPtr interrupt = barkPlayer.TryInterrupt(bc_CombatBarks[index], false, true);
  // The cooldown starts only if the bark really plays or is scheduled, so a failed attempt may be
  // tried again at the next event. A bark at 100 seconds with a roll of 40 blocks its own event
  // until 140, and leaves the other events free.
  if (interrupt && interrupt->IsPlayingOrScheduled()) {
    nextBarkAllowedTses[index] = VPTimeInfo::Now() + kBarkCooldown.RandomInRange();
  }
}

void TopiaryDataEaterBossController::OnLarvaCharmed(EnemyLarvaeBrain& /*larva*/) {
  NoticeEvent(CombatEvent::LarvaeCharmed);
}

void TopiaryDataEaterBossController::OnLarvaAggroed(EnemyLarvaeBrain& /*larva*/) {
  const Ref<ScrunchManager> scrunch = ScrunchManager::instance;
  // Larvae that turn aggressive for another reason than recent scrunching give neither the task
  // nor the bark.
  if (!scrunch || !scrunch->IsRecentlyScrunching()) return;
  TaskSystem::AddTask(Tasks::Data_Charm_Larvae_clear_rubble, Time::Now(), TaskSystem::kAppend);
  NoticeEvent(CombatEvent::ApproachLarvae);
}

// Health.

void TopiaryDataEaterBossController::OnHealthLost(int newHealth) {
  if (newHealth < 1) {
    if (const Ref<VPMusicManager> music = VPMusicManager::Find()) music->StopMusic(kDeathMusicFade);
    RunDeathSequence();
    // Death takes over the worm's movement with its own spline, so no further chunk may be started
    // after it.
    return;
  }
  bossBody->Scream(false, true, bossBrain->sfx_LoseHealthStage);
  EatNextLabBuildingChunk(true);
  if (newHealth == 2) {
    ReplaceConversation(cb_Stage1Defeated);
  } else if (newHealth == 1) {
    ReplaceConversation(cb_Stage2Defeated);
    midHealthMusic->PlayMusic(kMidHealthMusicFade);
  }
}

// Audio.

void TopiaryDataEaterBossController::EveryFrame() {
  if (playbackState == PlaybackState::Playing) UpdateAudioMuffling();
}

// Picks one target volume per frame and moves the effects towards it. A conversation takes
// precedence over a bark, and in the Intro phase conversations do not lower anything.
void TopiaryDataEaterBossController::UpdateAudioMuffling() {
  bool dialogue = false;
  float target = 1;
  if (fightPhase != FightPhase::Intro && activeConvo && activeConvo->IsPlaying()) {
    target = sfxMuffledByDialogueModifier;
    dialogue = true;
  } else if (barkPlayer.IsAnyPlaying()) {
    target = sfxMuffledByBarkModifier;
  }
  const float step = kMuffleRate * Time::Delta();
  for (const auto& group : dialogueMuffledMixers) {
    group->SetVolume(Math::MoveTowards(group->GetVolume(), target, step));
  }
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  if (!audio) return;
  if (auto foreground = audio->mixer->GetMixerGroup(VPAudio::VPMixer::BossFightForegroundFx)) {
    // Foreground effects give way to conversations only; under a bark their target stays 1.
    const float foregroundTarget = dialogue ? foregroundSfxMuffledByDialogueModifier : 1.0f;
    foreground->SetVolume(Math::MoveTowards(foreground->GetVolume(), foregroundTarget, step));
  }
  // The music volume is set to the target at once, while the mixer groups approach it in steps.
  audio->baseMusicVolume = target;
}

void TopiaryDataEaterBossController::RestoreAudioMuffling() {
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  if (!audio) return;
  audio->baseMusicVolume = 1;
  for (const VPAudio::VPMixer name :
       {VPAudio::VPMixer::BossFightBackgroundFx, VPAudio::VPMixer::BossFightForegroundFx}) {
    if (auto group = audio->mixer->GetMixerGroup(name)) group->SetVolume(1);
  }
}

// Restrictions.

void TopiaryDataEaterBossController::WhenEnabled() {
  VPScriptedSequence::WhenEnabled();
  VPAbilityPermission::Instance().AddRestricter(this);
}

void TopiaryDataEaterBossController::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
  VPScriptedSequence::WhenDisabled();
}

// `fightPhase` starts as Intro, so the four abilities below are refused from the beginning until
// the fight opens, and allowed again through Victory.
bool TopiaryDataEaterBossController::IsPermitted(VPRestrictableAbility ability) const {
  if (fightPhase != FightPhase::Intro) return true;
  switch (ability) {
    case VPRestrictableAbility::MechTurnPulleys:
    case VPRestrictableAbility::MechThrottle:
    case VPRestrictableAbility::MechJump:
    case VPRestrictableAbility::ScrunchBud:
      return false;
    default:
      return true;
  }
}

// The death.

RoutineHandle TopiaryDataEaterBossController::RunDeathSequence() {
  return GlobalCoroutineContainer::AddThread(C_RunDeathSequence(), this);
}

Routine TopiaryDataEaterBossController::C_RunDeathSequence() {
  // Comes first, so that NoticeEvent turns away combat barks from here on.
  fightPhase = FightPhase::Victory;
  for (const Ref<DataBossPlatform>& platform : platforms) {
    if (platform) platform->CancelRespawn();
  }
  bossBrain->RunHealthTweenEnviropropsTween(true, kHealthTierTweenTime);
  bossBrain->DisableBTree();
  bossBody->Scream(false, true, bossBrain->sfx_DeathScream);

  // The task is shared with the body, which lets this routine change the speed while the worm is
  // already on the spline.
  auto crash = std::make_shared<DataEater::SplineTask>();
  crash->spline = deathCrashSpline;
  crash->speedModifier = kCrashStartSpeed;
  crash->maxStartSkipDistance = kChunkSplineMaxStartSkip;
  bossBody->FollowSpline(crash);
  GlobalCoroutineContainer::AddThread(DeathVFX(), this);

  bool crashSoundPlayed = false;
  while (crash->IsRunning()) {
    // Slows the worm over the last half of the spline: 5.5 at T = 0.5, about 2.9 at 0.75 and 0.333
    // at the end.
    crash->speedModifier = Math::Lerp(kCrashStartSpeed, kCrashEndSpeed,
                                      Math::InverseLerp(kCrashSlowFromT, 1, crash->currentT));
    // `currentT` stays past 0.9 for many frames on the slow last stretch, so the flag keeps the
    // sound to one play.
    if (!crashSoundPlayed && crash->currentT >= kCrashSoundAtT) {
      crashSoundPlayed = true;
      sfx_DeathCrash->PlayEvent(bossBody->GetHead());
    }
    co_yield Wait::NextFrame();
  }

  bossBrain->EnterDeathState();
  bossBrain->RunHealthTweenEnviropropsTween(false, kHealthTierTweenTime);
  EndVFX();
  // Ends the loop in DeathVFX, which sees the change after its current wait and plays no further
  // burst.
  isDying = false;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPostVictoryWait, this);

  ReplaceConversation(cb_PostFight);
  // Finishing waits for the last conversation, because MarkFinished closes the sequence. If no
  // conversation came up, it finishes at once.
  if (activeConvo) co_yield activeConvo->playbackCoroutine;
  MarkFinished();
}

// Sets off a random burst every 1 to 3 seconds while `isDying` holds. With an empty list it merely
// waits, and the flag still ends it.
Routine TopiaryDataEaterBossController::DeathVFX() {
  isDying = true;
  while (isDying) {
    if (!dyingParticles.empty()) {
      const Ref<ParticleSystem>& burst =
          dyingParticles[Random::Range(0, static_cast<int>(dyingParticles.size()))];
      burst->Play();
      sfx_Explode->GetTransform()->SetPosition(burst->GetTransform()->GetPosition());
      sfx_Explode->PlayOnSelf();
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kExplosionInterval.RandomInRange(), this);
    co_yield Wait::NextFrame();
  }
}

void TopiaryDataEaterBossController::EndVFX() {
  TaskSystem::TaskWasCompleted(Tasks::Data_Charm_Larvae_clear_rubble, Time::Now());
  TaskSystem::TaskWasCompleted(Tasks::Data_Defeat_Data_Eater, Time::Now());
  if (!endParticles->IsActiveSelf()) endParticles->SetActive(true);
  endMusic->PlayMusic(kEndMusicFade);
  GlobalCoroutineContainer::AddThread(EnviromentChange(), this);
}

// Fades six colours of the environment to their end values. Pointers to members let one loop serve
// them all.
Routine TopiaryDataEaterBossController::EnviromentChange() {
  struct Change {
    Color EnvironmentProperties::* colour;
    Color from;
    Color to;
  };
  const std::array<Change, 6> changes{{
      {&EnvironmentProperties::nearHorizonColor, enviProp->nearHorizonColor, nearHorizonEnd},
      {&EnvironmentProperties::farHorizonColor, enviProp->farHorizonColor, farHorizonEnd},
      {&EnvironmentProperties::nearApexColor, enviProp->nearApexColor, nearApexEnd},
      {&EnvironmentProperties::farApexColor, enviProp->farApexColor, farApexEnd},
      {&EnvironmentProperties::sceneLightColor, enviProp->sceneLightColor, sceneLightEnd},
      {&EnvironmentProperties::sceneShadowColor, enviProp->sceneShadowColor, sceneShadowEnd},
  }};
  co_yield ZoExtensions::zoTween(
      this,
      [this, changes](float t) {
        for (const Change& change : changes) {
          (*enviProp).*change.colour = Lerp(change.from, change.to, t);
        }
      },
      kEnvironmentChangeTime);
}

// The end.

void TopiaryDataEaterBossController::CleanUpSequence() {
  for (const Ref<ParticleSystem>& burst : dyingParticles) {
    if (burst && burst->IsPlaying()) burst->Stop();
  }
  // Also stops the burst loop when the sequence is cleaned up before the crash has ended.
  isDying = false;
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SetForceAutochoreography(false);
  }
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->onLarvaeCharmed.RemoveAll(*this);
    larvae->onLarvaeAggroed.RemoveAll(*this);
  }
  // The muffling must not outlive the fight: the music would stay low into later chapters.
  RestoreAudioMuffling();
  VPScriptedSequence::CleanUpSequence();
}

void TopiaryDataEaterBossController::WhenDestroyed() {
  // While the application quits, the tool and the mixer are left alone and just the base teardown
  // runs.
  if (!VPTimeInfo::HasApplicationQuit()) {
    RestorePuppetTool();
    RestoreAudioMuffling();
  }
  VPScriptedSequence::WhenDestroyed();
}

}  // namespace vp
