#pragma once

#include <span>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/math/random.h"
#include "engine/render/particles/particle_shape.h"
#include "engine/render/particles/particle_values.h"
#include "engine/scene/transform.h"

namespace vp {

struct FrameTask;

/// One live particle, in its system's simulation space. Game code may write every field.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float size = 1.0f;      ///< Its width, before `sizeOverLife`.
  float rotation = 0.0f;  ///< Degrees about the line of sight.
  Color color;            ///< Before `colorOverLife`.
  float age = 0.0f;       ///< Seconds.
  float lifetime = 1.0f;  ///< Seconds.
  Vec4 custom;            ///< The game's own; zero at birth.
  float pick = 0.0f;      ///< 0..1: its place in every range that acts over its life.

  /// 0 at birth, 1 at death.
  float GetLifeShare() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
  float GetLifePercent() const { return GetLifeShare() * 100.0f; }
  /// 100 kills it.
  void SetLifePercent(float percent) { age = lifetime * (percent / 100.0f); }
};

/// Particles released together, once in each cycle.
struct ParticleBurst {
  float time = 0.0f;  ///< Seconds into the cycle.
  ParticleCurve count = 10.0f;

  VP_DESCRIBED(ParticleBurst);
};

/// Motion on top of a particle's own velocity, along the emitter's axes and over the life.
struct ParticleDrift {
  ParticleCurve x, y, z;                 ///< Metres per second.
  ParticleCurve orbitX, orbitY, orbitZ;  ///< Radians per second about the emitter.
  ParticleCurve radial;                  ///< Metres per second away from the emitter.
  ParticleCurve speedScale = 1.0f;       ///< Multiplies all motion, the particle's own included.

  VP_DESCRIBED(ParticleDrift);
};

/// What particles' coordinates are relative to, and so what carries them along.
enum class ParticleSpace { Local, World, Custom };
VP_ENUM(ParticleSpace, Local, World, Custom);

/// Emits and moves particles on the CPU, with or without a screen; a `ParticleRenderer` on the same
/// object draws them. It steps after `AfterFrame`, and then calls `WhenParticlesUpdated` on the
/// components of its object. Every setting may change at any time.
///
/// Disabling it discards its particles. If it was emitting, it goes on when enabled again.
class ParticleSystem final : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  /// Whether an operation also reaches the systems on active objects below.
  enum class Reach { WithChildren, SelfOnly };

  float duration = 5.0f;  ///< Of one cycle, in seconds.
  bool loop = true;
  bool playOnWake = true;  ///< Starts afresh whenever it is enabled.
  int maxParticles = 1000;
  float simulationSpeed = 1.0f;
  ParticleSpace space = ParticleSpace::Local;
  Ref<Transform> customSpace;  ///< The world while there is none.

  // Emission; curves run over the cycle. Shape, speed and size scale with the object.
  bool emissionEnabled = true;         ///< Gates the rate and the bursts, but not `Emit`.
  ParticleCurve emissionRate = 10.0f;  ///< Per second.
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  ParticleCurve startLifetime = 5.0f;
  ParticleCurve startSpeed = 5.0f;
  ParticleCurve startSize = 1.0f;
  ParticleCurve startRotation;
  ParticleColor startColor;

  // Motion and looks; curves run over each particle's life.
  ParticleCurve gravity;  ///< Times the earth's, down in the world.
  Vec3 force;             ///< An acceleration in the world.
  float drag = 0.0f;      ///< The rate, per second, at which velocity decays.
  ParticleDrift drift;
  ParticleCurve spin;  ///< Degrees per second.
  ParticleCurve sizeOverLife = 1.0f;
  ParticleColor colorOverLife;

  Ref<Transform> collisionPlane;  ///< Particles stay on the side to which its y axis points.
  float bounce = 0.5f;            ///< The share of the speed into the plane that is kept.

  /// Starts a cycle, unless it is emitting already. Live particles stay.
  void Play(Reach reach = Reach::WithChildren);
  /// Stops emission; live particles finish.
  void Stop(Reach reach = Reach::WithChildren);
  /// Discards the live particles.
  void Clear(Reach reach = Reach::WithChildren);

  /// Releases particles at once, also while stopped, as far as `maxParticles` allows. Does nothing
  /// while it is disabled or inactive.
  void Emit(int count);
  /// One particle, with the position and the velocity given in simulation space.
  void EmitAt(Vec3 position, Vec3 velocity);
  /// Takes room now for `count` live particles, or for as many as its own rate and bursts keep
  /// alive if that is more, within `maxParticles`: what a pooled effect does as it is made, so that
  /// playing it takes nothing from the heap.
  void ReserveParticles(int count);

  bool IsEmitting() const { return isEmitting && IsActiveAndEnabled(); }
  /// Emitting, or some particles are still alive.
  bool IsPlaying() const { return IsEmitting() || !particles.empty(); }
  /// It or a system below it is playing.
  bool IsAnyPlaying() const;
  /// Seconds into the cycle.
  float GetTime() const { return time; }

  int GetParticleCount() const { return static_cast<int>(particles.size()); }
  /// Oldest first. Valid until the next emission or step.
  std::span<Particle> GetParticles() { return particles; }
  std::span<const Particle> GetParticles() const { return particles; }
  Mat4 GetSimulationToWorld() const;

  /// Advances by that many seconds. The engine does so once a frame.
  void Simulate(float seconds);

 private:
  VP_DESCRIBED(ParticleSystem);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

  static const FrameTask kStepTask;
  static void StepAll();
  void Visit(Reach reach, FunctionRef<void(ParticleSystem&)> visit);
  /// Puts it on the list of systems that the frame steps; idle ones drop off.
  void Schedule();
  Mat4 GetEmitterToSimulation() const;
  float GetCycleShare() const { return duration > 0.0f ? time / duration : 0.0f; }
  /// The most particles that its own rate and bursts keep alive at once, within `maxParticles`.
  int CountMostEmitted() const;
  void AdvanceEmission(float seconds);
  void EmitBursts(float from, float to);
  void MoveParticles(float seconds);
  void CollideWithPlane();
  void RemoveDead();

  // From the block pool, with room taken ahead for what it is expected to hold. A list that grows
  // further hands its old room to the next.
  PooledVector<Particle> particles;
  RandomStream random;  // its own, so that effects do not disturb the game's draws
  float time = 0.0f;
  float emissionDebt = 0.0f;  // the part of a particle that the rate still owes
  bool isEmitting = false;
  bool isScheduled = false;
};

}  // namespace vp
