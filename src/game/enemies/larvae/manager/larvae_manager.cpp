/*
 * Plays the larva sounds through limiters, sets up the larva pool, and switches ambient spawning
 * off and on. On waking it builds one limited player for each sound event below its object, in one
 * map for loops and another for one-shots, and each play or stop call checks the event's kind
 * before it looks in the matching map. Spawning hangs on a count of bans: each ban shuts down the
 * active ambient groups and remembers them, and the lift that brings the count to zero starts them
 * again.
 */
#include "game/enemies/larvae/manager/larvae_manager.h"

#include "engine/scene/prelude.h"
#include "game/audio/limiters/limited_audio_players.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_pool.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(LarvaeManager, Component) {
  VP_FIELDS(invasionManager, arenaMetadata, larvaeTemplate, poolParent, larvaePoolStartingInstances,
            audioLimiterMaxLoops, audioLimiterIntervalDuration, audioLimiterMaxInInterval,
            audioLimiterTaperAsApproachMax, sfx_OnSpawn, sfx_OnDeath, sfx_OnInvade, sfx_GrabbedLoop,
            sfx_BurrowSound, sfx_SwallowSound, sfx_NoticePlayer, sfx_AggressiveGrowlLoop,
            sfx_WarnBite, sfx_LeapAttack, sfx_LatchOnMech, sfx_BoringIntoMechLoop, sfx_InfestTool,
            sfx_EvictedFromInfested, sfx_MissLeap, sfx_EnterPot, sfx_BiteFinger, sfx_NoticePuppet,
            sfx_SingAlongWithPuppet, sfx_BecomeCharmed, sfx_CharmedSiccedOnTarget, sfx_CharmedLeap,
            sfx_CharmedMissLeap, sfx_CharmedLatchOnEnemy, sfx_CharmedDie, sfx_CharmedFollowLoop,
            sfx_CharmedFetchLoop, sfx_PresentFetchedObj, onLarvaeAggroed, onLarvaeCharmed,
            onLarvaeLatchOnMech, onLarvaeKilledInCombat);
  VP_OPERATIONS(TryKillAllLarvae, SetLarvaeSpawnersEnabled);
  VP_READOUT("numCharmedLarvae", static_cast<int>(self.GetCharmManager().charmedLarvae.size()));
  VP_READOUT("numActiveGlobs", static_cast<int>(self.GetCharmManager().activeProjectiles.size()));
}

// The charm manager exists from construction on, so GetCharmManager and the readouts can
// dereference it even before WhenWoken has run.
LarvaeManager::LarvaeManager() : charmManager(std::make_unique<CharmedLarvaeManager>()) {}

// Defined here because the unique_ptr members need complete types to delete what they own, and the
// header only declares those types.
LarvaeManager::~LarvaeManager() = default;

Ref<LarvaeManager> LarvaeManager::I() {
  // Null while there are no player globals, so callers have to check the result.
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->larvaeManager : nullptr;
}

void LarvaeManager::WhenWoken() {
  // The channel has to be set before CreateLimiters, which hands it to every player.
  limiterChannel = WrenChannelHandle("Larvae Audio Limiter");
  CreateLimiters();
  InitializePool();
  larvaeTemplateBrain = larvaeTemplate->FindComponent<EnemyLarvaeBrain>();
  larvaeTemplateBody = larvaeTemplate->FindComponent<LarvaeBody>();
}

void LarvaeManager::CreateLimiters() {
  // The maps hold just the events found under this object at waking; an event that sits elsewhere
  // ends in the Fail of FindEventPlayer or FindLoopPlayer when it is played.
  for (const Ref<VPAudioEvent> event : GetSceneObject()->FindAllInChildren<VPAudioEvent>()) {
    if (sfxEventPlayers.contains(event) || sfxLoopPlayers.contains(event)) {
      Fail("{0} is listed twice among the larva sounds", event->GetName());
    }
    // Each event gets a player of its own, with the same settings for all, and lands in exactly
    // one of the two maps.
    if (IsLoopEvent(*event)) {
      sfxLoopPlayers.emplace(
          event, std::make_unique<LimitedAudioLoopPlayer>(
                     event, audioLimiterMaxLoops, audioLimiterTaperAsApproachMax,
                     audioLimiterIntervalDuration, audioLimiterMaxInInterval, limiterChannel));
    } else {
      sfxEventPlayers.emplace(event, std::make_unique<LimitedAudioEventPlayer>(
                                         event, audioLimiterIntervalDuration,
                                         audioLimiterMaxInInterval, limiterChannel));
    }
  }
}

