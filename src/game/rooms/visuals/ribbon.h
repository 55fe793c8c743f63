#pragma once

#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class TrailRenderer;
class VPAudioEvent;
namespace Curvanta {
class BezierSpline;
}

/// Flies a trail along a spline, waits for it to vanish, and flies again.
class Ribbon final : public Component {
 public:
  Ref<TrailRenderer> ribbon;
  Ref<ParticleSystem> ribbonParticles;
  Ref<Curvanta::BezierSpline> spline;
  float speed = 1.0f;  ///< Flights a second.
  Ref<VPAudioEvent> sfx;

 private:
  VP_DESCRIBED(Ribbon);

  void EveryFrame() override;
  void Play();
  void Fly();

  float progress = 0.0f;
  bool animating = false;
  bool playNextFrame = false;
};

}  // namespace vp
