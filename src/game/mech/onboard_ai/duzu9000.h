#pragma once

#include <memory>
#include <vector>

#include "engine/math/gradient.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class EnvironmentProperties;
class Mesh;
class MeshRenderer;
class ParticleFXInstance;
class SteamManager;
class Text;
class VPAudioEvent;
class VPBarkContainerInstanceGroup;
class VPSceneRoot;

/// The mech's onboard AI. It owns the mech's health, shield, heat and slow motion, speaks for the
/// mech, and keeps the player's difficulty and comfort choices. Times are pause-friendly seconds.
class Duzu9000 final : public Component, public IResettable, public IAbilityRestricter {
 public:
  using RoroEvent = Event<>;

  /// Shield points in one cell of the shield.
  static constexpr int batShieldValue = 20;
  static constexpr float kDefaultOutsideShare = 0.7f;
  /// The cooldown of a bark that never waits for the one before.
  static constexpr float kNoCooldown = -1.0f;

  /// Empty without a player scene.
  static inline Ref<Duzu9000> i;

  int maxHealth = 100;
  /// Otherwise death only shows a debug text.
  bool resetOnDeath = true;
  float lastHitFromDroneTime = 0.0f;  ///< Written by the drone's laser.
  /// The share of the outside lighting that the main room takes on.
  float percentOutsidePropertiesToUse = kDefaultOutsideShare;

  float hazardHeat = 0.0f;  ///< From the surroundings; written by the steam manager.
  float coreHeat = 250.0f;
  float normalCoreHeat = 250.0f;
  float heatNormalized = 0.0f;        ///< 0..1, smoothed.
  float overheatingThreshold = 0.7f;  ///< Others take the mech for hot above this.
  bool overheating = false;

  /// The health and the shield that an accepted hit cost; both may be 0.
  Event<float, float> OnDamageTaken;
  Event<> OnBeginHealthRecharge;
  Event<> OnHealthFullyRecharged;
  RoroEvent OnOverheat;

  Ref<VPBarkContainer> bc_LarvaeAnnouncement, bc_LarvaeCleared, bc_ChoreReminder, bc_RationUpdate,
      bc_RationUpdateBunnySnacks, bc_DailyWisdom, bc_ElevatorUp, bc_ElevatorDown,
      bc_HangarHatchOpening, bc_HeadsetRebuilding, bc_PowerOutage, bc_ShoulderHatchOpen,
      bc_ShoulderHatchWelcomeBack, bc_FuelGrinding, bc_UnderAttack, bc_InjuryCritical,
      bc_InjuryGeneric, bc_DeathLine, bc_Resurrection, bc_LaunchLine, bc_DamageCallOut, bc_SlowMo,
      bc_LarvaeKillingTools;

  // Health, shield and power: duzu9000.cpp. The setters clamp.

  float GetHealth() const { return _health; }
  void SetHealth(float health);
  float GetShield() const;
  void SetShield(float shield);
  /// One for each unit of grid power above 3, and at most 6.
  int GetNumberOfBatShields() const;
  int GetMaxBatShield() const { return GetNumberOfBatShields() * batShieldValue; }
  bool IsInvincible() const;
  bool IsHealthRecharging() const { return _recharging; }
  bool IsMechPowered() const { return _mechPowered; }
  void SetMechPowered(bool powered) { _mechPowered = powered; }
  bool IsAuotoPiloting() const;
  bool IsBoosting() const;
  bool IsMoving() const;

  /// The only way to hurt the mech. Difficulty scales the damage, and the shield takes it first. A
  /// hit is ignored during a scrunch, just after another, and while the mech is invincible.
  void DamageMech(int damageTaken, Vec3 pointOfHit, bool nonDirectional, bool playSFX = true);
  void DamageMech(int damageTaken, bool playSFX = true);
  /// Starts the wait for regeneration anew.
  void ResetRegenTimer() { timeUntilRegen = regenHealthTimer; }
  /// Raises health to the next third.
  void HealMech();
  void DrawWindshieldCracks();