void LarvaeManager::InitializePool() {
  // Runs from WhenWoken and possibly earlier from outside. Whichever call comes first makes the
  // pool, and later ones keep it, so that holders of the shared pointer do not end up with a
  // different pool.
  if (pool) return;
  pool = std::make_shared<LarvaePool>(larvaePoolStartingInstances, /*stretchy=*/true,
                                      larvaeTemplate, poolParent);
}

// The event's data decides the kind, not the name of the field that holds it. Sorting and lookup
// both rely on this answer, so it must not change after waking, or the lookup would search the
// wrong map.
bool LarvaeManager::IsLoopEvent(const VPAudioEvent& event) const {
  return event.GetData().ShouldLoop();
}

LimitedAudioEventPlayer* LarvaeManager::FindEventPlayer(const Ref<VPAudioEvent>& event) {
  const auto found = sfxEventPlayers.find(event);
  if (found == sfxEventPlayers.end()) Fail("{0} is not one of the larva sounds", event->GetName());
  return found->second.get();
}

LimitedAudioLoopPlayer* LarvaeManager::FindLoopPlayer(const Ref<VPAudioEvent>& event) {
  const auto found = sfxLoopPlayers.find(event);
  if (found == sfxLoopPlayers.end()) Fail("{0} is not one of the larva sounds", event->GetName());
  return found->second.get();
}

Ref<LarvaeManager::Emitter> LarvaeManager::TryPlaySfx(Ref<VPAudioEvent> event, Vec3 position,
                                                      VPSpaces space, float fadeInTime) {
  // Checked before the lookup, because a loop event is missing from the one-shot map and would run
  // into Fail instead of this logged error.
  if (IsLoopEvent(*event)) {
    Log::Error(
        "LarvaeManager.TryPlaySfx called with loop event {0}. Loop events must use "
        "TryPlayLoopSfx",
        ZoExtensions::GetHierarchyAsString(*event, 1));
    return nullptr;
  }
  return FindEventPlayer(event)->TryPlay(position, space, fadeInTime);
}

Ref<LarvaeManager::Emitter> LarvaeManager::TryPlaySfx(Ref<VPAudioEvent> event,
                                                      Ref<Transform> target, float fadeInTime) {
  if (IsLoopEvent(*event)) {
    Log::Error(
        "LarvaeManager.TryPlaySfx called with loop event {0}. Loop events must use "
        "TryPlayLoopSfx",
        ZoExtensions::GetHierarchyAsString(*event, 1));
    return nullptr;
  }
  return FindEventPlayer(event)->TryPlay(target, fadeInTime);
}

Ref<LarvaeManager::Emitter> LarvaeManager::TryPlayLoopSfx(Ref<VPAudioEvent> event,
                                                          int& emitterHandle, Ref<Transform> target,
                                                          float fadeInTime) {
  if (!IsLoopEvent(*event)) {
    Log::Error("LarvaeManager.{0} called with {1} event {2}. Non-loop events must use {3}",
               "TryPlayLoopSfx", event->GetData().eventType,
               ZoExtensions::GetHierarchyAsString(*event, 1), "TryPlaySfx");
    // The caller's handle is overwritten on this path too, so it does not keep a number from an
    // earlier loop.
    emitterHandle = -1;
    return nullptr;
  }
  return FindLoopPlayer(event)->TryPlay(emitterHandle, target, fadeInTime);
}

