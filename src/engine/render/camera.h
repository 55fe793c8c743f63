#pragma once

#include "engine/base/enum.h"
#include "engine/math/color.h"
#include "engine/render/view.h"
#include "engine/scene/component.h"

namespace vp {

/// The picture that the player sees, in pixels from its bottom left. The host sets the size; it is
/// 1280 by 720 until then.
namespace Screen {
Vec2Int GetSize();
void SetSize(Vec2Int size);
}  // namespace Screen

/// What a camera starts its picture with.
enum class CameraClear { Sky, Color, DepthOnly };
VP_ENUM(CameraClear, Sky, Color, DepthOnly);

/// Looks along its object's +z. Its scale counts: the clip planes are in its own units.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  ///< Vertical, in degrees.
  float nearClip = 0.1f;
  float farClip = 1000.0f;
  bool isOrthographic = false;
  float orthographicSize = 5.0f;  ///< Half the height.
  LayerMask cullingMask = LayerMask::All();
  CameraClear clear = CameraClear::Sky;
  Color clearColor = Color::Black();
  /// Cameras draw in rising order.
  float depth = 0.0f;

  /// The first enabled camera on an object tagged "MainCamera". There may be none.
  static Ref<Camera> GetMain();
  /// The active and enabled ones, in the order in which they were enabled.
  static const std::vector<Ref<Camera>>& GetAll();

  /// Width over height, of the screen.
  float GetAspect() const;
  /// Looks along -z, so that w is -z, and maps depth to -1..1.
  Mat4 GetProjectionMatrix() const;
  View GetView() const;
  Frustum GetFrustum() const { return GetView().frustum; }

  /// x and y run over 0..1 from the bottom left; z is the distance ahead in world units, negative
  /// behind the camera.
  Vec3 WorldToViewport(Vec3 point) const;
  Vec3 ViewportToWorld(Vec3 point) const;
  /// The same in pixels.
  Vec3 WorldToScreen(Vec3 point) const;
  /// The rays start on the near plane.
  Ray ViewportToRay(Vec2 point) const;
  Ray ScreenToRay(Vec2 point) const;

 private:
  VP_DESCRIBED(Camera);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Mat4 GetForwardProjection() const;
};

}  // namespace vp
