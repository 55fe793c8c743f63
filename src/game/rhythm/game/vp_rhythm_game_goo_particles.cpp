/*
 * Pulls goo particles towards a vacuum mouth and reports how many it swallows. EveryFrame copies
 * the mouth's pose, its strength and the tuning fields into the shared job settings;
 * WhenParticlesUpdated then applies the latest settings to the particles in parallel and adds up
 * those eaten. A catch drives the vacuum's haptics, outside test mode, and raises the eaten event.
 * The generator feeds the stream through Emit on a timer.
 */
#include "game/rhythm/game/vp_rhythm_game_goo_particles.h"

#include <cmath>

#include "engine/base/jobs.h"
#include "engine/base/log.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameGooParticles, Component) {
  VP_FIELDS(_gooParticleSystem, _testMode, _testVacuum, _vacStrengthMultiplier, _radiusDrag,
            _eventHorizon, _minSpeed, _maxParticleSpeed);
  VP_READOUT("totalEaten", self._totalParticlesEaten);
}
VP_DESCRIBE(RhythmGameGooParticleGenerator, Component) { VP_FIELDS(_gooParticles); }
VP_DESCRIBE(TestVacuum, Component) { VP_FIELDS(_suckForce); }

namespace {

// Within this distance every particle is pulled fully; farther away only those in a narrow cone.
constexpr float kFullPullDistance = 1.25f;
constexpr float kConeStart = 0.93f;
constexpr float kConeWidth = 0.05f;
constexpr float kPullOutsideCone = 0.04f;
// Within this distance particles shrink and slow down as they near the mouth.
constexpr float kNearDistance = 5.0f;
constexpr float kHapticPerGoo = 20.0f;
constexpr float kBaseStrength = 2.0f;
constexpr int kJobBatch = 64;
constexpr float kGeneratorInterval = 0.25f;
constexpr Vec3 kGeneratorVelocity{0.0f, 0.0f, -40.0f};

/// Moves one particle, and answers whether the mouth ate it.
bool PullParticle(const UpdateRezovudovParticlesJob& job, Particle& particle) {
  const Vec3 toSnout = job.snoutPosition - particle.position;
  const float distance = toSnout.Length();
  float cone = 1.0f;
  if (distance > kFullPullDistance) {
    // The vector to the mouth is negated, so 1 means that the particle is straight ahead of the
    // mouth. The branch keeps the distance above 1.25, so the division cannot be by zero.
    const float facing = -(Dot(job.snoutForward, toSnout) / distance);
    const float t = Math::Clamp01((facing - kConeStart) / kConeWidth);
    // A smooth step from 0.93 to 0.98, plus a small pull that remains outside the cone. A facing
    // of 0.955 gives t = 0.5 and a cone of 0.5 + 0.04 = 0.54; at t = 1 the clamp brings 1.04 back
    // to 1.
    cone = Math::Clamp01(t * t * (3.0f - 2.0f * t) + kPullOutsideCone);
  }
  Vec3 velocity = particle.velocity;
  if (distance < kNearDistance) {
    // The minimum means that a particle never grows here: at distance 1 the limit is 0.15, and a
    // particle of size 0.5 starts to shrink inside 4.5.
    particle.size = Math::Min(particle.size, (distance + 0.5f) * 0.1f);
    // Drag is skipped when it would take the speed to the minimum or below. With 0.95 and 20, a
    // speed of 22 drops to 20.9, but 21 stays as it is.
    if ((velocity * job.radiusDrag).Length() > job.minSpeed) velocity = velocity * job.radiusDrag;
  }
  // The vector is not normalised, so the pull grows with distance: 10 away, with strength 2 and
  // the other factors at 1, it adds 20. A negative strength pushes away.
  velocity += toSnout * (job.vacStrength * job.vacStrengthMultiplier * cone);
  const bool isEaten = distance < job.eventHorizon;
  if (isEaten) particle.SetLifePercent(100.0f);
  const float speed = velocity.Length();
  // The cap comes after the pull, so the stored speed stays within the maximum while the direction
  // is kept. A zero velocity is left alone to avoid dividing by zero.
  particle.velocity = speed > 0.0f ? velocity / speed * Math::Min(speed, job.maxSpeed) : velocity;
  return isEaten;
}

}  // namespace

