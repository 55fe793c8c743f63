/*
 * Pulls goo particles toward the vac's mouth and turns those that arrive into supplies for the
 * mech. EveryFrame records the mouth's pose, the mech's motion and the suction in job.
 * WhenParticlesUpdated then runs that job over the live particles, and hands the worth of the
 * eaten ones to FeedMech as one sum.
 */
#include "game/tools/goo/goo_particles.h"

#include "engine/math/random.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/goo_display.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(gooParticles, Component) { VP_FIELDS(ps, maxParticleSpeed, gooVacOneshotsSFX); }

namespace {

using Job = gooParticles::UpdateParticlesJob;

constexpr float kNearSnout = 1.25f;  // within it, the pull comes from every side
constexpr float kLookAhead = 0.08f;  // seconds
// Until this much of its life has passed, a particle is steered but neither shrinks nor is eaten.
constexpr float kEdiblePercent = 3.0f;
constexpr float kFadingPercent = 90.0f;
constexpr float kFade = 0.97f;
constexpr float kSlowMotionPerGoo = 0.5f;
constexpr float kHealthPerGoo = 50.0f;

// Aims from where the particle will be shortly, and adds the mech's own move so that the pull
// keeps up with it. A negative vacStrength turns the pull into a push.
void Steer(const Job& job, Particle& particle, Vec3 toSnout, float distance) {
  const Vec3 direction = (toSnout - particle.velocity * kLookAhead + job.mechVelocity).Normalized();
  const float falloff = Math::Clamp01(1.0f - 0.07f * distance) + 0.15f;
  const float speedBoost = 1.0f + 0.1f * job.mechVelocityMag;
  float cone = 1.0f;
  if (distance > kNearSnout) {
    // 1 when the particle lies straight ahead of the mouth. Up to 0.93 it gets 0.04 of the pull,
    // and from 0.98 all of it. The division needs the distance test above.
    const float alignment = Dot(job.snoutForward, -toSnout / distance);
    cone = Math::Clamp01(Math::SmoothStep(0.0f, 1.0f, (alignment - 0.93f) / 0.05f) + 0.04f);
  }
  // Full pull comes at 10 percent of its life.
  const float ageRamp = Math::Clamp01(particle.GetLifePercent() * 0.1f);

  particle.velocity += direction * falloff * job.vacStrength * cone * ageRamp * speedBoost;
  if (cone < 0.2f || Math::Abs(job.vacStrength) < 0.05f) particle.velocity *= 0.995f;
  particle.velocity = ClampLength(particle.velocity, job.maxSpeed + job.mechVelocityMag);
}

}  // namespace

float gooParticles::UpdateParticlesJob::Execute(std::span<Particle> particles) const {
  float eaten = 0.0f;
  for (Particle& particle : particles) {
    float& worth = particle.custom.w;
    // Zero means not yet recorded. This must precede the shrinking below, or a particle would be
    // worth less the nearer it came.
    if (worth == 0.0f) worth = particle.size;
    const Vec3 toSnout = snoutPosition - particle.position;
    const float distance = toSnout.Length();
    Steer(*this, particle, toSnout, distance);
    if (particle.GetLifePercent() <= kEdiblePercent) continue;

    // Goes a fifth of the way to half the distance, and never grows: size 0.2 at distance 0.2
    // becomes 0.18, but at distance 2 it stays 0.2.
    particle.size = Math::Min(particle.size, Math::Lerp(particle.size, distance * 0.5f, 0.2f));
    // The reach grows with the mech's speed, from 0.07 at rest to 0.67 at speed 10, so that fast
    // flight does not carry the mouth past the goo.
    if (distance < mechVelocityMag * 0.06f + 0.07f) {
      particle.SetLifePercent(100.0f);
      eaten += worth;
    }
    if (particle.GetLifePercent() > kFadingPercent) particle.size *= kFade;
  }
  return eaten;
}

void gooParticles::EveryFrame() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !ShopVacTool::CachedIsVacuumingGooEnabled()) return;
  const ShopVacTool& vac = *mech->vacuumTool;
  const Vec3 velocity = mech->locomotion->GetVelocity();
  // A blow force of -1 gives a strength of 2.6, 0.3 gives none, and anything above that pushes.
  job = {.snoutPosition = vac.vacMouth->GetPosition(),
         .mechVelocity = velocity * Time::Delta(),
         .mechVelocityMag = velocity.Length(),
         .snoutForward = vac.vacMouth->GetForward(),
         .maxSpeed = maxParticleSpeed,
         .vacStrength = (0.3f - vac._blowForce) * 2.0f};
}

void gooParticles::WhenParticlesUpdated() {
  const float eaten = job.Execute(ps->GetParticles());
  // FeedMech uses the mech unchecked, so this test has to stay.
  if (eaten > 0.0f && VPGlobals::GetMech()) FeedMech(eaten);
}

// An amount of 0.02 adds 0.01 of slow motion and 1 each of health and shield, with a haptic
// strength of 0.4.
void gooParticles::FeedMech(float amount) {
  Duzu9000& ai = *Duzu9000::i;
  ai.SetCollectedGoo(ai.GetCollectedGoo() + amount);
  ai.SetSlowMoGoo(ai.GetSlowMoGoo() + amount * kSlowMotionPerGoo);
  ai.SetHealth(ai.GetHealth() + amount * kHealthPerGoo);
  ai.SetShield(ai.GetShield() + amount * kHealthPerGoo);

  ShopVacTool& vac = *VPGlobals::GetMech()->vacuumTool;
  vac.GetGooDisplay()->newPulse(amount);
  vac.VacHaptic(Math::Clamp01(amount * 20.0f));
  // Only the noise depends on suction and on the random gap, which keeps a steady stream from
  // sounding in every frame.
  if (vac._blowForce >= -0.1f || Time::Now() <= nextEatNoiseTime) return;
  nextEatNoiseTime = Time::Now() + Random::Range(0.1f, 0.25f);
  gooVacOneshotsSFX->GetData().volume = Random::Range(0.5f, 1.0f);
  gooVacOneshotsSFX->PlayEvent(vac.vacMouth);
}

}  // namespace vp
