/*
 * Steps the particle systems that have something to do. Play, Emit and enabling put a system on
 * one shared list through Schedule, and StepAll steps that list once per run, then drops the
 * systems that no longer play. A step moves the particles, collides them, removes the dead and
 * only then emits, so new particles first move in the next step. Particles are kept in simulation
 * space, which may be the emitter's, the world's or that of another transform; Emit converts into
 * it.
 */
#include "engine/render/particles/particle_system.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr Vec3 kEarthGravity(0.0f, -9.81f, 0.0f);
// Keeps the cycle above zero: CountMostEmitted divides by it, and AdvanceEmission needs it to get
// ahead.
constexpr float kMinDuration = 0.01f;

struct BusySystems {
  std::vector<Ref<ParticleSystem>> list;
  size_t made = 0;  // systems that exist: the list keeps room for all of them
};

/// The velocity that the drift adds at an offset from the emitter, both along the emitter's axes.
Vec3 GetDriftVelocity(const ParticleDrift& drift, float life, float pick, Vec3 offset) {
  const auto at = [&](const ParticleCurve& value) { return value.Evaluate(life, pick); };
  // A positive radial value pushes away from the emitter's origin.
  return Vec3(at(drift.x), at(drift.y), at(drift.z)) + offset.Normalized() * at(drift.radial);
}

/// Turns exactly, since adding the tangent velocity would spiral outward.
Vec3 Orbit(const ParticleDrift& drift, float life, float pick, Vec3 offset, float seconds) {
  const auto at = [&](const ParticleCurve& value) { return value.Evaluate(life, pick); };
  const Vec3 rate(at(drift.orbitX), at(drift.orbitY), at(drift.orbitZ));
  // The rate's direction is the axis and its length the speed in radians per second: pi about y
  // for half a second turns the offset by 90 degrees.
  return Quat::AngleAxis(rate.Length() * seconds * Math::kRadToDeg, rate) * offset;
}

// Lets MoveParticles skip the emitter matrices. The speed scale is left out because it applies to
// all travel, with or without drift.
bool HasDrift(const ParticleDrift& drift) {
  for (const ParticleCurve* value :
       {&drift.x, &drift.y, &drift.z, &drift.orbitX, &drift.orbitY, &drift.orbitZ, &drift.radial}) {
    if (value->multiplier != 0.0f) return true;
  }
  return false;
}

}  // namespace

VP_DESCRIBE(ParticleBurst) { VP_FIELDS(time, count); }

VP_DESCRIBE(ParticleDrift) { VP_FIELDS(x, y, z, orbitX, orbitY, orbitZ, radial, speedScale); }

VP_DESCRIBE(ParticleSystem, Component) {
  VP_FIELDS(duration, loop, playOnWake, maxParticles, simulationSpeed, space, customSpace,
            emissionEnabled, emissionRate, bursts, shape, startLifetime, startSpeed, startSize,
            startRotation, startColor, gravity, force, drag, drift, spin, sizeOverLife,
            colorOverLife, collisionPlane, bounce);
  VP_OPERATIONS(Emit);
  // The lambdas leave the reach at its default.
  VP_OPERATION_AS("Play", [](ParticleSystem& self) { self.Play(); });
  VP_OPERATION_AS("Stop", [](ParticleSystem& self) { self.Stop(); });
  VP_OPERATION_AS("Clear", [](ParticleSystem& self) { self.Clear(); });
  VP_READOUT("isPlaying", self.IsPlaying());
  VP_READOUT("particleCount", self.GetParticleCount());
}

const FrameTask ParticleSystem::kStepTask(FramePhase::Late, &StepAll);

void ParticleSystem::StepAll() {
  auto& busy = Immortal<BusySystems>().list;
  // By index: a hook may start further systems.
  for (size_t i = 0; i < busy.size(); ++i) {
    // The size is read anew on each pass, so a system that a hook starts is stepped in this same
    // run. Entries are erased only after the loop, which keeps the indices valid.
    if (ParticleSystem* system = busy[i].Get()) system->Simulate(Time::Delta());
  }
  std::erase_if(busy, [](Ref<ParticleSystem> system) {
    // The flag has to match the list: if it stayed true after the entry is gone, Schedule would
    // never add the system again.
    if (system) system->isScheduled = system->IsPlaying();
    return !system || !system->isScheduled;
  });
}

