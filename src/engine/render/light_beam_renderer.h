#pragma once

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace vp {

class Light;

/// The visible cone of the spot light on its own object: every frame it takes the light's whole
/// angle and its range, and draws a cone along +z that fades from `color` at the light to nothing
/// at its end. It adds light and casts no shadow. Without a material it draws additively.
class LightBeamRenderer final : public Renderer {
 public:
  /// Around the cone.
  static constexpr int kSides = 24;

  LightBeamRenderer();

  Color GetColor() const { return color; }
  void SetColor(Color newColor);
  /// The whole angle, in degrees, and the length that the cone has now.
  float GetAngle() const { return angle; }
  float GetLength() const { return length; }

 private:
  VP_DESCRIBED(LightBeamRenderer);

  void WhenEnabled() override;
  void EveryFrame() override;
  void FollowLight();
  void RebuildMesh(const View& view) override;

  Color color = Color::White();
  float angle = 0.0f;
  float length = 0.0f;
};

}  // namespace vp
