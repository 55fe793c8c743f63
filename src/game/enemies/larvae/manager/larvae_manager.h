#pragma once

#include <memory>
#include <unordered_map>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class AmbientLarvaeSpawnGroup;
class CharmedLarvaeManager;
class EnemyLarvaeBrain;
class LarvaeArenaMetadata;
class LarvaeBody;
class LarvaeInvasionManager;
class LarvaePool;
class LimitedAudioEventPlayer;
class LimitedAudioLoopPlayer;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// What every larva and everything about larvae reaches: the pool, the charmed larvae, the
/// invasion, the arena's names, the larva sounds (each through a limiter, so that a swarm does not
/// flood the mixer), whether larvae may spawn, and the news about larvae.
class LarvaeManager final : public Component {
 public:
  using Emitter = VPAudio::VPAudioEmitter;

  LarvaeManager();
  ~LarvaeManager() override;

  /// That of the player scene, if there is one.
  static Ref<LarvaeManager> I();

  Ref<LarvaeInvasionManager> invasionManager;
  Ref<LarvaeArenaMetadata> arenaMetadata;
  Ref<SceneObject> larvaeTemplate;
  /// Where larvae made when the pool runs dry go.
  Ref<Transform> poolParent;
  std::vector<Ref<EnemyLarvaeBrain>> larvaePoolStartingInstances;

  // Sounds: each is a child of the manager's object; those named Loop loop.
  Ref<VPAudioEvent> sfx_OnSpawn;
  Ref<VPAudioEvent> sfx_OnDeath;
  Ref<VPAudioEvent> sfx_OnInvade;
  Ref<VPAudioEvent> sfx_GrabbedLoop;
  Ref<VPAudioEvent> sfx_BurrowSound;
  Ref<VPAudioEvent> sfx_SwallowSound;
  Ref<VPAudioEvent> sfx_NoticePlayer;
  Ref<VPAudioEvent> sfx_AggressiveGrowlLoop;
  Ref<VPAudioEvent> sfx_WarnBite;
  Ref<VPAudioEvent> sfx_LeapAttack;
  Ref<VPAudioEvent> sfx_LatchOnMech;
  Ref<VPAudioEvent> sfx_BoringIntoMechLoop;
  Ref<VPAudioEvent> sfx_InfestTool;
  Ref<VPAudioEvent> sfx_EvictedFromInfested;
  Ref<VPAudioEvent> sfx_MissLeap;
  Ref<VPAudioEvent> sfx_EnterPot;
  Ref<VPAudioEvent> sfx_BiteFinger;
  Ref<VPAudioEvent> sfx_NoticePuppet;
  Ref<VPAudioEvent> sfx_SingAlongWithPuppet;
  Ref<VPAudioEvent> sfx_BecomeCharmed;
  Ref<VPAudioEvent> sfx_CharmedSiccedOnTarget;
  Ref<VPAudioEvent> sfx_CharmedLeap;
  Ref<VPAudioEvent> sfx_CharmedMissLeap;
  Ref<VPAudioEvent> sfx_CharmedLatchOnEnemy;
  Ref<VPAudioEvent> sfx_CharmedDie;
  Ref<VPAudioEvent> sfx_CharmedFollowLoop;
  Ref<VPAudioEvent> sfx_CharmedFetchLoop;
  Ref<VPAudioEvent> sfx_PresentFetchedObj;

  Event<EnemyLarvaeBrain&> onLarvaeAggroed;
  Event<EnemyLarvaeBrain&> onLarvaeCharmed;
  Event<EnemyLarvaeBrain&> onLarvaeLatchOnMech;
  Event<EnemyLarvaeBrain&> onLarvaeKilledInCombat;

  /// Every living larva brain, in the order they woke, wherever they are.
  std::vector<Ref<EnemyLarvaeBrain>> exteriorLarvae;

