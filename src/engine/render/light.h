#pragma once

#include "engine/base/enum.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"

namespace vp {

class Camera;
struct View;

enum class LightType { Spot, Directional, Point };
VP_ENUM(LightType, Spot, Directional, Point);

/// Shines along its object's +z, from where that is in the scene: no space transform moves it.
class Light final : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;           ///< Metres, whatever the object's scale.
  float spotAngle = 30.0f;       ///< The whole cone, in degrees.
  bool castsShadows = false;     ///< Only the main light can.
  float shadowDistance = 60.0f;  ///< Metres around the viewer that have shadows.
  float shadowNearPlane = 0.2f;  ///< What is closer to the light's end than this casts none.
  LayerMask cullingMask = LayerMask::All();

  /// The active and enabled ones, in the order in which they were enabled.
  static const std::vector<Ref<Light>>& GetAll();

 private:
  VP_DESCRIBED(Light);

  void WhenEnabled() override;
  void WhenDisabled() override;
};

/// The lights that reach a camera's view: the directional ones, then the others from near to far.
struct VisibleLights {
  /// How many besides the main one the shaders get.
  static constexpr int kMaxAdditional = 8;

  /// Raised for each camera's picture before anything is drawn, with or without a screen.
  static Event<const VisibleLights&>& OnBeforeOpaques();

  void Gather(const View& view);

  Ref<Camera> camera;
  std::vector<Ref<Light>> lights;
  int mainIndex = -1;  ///< The brightest directional light; -1 for none.
};

}  // namespace vp
