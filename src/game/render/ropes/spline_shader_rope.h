#pragma once

#include <array>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class MeshRenderer;

/// A rope, cable or hose that its shader bends along a Hermite spline through some scene objects.
class SplineShaderRope final : public Component {
 public:
  static constexpr int kMaxControlPoints = 6;

  std::vector<Ref<SceneObject>> controlPoints;  ///< At least two; only the first six count.
  Ref<MeshRenderer> splineMat;
  /// The end tangent also holds for the last point but one.
  bool useCustomTangents = false;
  Vec3 customBeginningTangent;
  Vec3 customEndTangent;
  bool autoUpdate = true;  ///< It ticks after each frame in which a point or a tangent changed.
  Ref<Material> MaterialInstance;

  Ref<MeshRenderer> GetRopeR() const { return splineMat; }
  void RefreshControlPoints();
  /// In the world, as of the last refresh. `normT` runs from 0 to 1 over the whole rope.
  Vec3 GetSplinePointAtT(float normT) const;
  /// Refreshes the spline and hands it to the shader.
  void Tick();

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(SplineShaderRope);

  void WhenStarted() override;
  void AfterFrame() override;
  int GetPointCount() const;
  Vec3 GetPoint(int index) const;
  Vec3 GetTangent(int index) const;

  float initialSize = 0.0f;  // the radius for each unit of the renderer's scale
  std::array<Vec4, kMaxControlPoints> points;
  std::array<Vec4, kMaxControlPoints> tangents;
  std::array<Vec4, kMaxControlPoints> rotations;
  // Unlike any real tangent, so that the first check finds a change.
  Vec3 lastCBT{-999.0f, 0.0f, 123.0f};
  Vec3 lastCET{-999.0f, 0.0f, 123.0f};
};

}  // namespace vp