Ref<LarvaeManager::Emitter> LarvaeManager::TryPlayLoopSfx(Ref<VPAudioEvent> event,
                                                          int& emitterHandle, Vec3 position,
                                                          VPSpaces space, float fadeInTime) {
  if (!IsLoopEvent(*event)) {
    Log::Error("LarvaeManager.{0} called with {1} event {2}. Non-loop events must use {3}",
               "TryPlayLoopSfx", event->GetData().eventType,
               ZoExtensions::GetHierarchyAsString(*event, 1), "TryPlaySfx");
    emitterHandle = -1;
    return nullptr;
  }
  return FindLoopPlayer(event)->TryPlay(emitterHandle, position, space, fadeInTime);
}

void LarvaeManager::StopLoopSfx(Ref<VPAudioEvent> event, int& emitterHandle) {
  if (!IsLoopEvent(*event)) {
    Log::Error(
        "LarvaeManager.{0} called with {1} event {2}. Non-loop events are not managed and "
        "do not need to be stopped manually",
        "StopLoopSfx", event->GetData().eventType, ZoExtensions::GetHierarchyAsString(*event, 1));
    // The handle stays as it was here; it is reset only after a real stop.
    return;
  }
  FindLoopPlayer(event)->StopEmitter(emitterHandle);
  // Forgets the stopped emitter, so that the caller does not go on using its old handle.
  emitterHandle = -1;
}

void LarvaeManager::SetLarvaeSpawnersEnabled(bool shouldBeEnabled) {
  // Two bans bring the count to 2; the first lift makes it 1 and spawning stays off, the second
  // makes it 0 and the groups return. A lift without a ban stays at 0 instead of going to -1,
  // which would let the next ban go unnoticed.
  spawnBanCount = shouldBeEnabled ? std::max(spawnBanCount - 1, 0) : spawnBanCount + 1;
  isSpawningAllowed = spawnBanCount == 0;
  if (shouldBeEnabled) {
    if (isSpawningAllowed) EnableAmbientSpawners();
  } else {
    // Runs for every ban, not just the first, so groups that became active since the last one are
    // shut down as well.
    DisableAmbientSpawners();
  }
}

void LarvaeManager::EnableAmbientSpawners() {
  // The list is emptied before the walk, so a ban that comes in while groups respawn fills a fresh
  // list and leaves the one being walked alone.
  for (const Ref<AmbientLarvaeSpawnGroup> group : std::exchange(disabledLarvaeSpawners, {})) {
    // A group may have gone away during the ban.
    if (!group) continue;
    group->SetEnabled(true);
    group->EnableAndSpawnAllowRepeats();
  }
}

void LarvaeManager::DisableAmbientSpawners() {
  for (const Ref<AmbientLarvaeSpawnGroup> group :
       FindAllInScenes<AmbientLarvaeSpawnGroup>(Search::ActiveOnly)) {
    // A group noted by an earlier ban is not added again, or the lift would spawn from it twice.
    if (std::ranges::count(disabledLarvaeSpawners, group) == 0) {
      disabledLarvaeSpawners.push_back(group);
    }
    group->SetEnabled(false);
    // Each kill takes the larva off the group's list.
    for (const Ref<VPEnemy> enemy : std::vector(group->GetEnemies())) {
      if (VPEnemyExtensions::IsDefeatedOrNull(enemy)) continue;
      // Other kinds of enemy in the group are left alive.
      if (const Ref<EnemyLarvaeBrain> larva = enemy.As<EnemyLarvaeBrain>()) {
        larva->body->Kill(false, false);
      }
    }
  }
}

void LarvaeManager::TryKillAllLarvae(bool killInterior) {
  // Walks a copy, so that a kill that changes exteriorLarvae cannot upset the loop.
  for (const Ref<EnemyLarvaeBrain> larva : std::vector(exteriorLarvae)) {
    if (!larva || !larva->body) continue;
    // Despite its name the list can hold larvae inside the mech, so they are sorted out by the
    // space their body is in.
    if (!killInterior && larva->body->spaceType == VPSpaces::MechInterior) continue;
    if (larva->IsDefeated()) continue;
    larva->body->Kill(false, false);
  }
}

}  // namespace vp
