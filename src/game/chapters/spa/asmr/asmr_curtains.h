#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class TrailRenderer;
class VPAudioEvent;
namespace Curvanta {
class BezierSpline;
}

/// A two-sided curtain that spins, and rises out of the way while the mech is near but not at it.
class ASMRCurtain final : public Component {
 public:
  /// How high it rises.
  static constexpr float k_raiseHeight = 10.0f;  // metres

  Vec3 startPos;

  bool IsRaising() const { return raising; }

 private:
  VP_DESCRIBED(ASMRCurtain);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Transform> leftSide;
  Ref<Transform> rightSide;
  float rotateSpeed = 30.0f;     // degrees per second
  float moveSpeed = 1.0f;        // of the remaining way, per second
  float revealDistance = 12.0f;  // metres
  float curtainRadius = 2.0f;    // metres
  Ref<VPAudioEvent> raiseSFX;
  bool raising = false;
};

/// Follows the mech, and places new curtains where asked.
class CurtainSpawner final : public Component {
 public:
  Ref<ASMRCurtain> Spawn(Vec3 position);

 private:
  VP_DESCRIBED(CurtainSpawner);

  void EveryFrame() override;

  Ref<ASMRCurtain> curtainTemplate;
};

/// A coloured ribbon that flies in along a spline, circles the mech and flies out again.
class RibbonCurtain final : public Component {
 public:
  enum class Stage { goIn = 0, circle = 1, goOut = 2 };

  /// While set, the ribbon keeps circling.
  bool loop = false;

  /// Its trail has faded and it is not flying.
  bool isAvailable() const;
  /// Starts a flight on the next frame once the trail is empty.
  void TryLower() { lower = true; }
  /// The ribbon leaves at the end of its present circle.
  void Raise(bool /*unused*/);

  Stage GetStage() const { return stage; }
  bool IsAnimating() const { return animating; }

 private:
  VP_DESCRIBED(RibbonCurtain);

  void EveryFrame() override;
  void Play();
  void EndLeg();
  void SetParticlesPlaying(bool playing);

  Ref<TrailRenderer> ribbon;
  Ref<ParticleSystem> ribbonParticles;
  std::vector<Color> ribbonColors;
  Ref<Curvanta::BezierSpline> splineIn;
  Ref<Curvanta::BezierSpline> splineCircle;
  Ref<Curvanta::BezierSpline> splineOut;
  float speed = 1.0f;  // of a leg, per second

  Ref<Curvanta::BezierSpline> spline;
  Stage stage = Stage::goIn;
  float progress = 0.0f;
  bool animating = false;
  bool playNextFrame = false;
  bool raising = false;
  bool lower = false;
};
VP_ENUM(RibbonCurtain::Stage, goIn, circle, goOut);

}  // namespace vp
