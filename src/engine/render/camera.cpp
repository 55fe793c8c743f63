/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The conversions and GetView share a projection built from the camera's fields and the current
 * screen size, in which +z lies ahead; GetProjectionMatrix flips z for view spaces that look along
 * -z. ViewportToWorld undoes WorldToViewport, and the rays are built on it.
 */
#include "engine/render/camera.h"

#include "engine/base/immortal.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr Mat4 kFlipZ = Mat4::Scaling({1.0f, 1.0f, -1.0f});

Vec2Int screenSize{1280, 720};

std::vector<Ref<Camera>>& LiveCameras() { return Immortal<std::vector<Ref<Camera>>>(); }

Vec2 ScreenToViewport(Vec2 point) {
  const Vec2 size = screenSize.ToFloat();
  return {point.x / size.x, point.y / size.y};
}

}  // namespace

Vec2Int Screen::GetSize() { return screenSize; }
// Neither side goes below 1, because the aspect and the viewport conversion divide by them.
void Screen::SetSize(Vec2Int size) { screenSize = {Math::Max(size.x, 1), Math::Max(size.y, 1)}; }

// The frustum is cut from worldToClip, so that member has to be declared before it in the class.
View::View(const Mat4& viewToWorld, const Mat4& projection, LayerMask layers)
    : viewToWorld(viewToWorld),
      projection(projection),
      worldToClip(projection * viewToWorld.Inverse()),
      frustum(Frustum::FromMatrix(worldToClip)),
      layers(layers) {}

VP_DESCRIBE(Camera, Component) {
  VP_FIELDS(fieldOfView, nearClip, farClip, isOrthographic, orthographicSize, cullingMask, clear,
            clearColor, depth);
}

Ref<Camera> Camera::GetMain() {
  for (Ref<Camera> camera : LiveCameras()) {
    if (camera->GetSceneObject()->HasTag("MainCamera")) return camera;
  }
  return nullptr;
}

const std::vector<Ref<Camera>>& Camera::GetAll() { return LiveCameras(); }

void Camera::WhenEnabled() { LiveCameras().emplace_back(this); }
void Camera::WhenDisabled() { std::erase(LiveCameras(), Ref<Camera>(this)); }

float Camera::GetAspect() const { return screenSize.ToFloat().x / screenSize.ToFloat().y; }

Mat4 Camera::GetForwardProjection() const {
  if (!isOrthographic) return Mat4::Perspective(fieldOfView, GetAspect(), nearClip, farClip);
  const Vec2 half(orthographicSize * GetAspect(), orthographicSize);
  return Mat4::Orthographic(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Mat4 Camera::GetProjectionMatrix() const { return GetForwardProjection() * kFlipZ; }

View Camera::GetView() const {
  return {GetTransform()->GetLocalToWorld(), GetForwardProjection(), cullingMask};
}

Vec3 Camera::WorldToViewport(Vec3 point) const {
  const Transform& pose = *GetTransform();
  const Vec4 clip = GetForwardProjection() * Vec4(pose.InverseTransformPoint(point), 1.0f);
  // In perspective, a point in the camera's own plane has a w of 0 and lands in the middle, at
  // 0.5.
  const Vec2 centered = clip.w != 0.0f ? clip.XY() / clip.w : Vec2();
  return Vec3((centered + Vec2::One()) * 0.5f, Dot(point - pose.GetPosition(), pose.GetForward()));
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
  const Mat4 projection = GetForwardProjection();
  const float ahead = point.z / GetTransform()->GetLossyScale().z;
  // Perspective divides by the depth, so this multiplies it back: x 0.75 at depth 6 gives 0.5 * 6
  // = 3, and an At(0, 0) of 1.5 makes that 2 sideways.
  const Vec2 clip = (point.XY() * 2.0f - Vec2::One()) * (isOrthographic ? 1.0f : ahead);
  return GetTransform()->TransformPoint(
      {clip.x / projection.At(0, 0), clip.y / projection.At(1, 1), ahead});
}

Vec3 Camera::WorldToScreen(Vec3 point) const {
  return Scale(WorldToViewport(point), Vec3(screenSize.ToFloat(), 1.0f));
}

Ray Camera::ViewportToRay(Vec2 point) const {
  const float scale = GetTransform()->GetLossyScale().z;
  // ViewportToWorld divides the depth by this scale, so multiplying here puts the start on the
  // near plane.
  const Vec3 start = ViewportToWorld(Vec3(point, nearClip * scale));
  return {start, ViewportToWorld(Vec3(point, farClip * scale)) - start};
}

Ray Camera::ScreenToRay(Vec2 point) const { return ViewportToRay(ScreenToViewport(point)); }

}  // namespace vp