void VPRhythmGameGooParticles::WhenWoken() {
  // WhenParticlesUpdated takes an empty buffer as a sign to do nothing, so this element must exist
  // before particles are handled.
  _nativeRhythmGameEatenPerFrame.assign(1, 0.0f);
  _updateJob.snoutPosition = Vec3::Zero();
  _updateJob.snoutForward = Vec3::Forward();
  _updateJob.maxSpeed = _maxParticleSpeed;
  _updateJob.vacStrength = kBaseStrength;
  _gooParticleSystem->startSize = RezovudovGooScale;
}

void VPRhythmGameGooParticles::WhenDestroyed() { _nativeRhythmGameEatenPerFrame.clear(); }

void VPRhythmGameGooParticles::EveryFrame() {
  if (_testMode) {
    if (!_testVacuum) {
      Log::Error("No test vacuum is set up");
      return;
    }
    _updateJob.snoutPosition = _testVacuum->GetTransform()->GetPosition();
    _updateJob.snoutForward = _testVacuum->GetTransform()->GetForward();
    _updateJob.vacStrength = _testVacuum->SuckForce() * kBaseStrength;
  } else if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    const ShopVacTool& vac = *mech->vacuumTool;
    _updateJob.snoutPosition = vac.vacMouth->GetPosition();
    _updateJob.snoutForward = vac.vacMouth->GetForward();
    // The sign is flipped because a positive strength pulls: a blow force of -1 gives a pull of 2,
    // and a positive one pushes goo away.
    _updateJob.vacStrength = -kBaseStrength * vac.GetBlowForce();
  }
  // Without a mech the last mouth pose and strength stay in use, while the tuning is still copied
  // every frame.
  _updateJob.vacStrengthMultiplier = _vacStrengthMultiplier;
  _updateJob.radiusDrag = _radiusDrag;
  _updateJob.eventHorizon = _eventHorizon;
  _updateJob.minSpeed = _minSpeed;
  _updateJob.maxSpeed = _maxParticleSpeed;
  _updateJob.rhythmGameEatenPerFrame = _nativeRhythmGameEatenPerFrame.data();
}

void VPRhythmGameGooParticles::WhenParticlesUpdated() {
  if (_nativeRhythmGameEatenPerFrame.empty()) return;
  std::span<Particle> particles = _gooParticleSystem->GetParticles();
  // Each particle marks whether it was eaten, and the count is taken once the job is done.
  float eaten = 0.0f;
  if (!particles.empty()) {
    const UpdateRezovudovParticlesJob& job = _updateJob;
    const auto pull = [&job, particles](int i) {
      // Each call writes only to its own particle, so the batches need no lock. This takes over
      // custom.w, which is overwritten at every update.
      particles[i].custom.w = PullParticle(job, particles[i]) ? 1.0f : 0.0f;
    };
    // The wait must come before the sum, which reads what the batches wrote.
    JobHandle::ParallelFor(static_cast<int>(particles.size()), kJobBatch, pull).Complete();
    for (const Particle& particle : particles) eaten += particle.custom.w;
  }
  _nativeRhythmGameEatenPerFrame[0] = eaten;
  if (eaten <= 0.0f) return;
  _totalParticlesEaten += eaten;
  if (!_testMode) {
    if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
      // The count is whole, so even one particle gives 20, which the clamp brings to 1.
      mech->vacuumTool->VacHaptic(Math::Clamp01(eaten * kHapticPerGoo));
    }
  }
  GooEatenDuringFrameEvent.Raise(eaten);
}

void VPRhythmGameGooParticles::Emit(Vec3 position, Vec3 velocity) {
  const Ref<SceneObject> holder = _gooParticleSystem->GetSceneObject();
  // An inactive stream is switched on and played before the particle is emitted.
  if (!holder->IsActiveInHierarchy()) {
    holder->SetActive(true);
    _gooParticleSystem->Play();
  }
  _gooParticleSystem->EmitAt(position, velocity);
}

void RhythmGameGooParticleGenerator::WhenStarted() {
  GlobalCoroutineContainer::AddThread(C_Emit(), this);
}

// The first particle goes out at once, then four a second. The wait inside the endless loop is
// what hands control back.
Routine RhythmGameGooParticleGenerator::C_Emit() {
  while (true) {
    _gooParticles->Emit(GetTransform()->GetPosition(), kGeneratorVelocity);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kGeneratorInterval, this);
  }
}

}  // namespace vp
