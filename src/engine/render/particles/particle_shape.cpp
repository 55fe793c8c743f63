/*
 * Draws a random start point and direction for one particle, by the kind of shape.
 */
#include "engine/render/particles/particle_shape.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"

namespace vp {

VP_DESCRIBE(ParticleShape) { VP_FIELDS(kind, radius, angle, size); }

Ray ParticleShape::Sample(RandomStream& random) const {
  switch (kind) {
    case Kind::Point:
      break;
    case Kind::Cone: {
      const Vec2 onDisc = random.InUnitCircle();
      // The tilt grows with the distance from the axis: with an angle of 25, a particle halfway
      // out leaves at 12.5 degrees. It uses the unit disc, so a radius of 0 still spreads.
      const float tilt = angle * Math::kDegToRad * onDisc.Length();
      return {Vec3(onDisc * radius), Vec3(onDisc.Normalized() * Math::Sin(tilt), Math::Cos(tilt))};
    }
    case Kind::Sphere:
    case Kind::Hemisphere: {
      Vec3 inside = random.InUnitSphere();
      if (kind == Kind::Hemisphere) inside.z = Math::Abs(inside.z);
      return {inside * radius, inside};
    }
    case Kind::Circle: {
      const float turn = random.Range(0.0f, Math::kTwoPi);
      const Vec3 outward(Math::Cos(turn), Math::Sin(turn), 0.0f);
      return {outward * radius, outward};
    }
    case Kind::Box: {
      const Vec3 share{random.Value(), random.Value(), random.Value()};
      // Taking off half centres the box on the origin.
      return {Scale(share - Vec3::Splat(0.5f), size), Vec3::Forward()};
    }
  }
  return {Vec3::Zero(), Vec3::Forward()};
}

}  // namespace vp