  CharmedLarvaeManager& GetCharmManager() const { return *charmManager; }
  const std::shared_ptr<LarvaePool>& GetPool() const { return pool; }
  bool IsSpawningAllowed() const { return isSpawningAllowed; }
  Ref<EnemyLarvaeBrain> GetLarvaeTemplateBrain() const { return larvaeTemplateBrain; }
  Ref<LarvaeBody> GetLarvaeTemplateBody() const { return larvaeTemplateBody; }

  /// Once: the enemy manager calls it before it takes the pool.
  void InitializePool();

  // Each answers nothing when the limiter refuses, or for an event of the wrong kind.
  Ref<Emitter> TryPlaySfx(Ref<VPAudioEvent> event, Vec3 position, VPSpaces space,
                          float fadeInTime = 0.0f);
  Ref<Emitter> TryPlaySfx(Ref<VPAudioEvent> event, Ref<Transform> target, float fadeInTime = 0.0f);
  /// `emitterHandle` is -1 when refused.
  Ref<Emitter> TryPlayLoopSfx(Ref<VPAudioEvent> event, int& emitterHandle, Ref<Transform> target,
                              float fadeInTime = 0.0f);
  Ref<Emitter> TryPlayLoopSfx(Ref<VPAudioEvent> event, int& emitterHandle, Vec3 position,
                              VPSpaces space, float fadeInTime = 0.0f);
  /// Sets the handle to -1.
  void StopLoopSfx(Ref<VPAudioEvent> event, int& emitterHandle);
  void UpdateSfxStats(Ref<Emitter> /*emitter*/) {}

  /// Bans and lifts the ambient spawning of larvae; a ban kills the ambient groups' larvae at once,
  /// silently. Bans add up, and spawning comes back with the lifting of the last.
  void SetLarvaeSpawnersEnabled(bool shouldBeEnabled);
  /// Silently. Larvae inside the mech only when asked.
  void TryKillAllLarvae(bool killInterior);

  void NotifyLarvaeAggroed(EnemyLarvaeBrain& larva) { onLarvaeAggroed.Raise(larva); }
  void NotifyLarvaeCharmed(EnemyLarvaeBrain& larva) { onLarvaeCharmed.Raise(larva); }
  void NotifyLarvaeLatchesOnMech(EnemyLarvaeBrain& larva) { onLarvaeLatchOnMech.Raise(larva); }
  void NotifyLarvaeKilledInCombat(EnemyLarvaeBrain& larva) { onLarvaeKilledInCombat.Raise(larva); }

 private:
  VP_DESCRIBED(LarvaeManager);

  void WhenWoken() override;

  void CreateLimiters();
  LimitedAudioEventPlayer* FindEventPlayer(const Ref<VPAudioEvent>& event);
  LimitedAudioLoopPlayer* FindLoopPlayer(const Ref<VPAudioEvent>& event);
  bool IsLoopEvent(const VPAudioEvent& event) const;
  void DisableAmbientSpawners();
  void EnableAmbientSpawners();

  int audioLimiterMaxLoops = 6;
  float audioLimiterIntervalDuration = 0.5f;  // seconds
  int audioLimiterMaxInInterval = 3;
  bool audioLimiterTaperAsApproachMax = true;

  std::unique_ptr<CharmedLarvaeManager> charmManager;
  std::shared_ptr<LarvaePool> pool;
  bool isSpawningAllowed = true;
  /// The bans in force: two overlapping zones, or a zone during the contest, each hold one.
  int spawnBanCount = 0;
  /// In the order they were switched off, each once.
  std::vector<Ref<AmbientLarvaeSpawnGroup>> disabledLarvaeSpawners;
  Ref<EnemyLarvaeBrain> larvaeTemplateBrain;
  Ref<LarvaeBody> larvaeTemplateBody;
  std::unordered_map<Ref<VPAudioEvent>, std::unique_ptr<LimitedAudioEventPlayer>> sfxEventPlayers;
  std::unordered_map<Ref<VPAudioEvent>, std::unique_ptr<LimitedAudioLoopPlayer>> sfxLoopPlayers;
  WrenChannelHandle limiterChannel;
};

}  // namespace vp