  /// Without power, tools and cockpit controls are refused.
  bool IsPermitted(VPRestrictableAbility ability) const override;
  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return true; }

  // The saved statistics. Setting one does not mark the record dirty.

  float GetCollectedGoo() const;
  void SetCollectedGoo(float goo);
  float GetTimeInSlowMotion() const;
  void SetTimeInSlowMotion(float seconds);
  int GetReverseCount() const;
  void SetReverseCount(int count);
  int GetBoostCount() const;
  void SetBoostCount(int count);
  int GetEnteredPossesionCount() const;
  void SetEnteredPossesionCount(int count);

  // Heat: duzu9000_heat.cpp.

  float GetTotalCoreHeat() const { return hazardHeat + coreHeat; }
  void ChangeCoreHeat(float amount);
  /// As the mech enters a fog hazard.
  void StartOverheatTimer();

  // Slow motion: duzu9000_slow_motion.cpp.

  /// The reserve, 0..1.
  float GetSlowMoGoo() const { return _slowMoGoo; }
  void SetSlowMoGoo(float goo);
  /// From 0, full speed, to 1, slowest.
  float GetSlowMoT() const { return _slowMoT; }
  bool InSlowMotion() const { return _slowMoT > 0.01f; }
  /// Seconds of real time.
  float GetSlowTimeLeft() const;
  /// While possessing, or at the controls with an arm lever in hand.
  bool CanEnterSlowMo() const;
  void SlowMoToggle();
  void EnterSloMo();
  void ExitSlowMo(bool immediate = false);
  /// After a drone's laser has hit.
  void CheckIfShouldPlayZozivoReminderFromDamage();
  /// False while Zozivo is absent or busy, or an interior sequence plays.
  bool TryPlayZozivoSlowMotionReminder(Ref<VPDialogueData> line);

  // Barks, comfort and lighting: duzu9000_cabin.cpp.

  /// `coolDown` counts from the AI's last bark of any kind; `randomPercent` is a chance, 0..1.
  bool TryPlayBark(Ref<VPBarkContainer> bc, float coolDown, float randomPercent = 1.0f);
  bool IsPlayingBark() const;

  bool IsEasyMode() const { return _easyMode; }
  bool IsReducedMotion() const { return _reducedMotion; }
  bool UseBlinkTeleport() const { return _useBlinkTeleport; }
  void SetDifficulty(bool easy) { _easyMode = easy; }
  void SetReducedMotion(bool reduced) { _reducedMotion = reduced; }
  /// Also clears the distortion of a scrunch under way.
  void SetBlinkTeleport(bool useBlinkTeleport);

  void EmergencyLighting(bool on);
  /// From then on, heat colours the interior.
  void AddSteamLighting();

 private:
  VP_DESCRIBED(Duzu9000);

  static constexpr float regenHealthTimer = 10.0f;
  static constexpr float invincibilityTimer = 0.15f;
  static constexpr float healRate = 30.0f;          // per scaled second
  static constexpr float slowMoSpeed = 0.15f;       // the time scale at its slowest
  static constexpr float realTimeDuration = 32.0f;  // of a full reserve
  static constexpr int PostProcessOrder = 99;       // of the emergency light

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void JoinResetList();
  void Regenerate();
  void Die();
  void PlayHitFX(Vec3 pointOfHit, int damageTaken, bool nonDirectional, bool playSFX);
  void PulseHandsNear(Vec3 pointOfHit);
  void PulseHand(VPInput::Hand hand);
  Routine C_HitHaptics(VPInput::Hand hand);

  void ResetHeat();
  void SmoothHeat();
  void UpdateOverheating();
  void CoolDown();
  bool OwnsWindowDrops() const;
  void StartWindowDrops();
  void UpdateWindowDrops();
  void StopWindowDrops();

  void UpdateSlowMotion();
  void ApplySlowMotion();
  void DrainSlowMotion();
  void OnEnteringPauseMenu() { ExitSlowMo(true); }
  bool GetZozivoSlowmoOnDamageReminderPlayed() const;
  void SetZozivoSlowmoOnDamageReminderPlayed(bool played);
  bool GetZozivoSlowmoOnDeathReminderPlayed() const;
  void SetZozivoSlowmoOnDeathReminderPlayed(bool played);
  bool IsSlowMotionWorthAReminder(float unusedFor) const;
  void CheckIfShouldPlayZozivoReminderFromDeath();
  Routine C_DeathReminder();

  void ReadSettings();
  void SetSlowMoLighting(bool on);
  void RemoveLighting();
  void ApplyEmergencyLighting(EnvironmentProperties& inside) const;
  void ApplySteamLighting(EnvironmentProperties& inside) const;

  Ref<EnvironmentProperties> emergencyLighting;
  Ref<EnvironmentProperties> steamLighting;
  Gradient lightingGradient;
  float overrideStrength = 0.0f;  // how far the emergency light takes over
  Ref<Text> debugReset;
  float startFireTimer = 10.0f;  // between fires while overheating
  float overheatTimer = 10.0f;   // in a fog hazard before overheating
  Ref<SteamManager> steamManager;
  Ref<MeshRenderer> crackMeshFilter;
  std::vector<Ref<Mesh>> windowCrackStages;  // from intact to most broken
  Ref<VPAudioEvent> hitSFX;
  Ref<VPAudioEvent> EnterSlowMoSFX;
  Ref<VPAudioEvent> FailedToEnterSlowMoSFX;
  Ref<VPAudioEvent> ExitSlowMoSFX;

  Ref<VPSceneRoot> currentResetSceneRoot;
  float _health = 0.0f;
  float _shield = 0.0f;
  float lastHealth = 100.0f;  // as the frame before left it
  float lastHitTime = 0.0f;
  float timeUntilRegen = 0.0f;  // scaled seconds
  bool _recharging = false;
  bool _mechPowered = true;

  float timeUntilStartFire = 0.0f;  // both are points in time
  float timeUntilOverheat = 0.0f;
  std::shared_ptr<ParticleFXInstance> fogDripsInst;

  bool _internalSloMoState = false;  // requested
  float _slowMoT = 0.0f;
  float _slowMoGoo = 0.0f;
  float _lastTimeUsedSlowMoGoo = 0.0f;
  float slowMoCooldownUntil = 0.0f;
  float slowMoTs = -9999.0f;  // of its last bark
  float slowMoLightBoost = 0.0f;
  bool zozivoSlowmoOnDamageReminderPlayedThisSession = false;
  bool zozivoSlowmoOnDeathReminderPlayedThisSession = false;
  float timeZozivoSlowmoOnDamageReminderPlayed = 0.0f;

  std::shared_ptr<VPBarkContainerInstanceGroup> barkPlayer;
  InterruptDataPtr activeBark;
  float lastGlobalRoroBarkTs = -999.0f;

  bool _easyMode = false;
  bool _reducedMotion = false;
  bool _useBlinkTeleport = false;
  bool addedEmergencyLighting = false;
  bool addedSteamLighting = false;
  bool addedSloMoLighting = false;
};

}  // namespace vp