void ParticleSystem::Schedule() {
  // A second entry would step the system twice per frame.
  if (!std::exchange(isScheduled, true)) Immortal<BusySystems>().list.emplace_back(this);
}

// Every system counts itself as it is made, so that the list of busy ones has room for all of
// them, and starting one takes nothing from the heap.
ParticleSystem::ParticleSystem() {
  BusySystems& busy = Immortal<BusySystems>();
  if (++busy.made > busy.list.capacity()) {
    // At least doubles: with room for 8, the ninth system reserves 16.
    busy.list.reserve(std::max(busy.made, 2 * busy.list.capacity()));
  }
}

ParticleSystem::~ParticleSystem() { --Immortal<BusySystems>().made; }

void ParticleSystem::WhenWoken() {
  // The seed is the instance id, so systems with different ids draw from different seeds.
  random = RandomStream(GetInstanceId());
  ReserveParticles(0);
}

void ParticleSystem::ReserveParticles(int count) {
  // An estimate above maxParticles is cut, since Emit does not go beyond that either.
  particles.reserve(static_cast<size_t>(
      Math::Min(Math::Max(count, CountMostEmitted()), Math::Max(maxParticles, 0))));
}

// An upper estimate for reserving, without calls to Emit from outside. Looping with a duration of
// 2, a lifetime of 5, a rate of 10 and one burst of 30, it is 50 flowing, 1 spare and 3 cycles of
// bursts: 141. Without the loop it is 20 + 1 + 30 = 51.
int ParticleSystem::CountMostEmitted() const {
  const float lifetime = Math::Max(startLifetime.GetMax(), 0.0f);
  const float cycle = Math::Max(duration, kMinDuration);
  // A looping system's bursts of earlier cycles may still be alive.
  const float cyclesAlive = loop ? Math::Floor(lifetime / cycle) + 1.0f : 1.0f;
  float bursting = 0.0f;
  for (const ParticleBurst& burst : bursts) bursting += Math::Max(burst.count.GetMax(), 0.0f);
  const float flowing =
      Math::Max(emissionRate.GetMax(), 0.0f) * (loop ? lifetime : Math::Min(lifetime, cycle));
  const float most = Math::Ceil(flowing) + 1.0f + bursting * cyclesAlive;
  // Clamped while still a float, because converting one that is too large for an int is undefined.
  return static_cast<int>(Math::Clamp(most, 0.0f, static_cast<float>(Math::Max(maxParticles, 0))));
}

void ParticleSystem::WhenEnabled() {
  if (playOnWake) {
    // Play does nothing for a system that is already emitting, so this makes it start from time 0.
    isEmitting = false;
    Play(Reach::SelfOnly);
  }
  // Without playOnWake, a system that was emitting when disabled goes on from where its clock
  // stood.
  if (isEmitting) Schedule();
}

// Leaves isEmitting alone, which is what WhenEnabled looks at.
void ParticleSystem::WhenDisabled() { particles.clear(); }

// The search asks for active components only; SelfOnly visits this system without such a check.
void ParticleSystem::Visit(Reach reach, FunctionRef<void(ParticleSystem&)> visit) {
  if (reach == Reach::SelfOnly) return visit(*this);
  detail::VisitComponents(GetSceneObject().Get(), detail::Reach::Children, Search::ActiveOnly,
                          [&](Component& component) {
                            if (auto* system = dynamic_cast<ParticleSystem*>(&component)) {
                              visit(*system);
                            }
                            return false;
                          });
}

void ParticleSystem::Play(Reach reach) {
  Visit(reach, [](ParticleSystem& system) {
    // Playing again does not restart a running system. After Stop, the cycle begins anew.
    if (std::exchange(system.isEmitting, true)) return;
    system.time = 0.0f;
    system.emissionDebt = 0.0f;
    system.Schedule();
  });
}

void ParticleSystem::Stop(Reach reach) {
  // Living particles stay; Clear removes them.
  Visit(reach, [](ParticleSystem& system) { system.isEmitting = false; });
}

