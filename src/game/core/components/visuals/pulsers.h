#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

// Small components that animate how a thing looks.

namespace vp {

class Light;
class Material;
class Renderer;

/// Makes several renderers glow as one, with a wandering strength.
class GlowPulser final : public Component {
  VP_DESCRIBED(GlowPulser);
  void WhenWoken() override;
  void EveryFrame() override;

  std::vector<Ref<Renderer>> glowRenderers;
  float pulseSpeed = 1.0f;
  Ref<Material> sharedGlowMat;
};

class ScrollTexture final : public Component {
 public:
  void SetScrollSpeed(Vec2 speed) { scrollSpeed = speed; }

 private:
  VP_DESCRIBED(ScrollTexture);
  void WhenStarted() override;
  void EveryFrame() override;

  Vec2 scrollSpeed;  // widths of the texture per second
  Ref<Material> mat;
};

/// Drives the light on its object.
class FireFlicker final : public Component {
  VP_DESCRIBED(FireFlicker);
  void WhenStarted() override;
  void EveryFrame() override;

  float baseIntensity = 0.0f;
  float baseRange = 0.0f;
  Ref<Light> point;
};

/// Has its renderer's shader remove what is within reach of the mind hands.
class StencilVertDelete final : public Component {
  VP_DESCRIBED(StencilVertDelete);
  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Material> matInst;
  Ref<Transform> radialCenter1;
  Ref<Transform> radialCenter2;
};

/// Scales its object by its distance from a point: the curve's input is 1 when near, 0 when far.
class DistanceScalar final : public Component {
 public:
  /// Not clamped. An empty old range gives `newMin`.
  static float MapValue(float oldVal, float oldMin, float oldMax, float newMin, float newMax);

 private:
  VP_DESCRIBED(DistanceScalar);
  void EveryFrame() override;

  Ref<Transform> referencePoint;  // the main camera when empty
  float minScale = 0.0f;
  float maxScale = 0.0f;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;
  Curve scalar;
  float currDistance = 0.0f;
  float currScale = 0.0f;
};

/// Swells while it is hovered over.
class ScalerShrinker final : public Component {
 public:
  void Scale();
  void Unscale();

 private:
  VP_DESCRIBED(ScalerShrinker);

  Vec3 smallScale = Vec3::One();
  Vec3 largeScale = Vec3::Splat(1.1f);
};

/// Shows two objects in turn. Either may be absent.
class TimeToggler final : public Component {
  VP_DESCRIBED(TimeToggler);
  void EveryFrame() override;

  float period = 0.5f;  // seconds
  Ref<SceneObject> firstObject;
  Ref<SceneObject> secondObject;
};

}  // namespace vp
