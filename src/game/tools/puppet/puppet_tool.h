#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/core/math/min_max_range.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class AudioSourceLoudness;
class ParticleSystem;
class PuppetProjectile;
class PuppetToolAimingModule;

/// The hand puppet. Its jaw follows the trigger, it sings while it is swung with the trigger held,
/// and it spits globs from a slingshot. A character who wears one ticks it and drives its aim.
class PuppetTool final : public VPTool {
 public:
  static constexpr std::string_view TOOL_NAME = "PuppetTool";
  static constexpr int k_projectilePoolSize = 20;

  MinMaxRange projectileVelocityRange{8.0f, 50.0f};  ///< Over the charge.
  Ref<Transform> projectileEmergeLocator;
  Ref<VPAudioEvent> sfx_ProjectileImpact;
  Ref<VPAudioEvent> sfx_ProjectileExplode;

  // For the larvae to read.
  float larvaeCharmRadius = 10.0f;
  float larvaeRallyEdgeQueryDistance = 6.0f;
  float larvaeRallyPointDistance = 4.0f;
  float larvaeFetchReturnRadius = 3.0f;

  /// A character aims by raising this above 0, up to 1.
  float npcAimChargePercent = 0.0f;

  /// Where it bites.
  Ref<Transform> GetInnerMouthLocator() const;
  float GetOpennessPercent() const { return opennessPercent; }
  bool IsSinging() const { return isSinging; }
  /// On the mech, its trigger is pulled far enough for a swing to make it sing.
  bool IsMouthHeldWide() const;
  /// Its glob is drawn back, to be lobbed once let go.
  bool IsDrawingAGlob() const;
  /// Paused between two songs.
  Ref<VPAudio::VPAudioEmitter> GetSingEmitter() const { return singEmitter.Get(); }
  float GetSingEmitterLoudnessLerp() const { return singEmitterLoudnessLerp; }
  const std::vector<Ref<PuppetProjectile>>& GetProjectilePool() const { return projectilePool; }
  /// Where fired globs fly; a character's shots of their own go there too.
  Ref<Transform> GetProjectilesWorldParent() const { return projectilesWorldParent; }
  Ref<VPAudioEvent> GetFireSound() const { return sfx_FireProjectile; }
  /// What its globs pass through.
  const std::vector<Ref<Collider>>& GetToolColliders() const { return toolColliders; }

  /// One frame's step of the jaw.
  void UpdateMouthOpenness(float target);
  /// With all globs out, the oldest bursts and is fired again.
  void FireProjectile(float shootVelocity);
  void PopAllProjectiles();
  /// Takes the globs back without a burst.
  void ResetProjectiles();
  void ConfigureProjectileVisibility(bool highVis);
  /// How long a stuck glob lasts; for ever if negative.
  void ConfigureProjectileExpiration(float seconds);

  std::string_view GetToolName() const override { return TOOL_NAME; }
  void EquipTool() override;
  void UnequipTool() override;
  void Tick(VPInput::Hand hand) override;

 private:
  VP_DESCRIBED(PuppetTool);

  struct VelocitySample {
    float time;
    float speed;
  };

  void WhenWoken() override;
  void AfterFrame() override;

  float ReadMouthInput(VPInput::Hand hand);
  void UpdateSinging();
  void SampleArmSpeed();
  void SetIsSinging(bool singing);
  void PoseBones();
  void EnsureProjectilePool();
  void CollectToolColliders();

  Ref<Transform> ownerForearm;
  Ref<Transform> projectilesWorldParent;
  std::vector<Ref<Collider>> ownerProjectileIgnores;
  float jawsLerpSpeed = 15.0f;
  // Degrees, from closed to open.
  MinMaxRange _upperJawMinMax{15.0f, -30.0f};
  MinMaxRange _lowerJawMinMax{25.0f, 65.0f};
  float midSectionBlend = 0.5f;
  float minMouthSingingOpenness = 0.375f;
  float baseDownForearmDistance = 0.25f;
  float wristRotationStiffness = 0.7f;    // how far the base stays upright
  float vocalizeInputInterval = 0.5f;     // the longest press that makes it speak
  float averageVelMemoryDuration = 1.2f;  // seconds
  // Average speeds of the arm.
  float possessingStartSingVelThreshold = 0.6f;
  float possessingStopSingVelThreshold = 0.2f;
  float dataBodyStartSingVelThreshold = 0.3f;
  float dataBodyStopSingVelThreshold = 0.15f;
  Ref<PuppetToolAimingModule> aimingModule;
  Ref<AudioSourceLoudness> singingLoudness;
  Ref<PuppetProjectile> projectileTemplate;
  Ref<ParticleSystem> ejectProjectileFX;
  Ref<ParticleSystem> singParticles;
  Ref<VPAudioEvent> sfx_Sing;
  Ref<VPAudioEvent> sfx_Vocalize;
  Ref<VPAudioEvent> sfx_FireProjectile;
  Ref<Transform> _upperJaw;
  Ref<Transform> _lowerJaw;
  Ref<Transform> _puppetBase;
  Ref<Transform> _puppetLow;
  Ref<Transform> _puppetMid;
  Ref<Transform> _puppetHigh;

  float opennessPercent = 0.0f;
  float lastMouthDownTimestamp = 0.0f;
  std::vector<VelocitySample> velocitySamples;
  Vec3 lastRelativePosition;  // in the shoulders' space
  bool isSinging = false;
  float singEmitterLoudnessLerp = 0.0f;
  VPAudio::HeldEmitter singEmitter;
  bool isPoolInitialized = false;
  std::vector<Ref<PuppetProjectile>> projectilePool;
  std::vector<Ref<Collider>> toolColliders;
};

}  // namespace vp
