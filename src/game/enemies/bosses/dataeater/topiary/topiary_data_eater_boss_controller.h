#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "game/audio/vp_audio_data.h"
#include "game/core/math/min_max_range.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}
class BaseEnemyGroup;
class DataBossPlatform;
class DataEater;
class DataEaterTopiaryBossBrain;
class EdibleLabChunkGroup;
class EnemyLarvaeBrain;
class EnvironmentProperties;
class MechSzaduzo;
class ParticleSystem;
class VPAudioEvent;
class VPMusicEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// Stages the topiary-lab boss fight: the worm's entrance, the lab chunks it eats one weak spot at
/// a time, the conversations and combat barks, the music and its muffling under dialogue, the
/// puppet tool's fight settings, the respawning platforms, the intro's ability restrictions and
/// the death.
class TopiaryDataEaterBossController final : public VPScriptedSequence,
                                             public IRestricterGeneric<VPRestrictableAbility> {
 public:
  enum class FightPhase { Intro = 0, Fighting = 1, Victory = 2 };
  /// Indexes the combat barks and their cooldowns.
  enum class CombatEvent {
    ApproachLarvae = 0,
    LarvaeCharmed = 1,
    ScaleGlobbed = 2,
    MouthGlobbed = 3,
    DataEaterCharge = 4,
    ScaleEaten = 5,
    COUNT = 6
  };
  static constexpr int kCombatEventCount = static_cast<int>(CombatEvent::COUNT);

  /// Started during play, once the mech is in the arena's goo tube. The emitter may be null.
  void StartSequenceFromEntrySpline(Ref<VPAudio::VPAudioEmitter> preAmbienceEmitter);
  /// On the first frame of a game loaded at the fight.
  void StartSequenceFromDirectLoad();
  /// A combat bark, when the fight allows one.
  void NoticeEvent(CombatEvent evt);
  /// Nothing, and no routine, once every group is eaten.
  RoutineHandle EatNextLabBuildingChunk(bool isFromDamage);
  RoutineHandle RunDeathSequence();

  FightPhase GetFightPhase() const { return fightPhase; }
  int GetNextLabChunkEatIndex() const { return nextLabChunkEatIndex; }
  const std::vector<Ref<DataBossPlatform>>& GetPlatforms() const { return platforms; }
  BeatInstancePtr GetActiveConvo() const { return activeConvo; }
  float GetNextBarkAllowedTs(CombatEvent evt) const {
    return nextBarkAllowedTses[static_cast<int>(evt)];
  }
  bool IsDying() const { return isDying; }

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  // IRestricterGeneric
  bool IsPermitted(VPRestrictableAbility ability) const override;

 private:
  VP_DESCRIBED(TopiaryDataEaterBossController);

  static constexpr float kCrashStartSpeed = 5.5f;
  static constexpr float kCrashEndSpeed = 0.333f;
  static constexpr float kChunkSplineMaxStartSkip = 15;  // metres
  static constexpr int kLarvaeGroupStride = 4;           // only every fourth group comes at once

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  void ConfigurePuppetTool();
  void RestorePuppetTool();
  void SpawnEveryFourthLarvaeGroup();
  void ReplaceConversation(Ref<VPConversationBeatData> beat);
  void OnHealthLost(int newHealth);
  void OnLarvaCharmed(EnemyLarvaeBrain& larva);
  void OnLarvaAggroed(EnemyLarvaeBrain& larva);
  void UpdateAudioMuffling();
  void RestoreAudioMuffling();
  void EndVFX();

  Routine C_EntryFromGooTube(Ref<VPAudio::VPAudioEmitter> preAmbienceEmitter);
  Routine C_DramaticEntrance();
  Routine C_SkipIntro();
  Routine C_RunDeathSequence();
  Routine DeathVFX();
  Routine EnviromentChange();

  Ref<DataEater> bossBody;
  Ref<DataEaterTopiaryBossBrain> bossBrain;
  Ref<Curvanta::BezierSpline> entranceSpline;
  std::vector<Ref<BaseEnemyGroup>> larvaeSpawners;
  std::vector<Ref<EdibleLabChunkGroup>> labChunkGroups;  ///< Eaten in this order.
  Ref<Curvanta::BezierSpline> deathCrashSpline;
  /// Their kinematic objects become respawning platforms.
  std::vector<Ref<Transform>> respawningPlatformsRoots;
  Ref<MechSzaduzo> entranceSzaduzo;
  float projectileExpireDuration = 5;  ///< Seconds that a glob lasts during the fight.
  MinMaxRange overrideProjectileVelocityRange{35, 160};
  float overrideCharmRadius = 20;
  /// Volume of the background boss-fight effects, and the base music volume, under a conversation.
  float sfxMuffledByDialogueModifier = 0.45f;
  float foregroundSfxMuffledByDialogueModifier = 0.65f;
  /// The same under a combat bark.
  float sfxMuffledByBarkModifier = 0.65f;
  Ref<VPConversationBeatData> cb_Intro;
  Ref<VPConversationBeatData> cb_ReactToDataEater;
  Ref<VPConversationBeatData> cb_Stage1Defeated;
  Ref<VPConversationBeatData> cb_Stage2Defeated;
  Ref<VPConversationBeatData> cb_PostFight;
  std::vector<Ref<VPBarkContainer>> bc_CombatBarks;  ///< One per `CombatEvent`.
  Ref<VPMusicEvent> fightStartMusic;
  Ref<VPMusicEvent> midHealthMusic;
  Ref<VPMusicEvent> endMusic;
  Ref<VPAudioEvent> sfx_DeathCrash;
  Ref<VPAudioEvent> sfx_Explode;  ///< Moved to each dying burst.
  std::vector<Ref<ParticleSystem>> dyingParticles;
  Ref<EnvironmentProperties> enviProp;  ///< Its colours change after victory.
  Ref<SceneObject> endParticles;
  Color nearHorizonEnd;
  Color farHorizonEnd;
  Color nearApexEnd;
  Color farApexEnd;
  Color sceneLightEnd;
  Color sceneShadowEnd;
  bool shouldSkipIntro = false;  ///< For tests: straight into the fight.

  int nextLabChunkEatIndex = 0;
  bool hasSavedPuppetDefaults = false;
  MinMaxRange defaultProjectileVelocityRange;
  float defaultCharmRadius = 0;
  FightPhase fightPhase = FightPhase::Intro;
  RoutineHandle activeCutsceneRoutine;
  std::vector<Ref<DataBossPlatform>> platforms;
  BeatInstancePtr activeConvo;
  std::array<float, kCombatEventCount> nextBarkAllowedTses{};
  VPBarkContainerInstanceGroup barkPlayer;
  std::vector<std::shared_ptr<VPAudio::VPAudioMixer::MixerGroup>> dialogueMuffledMixers;
  bool isDying = false;
  bool isRegisteredRestricter = false;
};

VP_ENUM(TopiaryDataEaterBossController::FightPhase, Intro, Fighting, Victory);
VP_ENUM(TopiaryDataEaterBossController::CombatEvent, ApproachLarvae, LarvaeCharmed, ScaleGlobbed,
        MouthGlobbed, DataEaterCharge, ScaleEaten, COUNT);

}  // namespace vp
