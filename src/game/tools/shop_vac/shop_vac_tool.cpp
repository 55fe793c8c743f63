/*
 * Runs the tool from the player's hand: power, switch, haptics, sound, effects and the count
 * display. Tick turns the trigger into _blowForce, which steers the suction and the hose, and sets
 * targets for the volume and the shader values. EveryFrame eases the volume and AfterFrame the
 * shader values, so both have work to do after the ticks end. AfterFrame has to follow Tick within
 * a frame, because it reads and clears wasTickedThisFrame; when that stayed false, it lets the
 * power fade and calls StopVacuum once.
 */
#include "game/tools/shop_vac/shop_vac_tool.h"

#include "engine/math/noise.h"
#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/objects/object/vp_object.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/goo/goo_display.h"

namespace vp {

VP_DESCRIBE(ShopVacTool, VPTool) {
  VP_FIELDS(gooDisplay, _blowForce, _hackedTool, inOutSwitch, inText, outText, countText,
            currentSwitchState, vacMouth, _hapticSpeedScale, _hapticsOffset, _selfHitHaptics,
            _lerpUpSpeed, _lerpDownSpeed, canVac, canBlowOut);
  VP_FIELDS(hoseSplineMesh, hoseEndBone, hoseEndHolder, interiorParent, exteriorParent);
  VP_FIELDS(eatSFX, vacuumSFX, vacSwitchSFX, _dustCloud, _ejectFX, _puffFX, blowFX, suckFX,
            slowMoStartFX, slowMoOngoingFX, _dustDistanceCurve, _dustAlphaDistanceCurve,
            _dustFadeOutDist, _dustNoiseSpeed, _dustNoiseMin, _dustEndSphereRad, _dustEndMaxScale);
  VP_FIELDS(minTimeBetweenEatingRange, minTimeBetweenEatingNoise, _suctionForceDistanceCurve,
            _suctionForceMaxFieldOfRange, _shakeRangeCurve, _vacuumMassBoostFrac);
  VP_OPERATIONS(EnableHackedTool);
  VP_READOUT("shopVacCount", self.GetShopVacCount());
}

namespace {

using Intent = VPInput::Intent;

constexpr float vacSwitchMinMax = 15.0f;  // degrees
constexpr float kSwitchTurnRate = 20.0f;
constexpr float kDimLabelAlpha = 0.4f;
constexpr float kShockCoolDown = 0.4f;  // seconds
constexpr float kSilence = 0.001f;
constexpr int kMaxShownCount = 99;
/// How near the mouth, as a share of the hose, an object counts as ready to fire.
constexpr float kReadyHoseLerp = 0.1f;
constexpr LayerMask _dustMask =
    LayerMask::Of({GameLayers::kExteriorDynamic, GameLayers::kExteriorFixed});
constexpr float kDustReach = 10.0f;
constexpr float kBlowParticleRate = 8.0f;  // per second at full power
constexpr float kSuckParticleRate = 14.0f;

// Plays a system only when it is not emitting, so calling this frame after frame does not restart
// it.
void PlayIfIdle(ParticleSystem& particles) {
  ZoExtensions::SetActiveGentle(*particles.GetSceneObject(), true);
  if (!particles.IsEmitting()) particles.Play();
}

void StopAndHide(ParticleSystem& particles) {
  particles.Stop();
  ZoExtensions::SetActiveGentle(*particles.GetSceneObject(), false);
}

/// At a rate of zero, the stream goes once its last particle has.
void DriveStream(ParticleSystem& stream, float rate) {
  stream.emissionRate.multiplier = rate;
  if (rate > 0.0f) {
    PlayIfIdle(stream);
  } else if (stream.GetParticleCount() == 0) {
    StopAndHide(stream);
  }
}

}  // namespace

// Speeds are divided by this and waits multiplied by it, to make up for slow motion: at a time
// scale of 0.5 the hose moves at 4 per game second, still 2 per real one. The lower limit caps the
// gain at three times and keeps a stopped clock from causing a division by zero.
float ShopVacTool::GetPace() { return Math::Clamp(VPTimeInfo::GetTimeScale(), 0.333f, 1.0f); }

// An object still in C_Slurp is not counted until it joins hoseList. The cap keeps the number to
// two digits.
int ShopVacTool::GetShopVacCount() const {
  return Math::Min(static_cast<int>(inBag.size() + hoseList.size()), kMaxShownCount);
}

void ShopVacTool::WhenWoken() {
  VPTool::WhenWoken();
  // The starting values are kept because UpdateDustCloud overwrites them in the particle system
  // itself.
  _dustStartAlpha = _dustCloud->startColor.max.a;
  _dustStartSphereRad = _dustCloud->shape.radius;
  _dustStartMaxScale = _dustCloud->startSize.multiplier;
  RefreshHackedTool();
  ApplySwitchState(currentSwitchState);
}

// Asked again at each equip, so progress made since waking takes effect.
void ShopVacTool::RefreshHackedTool() {
  EnableHackedTool(VPGameData::ZOZIVOFLASHBACKDATA->GooStealingSection2Completed ||
                   VPGlobals::I->milestones->IsCurrentMilestoneInRange(
                       VPMilestone::_070_Upload_Rezovudov, VPMilestone::END));
}

void ShopVacTool::EnableHackedTool(bool shouldEnable) {
  _isVacuumingGooEnabled = shouldEnable;
  if (_hackedTool) {
    ZoExtensions::SetActiveGentle(*_hackedTool, shouldEnable);
  } else {
    Log::Error("ShopVacTool HackedTool is null!");
  }
}

// Sets just the target angle, toward which Tick turns the switch. Sound and haptics belong to
// ReadSwitch, so waking applies the state silently.
void ShopVacTool::ApplySwitchState(vacSwitchState state) {
  const bool isOut = state == vacSwitchState::spitOut;
  targetSwitchRotation = Quat::Euler(isOut ? vacSwitchMinMax : -vacSwitchMinMax, 0.0f, 0.0f);
  outText->SetAlpha(isOut ? 1.0f : kDimLabelAlpha);
  inText->SetAlpha(isOut ? kDimLabelAlpha : 1.0f);
  currentSwitchState = state;
}

void ShopVacTool::EquipTool() {
  VPTool::EquipTool();
  OnEquippedVacuum.Raise();
  RefreshHackedTool();
  _blowForce = 0.0f;
  targetVolume = 0.0f;
  hoseEndBone->SetParent(hoseEndHolder);
  hoseEndBone->SetLocalPosition(Vec3::Zero());
  RefreshHoseRope();
  // Zeroed before the event plays, so the motor starts silent and EveryFrame brings it up.
  vacuumSFX->GetData().volume = 0.0f;
  vacuumSFX->PlayEvent(GetTransform());
}

void ShopVacTool::UnequipTool() {
  isVacuuming = false;
  VPTool::UnequipTool();
  workingShaderPower = 0.0f;
  workingShaderRange = 0.0f;
  ShaderGlobals::Get().SetFloat(VPGlobalConstants::globalVacuumPowerPropId, 0.0f);
  ShaderGlobals::Get().SetFloat(VPGlobalConstants::globalVacuumRangePropId, 0.0f);
  vacuumSFX->Stop();
  targetVolume = 0.0f;
  _dustCloud->Stop();
  blowFX->Stop();
}

void ShopVacTool::Tick(VPInput::Hand hand) {
  if (!canVac) return;
  VPTool::Tick(hand);
  wasTickedThisFrame = true;

  blowDir = IsVaccumingIn() ? -1.0f : 1.0f;
  // Drops power left from the other direction: after a flip to blowing, -0.8 becomes 0, while with
  // suction still set it stays -0.8.
  _blowForce = blowDir * Math::Clamp01(blowDir * _blowForce);
  // In real time, so that it answers as quickly in slow motion.
  FollowPower(blowDir * VPInput::GetTrigger(hand),
              Time::Delta() / Math::Max(0.1f, VPTimeInfo::GetTimeScale()));
  PulseWithPower();

  isVacuuming = VPInput::GetButton(Intent::PrimaryToolAction, hand);
  if (isVacuuming) {
    // Picked once per pull, since it then stays above zero until StopVacuum; one pull may be
    // louder than another.
    if (targetVolume == 0.0f) targetVolume = Noise::Perlin(2.0f * Time::Now(), 0.0f) * 0.4f;
    targetShaderPower = _blowForce < 0.0f ? shaderPower : shaderPower / 2.0f;
    targetShaderRange = shaderRange;
  } else if (VPInput::GetButtonUp(Intent::PrimaryToolAction, hand)) {
    StopVacuum();
  }

  // Read after the power is worked out, so a flip changes the direction from the next Tick on.
  ReadSwitch(hand);
  inOutSwitch->SetLocalRotation(Slerp(inOutSwitch->GetLocalRotation(), targetSwitchRotation,
                                      Time::Delta() * kSwitchTurnRate));
  UpdateCountDisplay();
}

// The rate goes by the signed value, not the strength: suction building from 0 to -1 is a fall and
// uses _lerpDownSpeed, and letting go uses _lerpUpSpeed. For blowing it is the other way round.
void ShopVacTool::FollowPower(float goal, float step) {
  const float rate = _blowForce < goal ? _lerpUpSpeed : _lerpDownSpeed;
  _blowForce = Math::Lerp(_blowForce, goal, step * rate);
}

void ShopVacTool::PulseWithPower() {
  const float power = Math::Abs(_blowForce);
  // The phase climbs from 0 to pi and jumps back, which makes a sawtooth-like wave: with a blowDir
  // of 1 it fades from 1 to 0, with -1 it swells from 0 to 1. More power makes it quicker.
  const float phase = std::fmod(power * _hapticSpeedScale * Time::Now(), Math::kPi);
  const float wave = (blowDir * Math::Cos(phase) + 1.0f) / 2.0f;
  HandleTriggeredHapticThing(power * Math::Lerp(_hapticsOffset, 1.0f, wave) * 0.1f);
}

void ShopVacTool::ReadSwitch(VPInput::Hand hand) {
  const bool isIn = IsVaccumingIn();
  // canBlowOut bars just the way out; a switch already set to blow can still be turned back.
  if (isIn && !canBlowOut) return;
  if (!VPInput::GetButtonDown(isIn ? Intent::VacDirectionOut : Intent::VacDirectionIn, hand) &&
      !VPInput::GetButtonDown(Intent::VacDirectionToggle, hand)) {
    return;
  }
  vacSwitchSFX->PlayOnSelf();
  HandleTriggeredHapticThing(0.5f);
  ApplySwitchState(isIn ? vacSwitchState::spitOut : vacSwitchState::suckIn);
}

void ShopVacTool::UpdateCountDisplay() {
  if (const int count = GetShopVacCount(); count != ctValue) {
    ctValue = count;
    countText->SetText(VPGlobalConstants::GetDoubleDigitStringFromInt(count));
  }

  constexpr float kLitAlpha = 0.8f;
  // The back of the list is the entry nearest the mouth. While set to suck, or with an empty hose,
  // 1 means that nothing is ready.
  const float nearest = IsVaccumingIn() || hoseList.empty() ? 1.0f : hoseList.back().hoseLerp;
  // The label's own alpha is the memory: 1 when lit and 0.6 when dim, on either side of 0.8. So
  // each crossing acts once, and the haptic does not repeat while an object waits.
  if (nearest < kReadyHoseLerp && countText->GetAlpha() < kLitAlpha) {
    countText->SetAlpha(1.0f);
    VacHaptic(0.4f);
    _readyToFire = true;
  } else if (nearest > kReadyHoseLerp && countText->GetAlpha() > kLitAlpha) {
    countText->SetAlpha(0.6f);
    _readyToFire = false;
  }
}

// Leaves a quarter of the power and half of the range as targets, so the field shrinks without
// vanishing.
void ShopVacTool::StopVacuum() {
  std::erase(inAreaOfInfluence, nullptr);
  targetVolume = 0.0f;
  _dustCloud->Stop();
  targetShaderPower = shaderPower / 4.0f;
  targetShaderRange = shaderRange / 2.0f;
}

void ShopVacTool::VacHaptic(float amount) {
  HandleTriggeredHapticThing(amount, HapticsPriority::ToolOverwrite);
}

bool ShopVacTool::TryShockTool(float shockTime, float damageMultiplier) {
  return TryBeginShock(shockTime, damageMultiplier, kShockCoolDown, vacMouth);
}

void ShopVacTool::HandleSelfCollisionEnter(const Collision& collision) {
  if (const auto pulse = _selfHitHaptics.GetPulse(collision)) HandleTriggeredHapticThing(*pulse);
}

void ShopVacTool::AfterFrame() {
  if (!wasTickedThisFrame) {
    FollowPower(0.0f, Time::Delta());
    // Holds just for the first frame without a Tick, so the stop is not repeated.
    if (wasTickedLastFrame) StopVacuum();
  }
  UpdateVacuumLook();
  wasTickedLastFrame = std::exchange(wasTickedThisFrame, false);

  const Vec3 mouth = vacMouth->GetPosition();
  // The small term avoids a division by zero in a frame of no length.
  const Vec3 velocity = (mouth - lastFramePosition) / (Time::Delta() + 0.00001f);
  // Smoothed over frames: a jump from rest to 10 m/s shows as 2, then 3.6, then about 4.9. Strike
  // and the push on collision use this value, so a single jerk counts for little.
  _runningVelocity = ZoExtensions::withNaNRemoved(0.8f * _runningVelocity + 0.2f * velocity);
  lastFramePosition = mouth;
}

void ShopVacTool::UpdateVacuumLook() {
  if (MechControlCenter::IsPlayerInControlArea) {
    workingShaderPower = Math::Lerp(workingShaderPower, targetShaderPower, Time::Delta() * 3.0f);
    workingShaderRange = Math::Lerp(workingShaderRange, targetShaderRange, Time::Delta() * 3.0f);
  } else {
    workingShaderPower = 0.0f;
    workingShaderRange = 0.01f;
  }
  // The working values are eased before this return because C_Slurp and C_GrowBack read them even
  // when the globals are not written.
  if (VPPlayerGlobals::I->IsInHeadset()) return;
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector(VPGlobalConstants::globalVacuumPositionPropId, vacMouth->GetPosition());
  globals.SetFloat(VPGlobalConstants::globalVacuumPowerPropId, workingShaderPower);
  globals.SetFloat(VPGlobalConstants::globalVacuumRangePropId, workingShaderRange);
}

void ShopVacTool::EveryFrame() {
  // Comes first, as the returns below hang on the state of the sound alone.
  SuckSteamRegions();
  const Ref<VPAudio::VPAudioEmitter> motor = vacuumSFX->GetLastAttachedEmitter();
  if (!motor || !motor->GetActiveSource()) {
    vacuumSFX->Stop();
    vacuumSFX->PlayEvent(GetTransform());
    return;
  }
  float& volume = motor->GetBackingData().volume;
  // Once the fade is over, the dust and the streams are skipped too. A fade from 0.4 takes about
  // 1.2 s, during which they are still told to stop.
  if (volume <= kSilence && targetVolume <= kSilence) return;
  volume = Math::Lerp(volume, targetVolume, Time::Delta() * 5.0f);

  UpdateDustCloud();
  DriveStream(*blowFX, IsBlowing() ? _blowForce * kBlowParticleRate : 0.0f);
  DriveStream(*suckFX, IsSucking() ? -_blowForce * kSuckParticleRate : 0.0f);
}

void ShopVacTool::UpdateDustCloud() {
  ParticleSystem& cloud = *_dustCloud;
  const Ray ray(vacMouth->GetPosition(), vacMouth->GetForward());
  const RayHit ground =
      IsSucking() || IsBlowing() ? Physics::Raycast(ray, kDustReach, _dustMask) : RayHit();
  if (!ground) {
    if (cloud.IsPlaying()) StopAndHide(cloud);
    return;
  }

  const Vec3 position = ground.point + Vec3::Up() * 0.25f;
  cloud.GetTransform()->SetPosition(position);
  // Follows the sign of the power: blown dust is driven away from the mouth, sucked dust toward
  // it.
  cloud.force = ray.direction * _blowForce * 100.0f;

  const float farness = Math::InverseLerp(0.0f, _dustFadeOutDist, Distance(position, ray.origin));
  // The cube makes strong gusts rare: noise of 0.5 gives 0.42 and noise of 1 gives about 3.4,
  // which LerpUnclamped lets carry the alpha past its starting level.
  const float gust = Math::Pow(Noise::Perlin(Time::Now() * _dustNoiseSpeed, 0.0f) * 1.5f, 3.0f);
  const float alpha = Math::LerpUnclamped(_dustNoiseMin, 1.0f, gust) *
                      (1.0f - _dustAlphaDistanceCurve.Evaluate(farness)) * _dustStartAlpha;
  cloud.startColor.min.a = cloud.startColor.max.a = alpha;
  const float spread = _dustDistanceCurve.Evaluate(farness);
  cloud.shape.radius = Math::Lerp(_dustStartSphereRad, _dustEndSphereRad, spread);
  cloud.startSize.multiplier = Math::Lerp(_dustStartMaxScale, _dustEndMaxScale, spread);
  PlayIfIdle(cloud);
}

}  // namespace vp
