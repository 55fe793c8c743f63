#pragma once

#include "engine/base/enum.h"
#include "engine/scene/component.h"

namespace vp {
class ParticleSystem;
}

namespace vp::Curvanta {

class BezierSpline;

/// Carries each particle of the system on its object along a spline, once over its lifetime.
class ParticlesFollowBezier final : public Component {
 public:
  /// `Relaxed` particles keep their own drift; `Strict` ones lie exactly on a copy of the spline
  /// that starts at the object.
  enum class FollowMode { Relaxed = 0, Strict = 1 };
  /// Particles beyond these are left alone.
  static constexpr int MAX_PARTICLE_COUNT = 25000;

  Ref<BezierSpline> spline;
  FollowMode followMode = FollowMode::Relaxed;

 private:
  VP_DESCRIBED(ParticlesFollowBezier);

  void WhenWoken() override;
  void AfterFrame() override;

  Ref<ParticleSystem> cachedPS;
};
VP_ENUM(ParticlesFollowBezier::FollowMode, Relaxed, Strict);

}  // namespace vp::Curvanta
