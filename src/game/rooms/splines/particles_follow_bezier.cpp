/*
 * Places particles by their share of life along a spline, after the frame's other updates. Strict
 * mode overwrites positions, while Relaxed mode adds only the path's change since the last frame.
 */
#include "game/rooms/splines/particles_follow_bezier.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp::Curvanta {

VP_DESCRIBE(ParticlesFollowBezier, Component) { VP_FIELDS(spline, followMode); }

void ParticlesFollowBezier::WhenWoken() { cachedPS = FindComponent<ParticleSystem>(); }

void ParticlesFollowBezier::AfterFrame() {
  if (!spline || !cachedPS) return;
  const bool isStrict = followMode == FollowMode::Strict;
  const Vec3 offset = isStrict ? GetTransform()->GetPosition() - spline->GetPoint(0.0f) : Vec3();
  const bool isLocal = cachedPS->space != ParticleSpace::World;
  const int count = Math::Min(cachedPS->GetParticleCount(), MAX_PARTICLE_COUNT);
  for (Particle& particle : cachedPS->GetParticles().first(count)) {
    Vec3 point = spline->GetPoint(particle.GetLifeShare()) + offset;
    // Converted before use because positions outside world space are relative to the object here.
    if (isLocal) point = GetTransform()->InverseTransformPoint(point);
    if (isStrict) {
      particle.position = point;
    } else {
      // The custom value is the particle's last point on the path, once its w is set.
      if (particle.custom.w != 0.0f) particle.position += point - particle.custom.XYZ();
      // Stored after the move, in the same space as the position. While w is 0 a particle only
      // records its point, so it does not jump.
      particle.custom = Vec4(point, 1.0f);
    }
  }
}

}  // namespace vp::Curvanta
