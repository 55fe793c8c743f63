/*
 * Runs the standard electric shock of a tool as a routine. TryBeginShock checks and sets the
 * cool-down, then starts the routine, which deals a first jolt, switches on the shocked look and
 * throws sparks at random intervals until its time is up. Derived tools join in through the begin,
 * spark and over hooks. The glitch strength lives in one global material group, so tools shocked
 * at the same time write the same value.
 */
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {
namespace {

constexpr float kFirstDamage = 5.0f;
constexpr float kFirstSparkDelay = 0.2f;  // seconds
constexpr float kSparkGlitch = 1.5f;
constexpr float kGlitchFadeTime = 0.2f;  // seconds per unit

void SetGlitch(float frequency) {
  VPGlobalConstants::electroShockMatGroup->SetFloat(VPGlobalConstants::glitchFreqPropId, frequency);
}

void Jolt(EnemySoundType sound, Ref<Transform> source, float damage) {
  VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(sound, source);
  // The fraction is dropped: a spark of 1.7 costs 1, and one below 1 costs nothing.
  Duzu9000::i->DamageMech(Math::TruncateToInt(damage), false);
}

}  // namespace

bool VPTool::TryBeginShock(float shockTime, float damageMultiplier, float extraCoolDown,
                           Ref<Transform> emitter) {
  if (!CanBeShocked()) return false;
  // Counted from the start of the shock: 2 seconds with an extra 1 refuse another shock until more
  // than 3 seconds have passed.
  shockCoolDownUntil = VPTimeInfo::Now() + shockTime + extraCoolDown;
  shockRoutine.StopIfActive();
  shockRoutine = GlobalCoroutineContainer::AddThread(
      C_StandardShock(shockTime, damageMultiplier, emitter), this);
  return true;
}

void VPTool::PlayShockBurstFrom(const Transform& emitter) {
  const Vec3 toEye = VPGlobals::GetMech()->eyeCenter->GetPosition() - emitter.GetPosition();
  VPParticleManager::PlayParticle(this, ParticleTypes::ShockBurst, emitter.GetPosition(),
                                  Quat::LookRotation(toEye));
}

Routine VPTool::C_StandardShock(float onTime, float damageMultiplier, Ref<Transform> emitter) {
  Jolt(EnemySoundType::GenericShockStart, GetTransform(), kFirstDamage * damageMultiplier);
  PlayShockBurstFrom(*emitter);
  VPParticleManager::PlayParticle(this, ParticleTypes::ShockSphereLightning,
                                  GetTransform()->GetPosition());
  OnShockBegun();
  SetIsBeingShocked(true);
  SetGlitch(kSparkGlitch);

  float glitch = 0.0f;
  float nextSparkTime = VPTimeInfo::Now() + kFirstSparkDelay;
  co_yield Wait::NextFrame();
  for (float t = 0.0f; t < 1.0f;) {
    // Progress is a fraction of onTime and is clamped, so the loop ends on exactly 1 however long
    // the last frame was.
    t = Math::Clamp01(t + Time::Delta() / onTime);
    if (const float now = VPTimeInfo::Now(); now > nextSparkTime) {
      // The next spark is timed from this one, so a long frame yields one spark rather than a
      // burst to catch up.
      nextSparkTime = now + Random::Range(0.15f, 0.45f);
      Jolt(EnemySoundType::GenericShockHit, GetTransform(),
           Random::Range(0.5f, 2.0f) * damageMultiplier);
      glitch = kSparkGlitch;
      OnShockSpark();
    }
    // At 0.2 seconds per unit, a spark's 1.5 fades out in 0.3 seconds unless another spark renews
    // it.
    glitch = Math::MoveTowards(glitch, 0.0f, Time::Delta() / kGlitchFadeTime);
    SetGlitch(glitch);
    co_yield Wait::NextFrame();
  }

  SetGlitch(0.0f);
  SetIsBeingShocked(false);
  // Cleared before the hook, so that OnShockOver already finds tool changes permitted again.
  shockRoutine = nullptr;
  OnShockOver();
}

}  // namespace vp