void ParticleSystem::Clear(Reach reach) {
  Visit(reach, [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsAnyPlaying() const {
  bool isAnyPlaying = false;
  // Visit is not const, so it is called through a Ref; the visitor only reads.
  Ref<ParticleSystem>(this)->Visit(
      Reach::WithChildren, [&](ParticleSystem& system) { isAnyPlaying |= system.IsPlaying(); });
  return isAnyPlaying;
}

Mat4 ParticleSystem::GetSimulationToWorld() const {
  if (space == ParticleSpace::Local) return GetTransform()->GetLocalToWorld();
  // Custom space without a transform falls back to the world.
  if (space == ParticleSpace::Custom && customSpace) return customSpace->GetLocalToWorld();
  return Mat4::Identity();
}

Mat4 ParticleSystem::GetEmitterToSimulation() const {
  if (space == ParticleSpace::Local) return Mat4::Identity();
  // Emitter to world, then world to simulation space.
  return GetSimulationToWorld().Inverse() * GetTransform()->GetLocalToWorld();
}

void ParticleSystem::Emit(int count) {
  // Only the free places are filled: with 95 of 100 alive, asking for 10 gives 5. If maxParticles
  // was lowered below the living count, this turns negative and nothing is emitted.
  count = Math::Min(count, maxParticles - GetParticleCount());
  if (count <= 0 || !IsActiveAndEnabled()) return;

  const Mat4 toSimulation = GetEmitterToSimulation();
  // Sizes are drawn in the emitter's units, and this brings them into simulation space.
  const float scale = toSimulation.TransformVector(Vec3::Right()).Length();
  const float cycle = GetCycleShare();
  // Each value takes its own random number, so changing the order of the draws changes what a
  // given seed produces.
  const auto draw = [&](const auto& value) { return value.Evaluate(cycle, random.Value()); };
  // Room for the whole release at once: a burst grows the list once, not once per doubling.
  const size_t needed = particles.size() + count;
  if (needed > particles.capacity()) particles.reserve(std::max(needed, 2 * particles.capacity()));
  for (int i = 0; i < count; ++i) {
    const Ray start = shape.Sample(random);
    Particle& particle = particles.emplace_back();
    particle.position = toSimulation.TransformPoint(start.origin);
    particle.velocity = toSimulation.TransformVector(start.direction) * draw(startSpeed);
    particle.size = draw(startSize) * scale;
    particle.rotation = draw(startRotation);
    particle.color = draw(startColor);
    particle.lifetime = draw(startLifetime);
    // Drawn once and kept, so that the curves over life get the same pick at every step.
    particle.pick = random.Value();
  }
  // Needed for particles that are emitted without Play.
  Schedule();
}

void ParticleSystem::EmitAt(Vec3 position, Vec3 velocity) {
  const int before = GetParticleCount();
  Emit(1);
  // Emit makes nothing when the system is full or disabled; back() would then be an older
  // particle, or none.
  if (GetParticleCount() == before) return;
  particles.back().position = position;
  particles.back().velocity = velocity;
}

void ParticleSystem::Simulate(float seconds) {
  seconds *= simulationSpeed;
  // Written this way round, the test also stops a step that is not a number.
  if (!IsPlaying() || !(seconds > 0.0f)) return;
  MoveParticles(seconds);
  if (collisionPlane) CollideWithPlane();
  // Before emission, so that the places of the dead count as free under maxParticles.
  RemoveDead();
  AdvanceEmission(seconds);
  ComponentHooks::ParticlesUpdated(*GetSceneObject());
  // Drops particles born with no lifetime, and those that the hook has ended.
  RemoveDead();
}

void ParticleSystem::AdvanceEmission(float seconds) {
  const float cycleLength = Math::Max(duration, kMinDuration);
  // Beyond this many cycles in one step, a loop would only repeat itself.
  constexpr int kMaxCyclesPerStep = 64;
  // Splits a step at the ends of cycles: with a duration of 1, a time of 0.9 and 0.25 seconds to
  // go, it takes 0.1, starts over at 0 and takes the other 0.15.
  for (int cycle = 0; isEmitting && seconds > 0.0f && cycle < kMaxCyclesPerStep; ++cycle) {
    const bool endsCycle = time + seconds >= cycleLength;
    // The time may lie past the end if the duration was shortened; the step is then 0 and the
    // cycle ends.
    const float step = endsCycle ? Math::Max(cycleLength - time, 0.0f) : seconds;
    if (emissionEnabled) {
      EmitBursts(time, time + step);
      // Carries fractions of a particle over: a rate of 30 at 60 steps per second adds 0.5 each
      // time, so every second step emits one.
      emissionDebt +=
          Math::Max(emissionRate.Evaluate(GetCycleShare(), random.Value()), 0.0f) * step;
      const int due = Math::FloorToInt(emissionDebt);
      // Paid even if Emit finds no room, so a full system saves up no backlog.
      emissionDebt -= static_cast<float>(due);
      Emit(due);
    }
    seconds -= step;
    time = endsCycle ? 0.0f : time + step;
    // Without loop this ends emission, and the rest of the step is dropped.
    if (endsCycle) isEmitting = loop;
  }
}

void ParticleSystem::EmitBursts(float from, float to) {
  for (const ParticleBurst& burst : bursts) {
    // The start counts and the end does not, so a burst on the border of two steps fires once.
    if (burst.time < from || burst.time >= to) continue;
    Emit(Math::RoundToInt(burst.count.Evaluate(GetCycleShare(), random.Value())));
  }
}

void ParticleSystem::MoveParticles(float seconds) {
  if (particles.empty()) return;
  const Mat4 worldToSimulation = GetSimulationToWorld().Inverse();
  // Gravity and force are given along the world's axes, so they keep their direction when the
  // simulation space is turned.
  const Vec3 down = worldToSimulation.TransformVector(kEarthGravity);
  const Vec3 push = worldToSimulation.TransformVector(force);
  // Exponential decay does not depend on the step length: two half steps keep as much as one whole
  // step.
  const float keptVelocity = Math::Exp(-drag * seconds);

  const bool hasDrift = HasDrift(drift);
  const Mat4 fromEmitter = hasDrift ? GetEmitterToSimulation() : Mat4::Identity();
  const Mat4 toEmitter = hasDrift ? fromEmitter.Inverse() : Mat4::Identity();

  for (Particle& particle : particles) {
    const float life = particle.GetLifeShare();
    const float pick = particle.pick;
    // Scales the way travelled, but neither the velocity nor the ageing.
    const float travel = seconds * drift.speedScale.Evaluate(life, pick);
    particle.velocity += (down * gravity.Evaluate(life, pick) + push) * seconds;
    particle.velocity *= keptVelocity;
    particle.position += particle.velocity * travel;
    if (hasDrift) {
      const Vec3 offset = toEmitter.TransformPoint(particle.position);
      const Vec3 drifted = Orbit(drift, life, pick, offset, travel) +
                           GetDriftVelocity(drift, life, pick, offset) * travel;
      // Only the displacement is added. The velocity stays as it was, so drift does not build up
      // from step to step.
      particle.position += fromEmitter.TransformVector(drifted - offset);
    }
    particle.rotation += spin.Evaluate(life, pick) * seconds;
    particle.age += seconds;
  }
}

void ParticleSystem::CollideWithPlane() {
  const Mat4 toWorld = GetSimulationToWorld();
  // A normal goes through the inverse transpose of the matrix that moves points. Points go from
  // world to simulation space here, so that is the transpose of toWorld; it keeps the normal
  // upright on the plane under uneven scale.
  const Plane plane(toWorld.Transposed().TransformVector(collisionPlane->GetUp()),
                    toWorld.Inverse().TransformPoint(collisionPlane->GetPosition()));
  for (Particle& particle : particles) {
    if (plane.SignedDistance(particle.position) >= 0.0f) continue;
    particle.position = plane.ClosestPoint(particle.position);
    // Zero for a particle that is already leaving, which then keeps its velocity.
    const float speedIn = Math::Min(Dot(particle.velocity, plane.normal), 0.0f);
    // Going in at 4 with a bounce of 0.5 adds 6 along the normal, so it leaves at 2. A bounce of 0
    // only takes away the inward part, and the particle slides.
    particle.velocity -= plane.normal * (speedIn * (1.0f + bounce));
  }
}

void ParticleSystem::RemoveDead() {
  // Negated so that an age or lifetime that is not a number also counts as dead.
  std::erase_if(particles, [](const Particle& p) { return !(p.age < p.lifetime); });
}

}  // namespace vp
