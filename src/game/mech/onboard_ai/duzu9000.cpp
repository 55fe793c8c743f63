/*
 * Keeps the mech's health, shield and regeneration, and shows and sounds the harm done to it.
 * DamageMech takes a hit through the checks, the shield and the health, then leads to either Die
 * or PlayHitFX; EveryFrame heals once timeUntilRegen has run out. The cracks are redrawn from the
 * health wherever it changes in play. The first hit that counts in a scene root enrols the mech
 * for that root's reset, and DoReset restores it. The goo counters are read from and written to
 * the save data directly.
 */
#include "game/mech/onboard_ai/duzu9000.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/body_mode.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/damage/damage_ring.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/batteries/battery_manager.h"

namespace vp {
namespace {

using Vennport::Menus::VPPauseMenuController;

// Shares of the damage asked for: a hit of 10 costs 3 in easy mode and 8 otherwise.
constexpr float kEasyDamageShare = 0.3f;
constexpr float kNormalDamageShare = 0.8f;
constexpr int kUnshieldedPower = 3;
constexpr int kMaxBatShields = 6;
constexpr float kHitHapticsSeconds = 0.2f;
constexpr float kHitSoundDistance = 0.1f;
/// A death this soon after a drone's hit counts as the drone's doing.
constexpr float kDroneBlameSeconds = 30.0f;

int GetGridPower() {
  // The live grid goes before the saved one, which serves when there is no battery manager.
  if (BatteryManager::instance) return BatteryManager::instance->pgs.power;
  return VPGameData::BATTERYSAVEDATA->GetPowerGridData().power;
}

Ref<MechLocomotion> GetLocomotion() { return VPGlobals::GetMech()->locomotion; }

bool IsPossessing() { return VPGlobals::GetBodyMode() == BodyMode::Mech; }

}  // namespace

VP_DESCRIBE(Duzu9000, Component) {
  VP_FIELDS(maxHealth, resetOnDeath, debugReset, crackMeshFilter, windowCrackStages, hitSFX);
  VP_FIELDS(normalCoreHeat, overheatingThreshold, startFireTimer, overheatTimer, steamManager);
  VP_FIELDS(EnterSlowMoSFX, FailedToEnterSlowMoSFX, ExitSlowMoSFX);
  VP_FIELDS(emergencyLighting, steamLighting, lightingGradient, overrideStrength,
            percentOutsidePropertiesToUse);
  VP_FIELDS(bc_LarvaeAnnouncement, bc_LarvaeCleared, bc_ChoreReminder, bc_RationUpdate,
            bc_RationUpdateBunnySnacks, bc_DailyWisdom, bc_ElevatorUp, bc_ElevatorDown,
            bc_HangarHatchOpening, bc_HeadsetRebuilding, bc_PowerOutage, bc_ShoulderHatchOpen,
            bc_ShoulderHatchWelcomeBack, bc_FuelGrinding, bc_UnderAttack, bc_InjuryCritical,
            bc_InjuryGeneric, bc_DeathLine, bc_Resurrection, bc_LaunchLine, bc_DamageCallOut,
            bc_SlowMo, bc_LarvaeKillingTools);
  VP_OPERATIONS(HealMech, DrawWindshieldCracks, ResetRegenTimer, ChangeCoreHeat, StartOverheatTimer,
                SetSlowMoGoo, SlowMoToggle, EnterSloMo, ExitSlowMo, EmergencyLighting,
                AddSteamLighting);
  VP_OPERATION_AS("DamageMech", [](Duzu9000& ai, int damage) { ai.DamageMech(damage); });
  VP_READOUT("health", self.GetHealth());
  VP_READOUT("shield", self.GetShield());
  VP_READOUT("slowMoT", self.GetSlowMoT());
}

void Duzu9000::WhenWoken() {
  barkPlayer = std::make_shared<VPBarkContainerInstanceGroup>();
  ResetRegenTimer();
  SetHealth(maxHealth);
  i = this;
  ReadSettings();
  // Registered here and removed in WhenDestroyed, so that the permission system does not go on
  // asking a destroyed component.
  VPAbilityPermission::Instance().AddRestricter(this);
}

void Duzu9000::WhenEnabled() {
  VPPauseMenuController::onEnteringPauseMenu.Add(*this, &Duzu9000::OnEnteringPauseMenu);
}

void Duzu9000::WhenStarted() {
  DrawWindshieldCracks();
  StartWindowDrops();
  ResetHeat();
  // Regenerate compares this with maxHealth, so the first frame does not look like a wound to
  // heal.
  lastHealth = maxHealth;
  SetShield(GetMaxBatShield());
}

void Duzu9000::EveryFrame() {
  const Ref<ResetFXController> resetEffect = VPGlobals::I->resetFXController;
  // Healing, heat, window drops and slow motion stand still while the reset effect plays.
  if (resetEffect && resetEffect->IsAnimating()) return;
  SmoothHeat();
  Regenerate();
  UpdateOverheating();
  UpdateWindowDrops();
  UpdateSlowMotion();
}

void Duzu9000::WhenDisabled() { VPPauseMenuController::onEnteringPauseMenu.RemoveAll(*this); }

void Duzu9000::WhenDestroyed() {
  RemoveLighting();
  StopWindowDrops();
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

void Duzu9000::SetHealth(float health) { _health = Math::Clamp<float>(health, 0.0f, maxHealth); }

// The limit follows the grid's power, which can fall after the shield was stored. Capping the
// reading applies the loss at once, without waiting for the next SetShield.
float Duzu9000::GetShield() const { return Math::Min<float>(_shield, GetMaxBatShield()); }

void Duzu9000::SetShield(float shield) {
  _shield = Math::Clamp<float>(shield, 0.0f, GetMaxBatShield());
}

int Duzu9000::GetNumberOfBatShields() const {
  // Power up to 3 gives no shields, 5 gives 2, and 9 or more gives 6.
  return Math::Clamp(GetGridPower(), kUnshieldedPower, kUnshieldedPower + kMaxBatShields) -
         kUnshieldedPower;
}

bool Duzu9000::IsInvincible() const {
  return !VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::TakeMechDamage);
}

bool Duzu9000::IsAuotoPiloting() const {
  const Ref<MechLocomotion> locomotion = GetLocomotion();
  return locomotion && (locomotion->IsUnderExteriorControl() ||
                        locomotion->IsUnderExteriorControlTurningEnabled());
}

bool Duzu9000::IsBoosting() const {
  const Ref<MechControlCenter> controls = VPGlobals::GetMech()->controlCenter;
  // A missing control center or throttle counts as not boosting.
  return controls && controls->Throttle && controls->Throttle->IsBoosting;
}

bool Duzu9000::IsMoving() const { return GetLocomotion()->curMoveSpeed != 0.0f; }

void Duzu9000::DamageMech(int damageTaken, bool playSFX) {
  DamageMech(damageTaken, Vec3::Zero(), true, playSFX);
}

void Duzu9000::DamageMech(int damageTaken, Vec3 pointOfHit, bool nonDirectional, bool playSFX) {
  // During a scrunch the hit is dropped whole, without even putting off the healing.
  if (GetLocomotion()->IsScrunchRoutineActive()) return;
  ResetRegenTimer();  // also for the hits that are ignored below
  const float now = VPTimeInfo::Now();
  // Hits inside the window after a counted one are dropped. lastHitTime is set after this check,
  // so they do not prolong it.
  if (now - lastHitTime < invincibilityTimer || IsInvincible()) return;
  lastHitTime = now;
  JoinResetList();

  const float damage = damageTaken * (_easyMode ? kEasyDamageShare : kNormalDamageShare);
  // The shield takes what it can and the health the rest: 8 damage against a shield of 5 costs 5
  // shield and 3 health.
  const float shieldLoss = Math::Min(damage, GetShield());
  const float healthLoss = damage - shieldLoss;
  SetShield(GetShield() - shieldLoss);
  SetHealth(_health - healthLoss);
  OnDamageTaken.Raise(healthLoss, shieldLoss);
  DrawWindshieldCracks();

  // The exact comparison works because SetHealth clamps to 0. A deadly hit skips the hit effects.
  if (_health == 0.0f) {
    Die();
  } else {
    PlayHitFX(pointOfHit, damageTaken, nonDirectional, playSFX);
  }
}

void Duzu9000::Die() {
  if (!resetOnDeath) {
    // With resetOnDeath off, death brings up the debug object instead of a respawn.
    debugReset->GetSceneObject()->SetActive(true);
    return;
  }
  if (VPTimeInfo::Now() - lastHitFromDroneTime < kDroneBlameSeconds) {
    CheckIfShouldPlayZozivoReminderFromDeath();
  }
  VPGlobalEventRouter::Instance()->Respawn();
}

void Duzu9000::PlayHitFX(Vec3 pointOfHit, int damageTaken, bool nonDirectional, bool playSFX) {
  // Set for each hit, because the emitter is shared and would keep the setting of the last one.
  hitSFX->GetData().spatialized = !nonDirectional;
  if (nonDirectional) {
    for (VPInput::Hand hand : kBothHands) PulseHand(hand);
  } else {
    const Vec3 camera = VPGlobals::GetCameraAccess().GetPosition(false);
    // Placed just beside the camera on the line to the hit, so the direction can be heard but the
    // distance does not quieten it.
    hitSFX->GetTransform()->SetPosition(camera +
                                        (pointOfHit - camera).Normalized() * kHitSoundDistance);
    PulseHandsNear(pointOfHit);
  }

  // The ring belongs to the body the player is in: the player's own while possessing, the one at
  // the iris otherwise.
  const Ref<DamageRing> ring = IsPossessing() ? VPGlobals::GetPlayer()->bodyDamageRing
                                              : VPGlobals::GetMech()->irisDamageRing;
  ring->TakeHit(pointOfHit, damageTaken);
  if (playSFX) hitSFX->PlayOnSelf();
}

void Duzu9000::PulseHandsNear(Vec3 pointOfHit) {
  // The root of the present body carries the hand positions into the space of pointOfHit, where
  // the distances can be compared.
  const Transform& root =
      IsPossessing() ? *VPGlobals::GetMech()->motionRoot : *VPGlobals::GetPlayerRoot();
  const auto distanceOf = [&](VPInput::Hand hand) {
    return Distance(root.TransformPoint(VPInput::GetHandTransform(hand)->GetPosition()),
                    pointOfHit);
  };
  const float left = distanceOf(VPInput::Hand::left);
  const float right = distanceOf(VPInput::Hand::right);

  // Lopsided as tuned: only a hit far to the right is felt in both hands.
  if (left - right > 1.0f) {
    for (VPInput::Hand hand : kBothHands) PulseHand(hand);
  } else {
    // At 2.0 from the left hand and 1.5 from the right, the gap is too small for both and the
    // right one pulses. Equal distances also go to the right.
    PulseHand(left < right ? VPInput::Hand::left : VPInput::Hand::right);
  }
}

void Duzu9000::PulseHand(VPInput::Hand hand) {
  GlobalCoroutineContainer::AddThread(C_HitHaptics(hand), this);
}

Routine Duzu9000::C_HitHaptics(VPInput::Hand hand) {
  // Fades from full to half strength in 0.2 s, sent anew each frame.
  for (float t = 0.0f; t <= 1.0f; t += Time::Delta() / kHitHapticsSeconds) {
    VPInput::TriggerHaptic(Math::Lerp(1.0f, 0.5f, t), hand, HapticsPriority::ToolAdd);
    co_yield Wait::NextFrame();
  }
}

void Duzu9000::Regenerate() {
  timeUntilRegen = Math::Max(0.0f, timeUntilRegen - Time::Delta());
  const bool wasRecharging = _recharging;
  // Judged by the health at the end of the last frame. A new hit refills the timer, which breaks
  // off the healing until it runs out again.
  _recharging = !Math::Approximately(lastHealth, maxHealth) && timeUntilRegen <= 0.0f;
  if (_recharging) {
    SetHealth(_health + Time::Delta() * healRate);
    if (Math::Approximately(_health, maxHealth)) {
      // Refilled on completion, so that the next wound starts from a full wait.
      ResetRegenTimer();
      OnHealthFullyRecharged.Raise();
    }
    DrawWindshieldCracks();
    if (!wasRecharging) OnBeginHealthRecharge.Raise();
  }
  // Stored last, so that the frame after full health is reached ends the recharging.
  lastHealth = _health;
}

void Duzu9000::HealMech() {
  const float oneThird = 0.33f * maxHealth;
  const float twoThirds = 0.66f * maxHealth;
  // Lifts the health to the next third: of 100, 20 becomes 33, 50 becomes 66 and 70 becomes 100.
  // Health exactly on a step goes to the next one, so repeated calls do not get stuck.
  SetHealth(_health < oneThird ? oneThird : _health < twoThirds ? twoThirds : maxHealth);
  DrawWindshieldCracks();
}

void Duzu9000::DrawWindshieldCracks() {
  const int stages = static_cast<int>(windowCrackStages.size());
  // With 4 stages, 60 percent health gives 1.6 and so stage 1. Zero health gives 4, one past the
  // end, which the clamp below brings back to 3. The list needs at least one mesh.
  const int stage = Math::TruncateToInt((1.0f - _health / maxHealth) * stages);
  const Ref<Mesh> mesh = windowCrackStages.at(Math::Clamp(stage, 0, stages - 1));
  // This gives the mesh the giant bounds of the interior, so that it is never culled.
  StaticInteriorExtensions::SetBaseMesh(*crackMeshFilter, mesh);
}

bool Duzu9000::IsPermitted(VPRestrictableAbility ability) const {
  // Without power neither the tools nor the mech's controls work.
  if (ability == VPRestrictableAbility::AnyTool || IsMechMovement(ability)) return _mechPowered;
  return true;
}

void Duzu9000::JoinResetList() {
  Ref<VPSceneRoot> root;
  // Remembering the root keeps repeated hits in one scene from adding the mech to its list again.
  if (!VPSceneManager::TryGetLastActivatedSceneRoot(root) || root == currentResetSceneRoot) return;
  root->AddResettable(this);
  currentResetSceneRoot = root;
}

void Duzu9000::DoReset() {
  // Forgetting the root lets the next hit enrol the mech again, even in the same scene.
  currentResetSceneRoot = nullptr;
  SetHealth(maxHealth);
  SetShield(GetMaxBatShield());
  ResetHeat();
  DrawWindshieldCracks();
}

// This and the accessors below keep no copy, so a change goes straight into the save data.
float Duzu9000::GetCollectedGoo() const { return VPGameData::GOO->TotalCollected; }
void Duzu9000::SetCollectedGoo(float goo) { VPGameData::GOO->TotalCollected = goo; }
float Duzu9000::GetTimeInSlowMotion() const { return VPGameData::GOO->TimeInSlowMotion; }
void Duzu9000::SetTimeInSlowMotion(float seconds) { VPGameData::GOO->TimeInSlowMotion = seconds; }
int Duzu9000::GetReverseCount() const { return VPGameData::GOO->ReverseCount; }
void Duzu9000::SetReverseCount(int count) { VPGameData::GOO->ReverseCount = count; }
int Duzu9000::GetBoostCount() const { return VPGameData::GOO->BoostCount; }
void Duzu9000::SetBoostCount(int count) { VPGameData::GOO->BoostCount = count; }
int Duzu9000::GetEnteredPossesionCount() const { return VPGameData::GOO->EnteredPossesionCount; }
void Duzu9000::SetEnteredPossesionCount(int count) {
  VPGameData::GOO->EnteredPossesionCount = count;
}

}  // namespace vp
