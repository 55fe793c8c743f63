#pragma once

#include "engine/math/curve.h"
#include "engine/math/gradient.h"
#include "engine/render/renderer.h"

namespace vp {

/// A strip through points that always faces the viewer. Width and colour run from 0 at the first
/// point to 1 at the last, by distance; so does the texture's x.
class RibbonRenderer : public Renderer {
 public:
  /// Metres, whatever the object's scale.
  float widthMultiplier = 1.0f;
  /// 1 throughout when it has no keys.
  Curve widthCurve;
  Gradient colorGradient;

  /// Makes the width run straight from one end to the other.
  void SetWidths(float start, float end);

  /// Each keeps the keys between the ends.
  void SetStartColor(Color color);
  void SetEndColor(Color color);

  /// The strip as it was last drawn, facing the viewer of that frame, in world space.
  void BakeMesh(Mesh& mesh) const;

 protected:
  RibbonRenderer();

  /// Appends its points, in world space.
  virtual void GatherPoints(std::vector<Vec3>& points) const = 0;

 private:
  VP_DESCRIBED(RibbonRenderer);

  float GetWidthAt(float fraction) const;
  void RebuildMesh(const View& view) override;
  void BuildStrip(Vec3 eye, MeshData& strip) const;

  Vec3 lastEye;  // where the last view that drew it stood
  // What the mesh holds, so that a strip at rest is not uploaded again.
  std::vector<Vec3> builtPositions;
  std::vector<Color> builtColors;
};

class LineRenderer final : public RibbonRenderer {
 public:
  /// Otherwise the positions are local.
  bool useWorldSpace = true;
  bool loop = false;

  int GetPositionCount() const { return static_cast<int>(positions.size()); }
  /// New points are at the origin.
  void SetPositionCount(int count);
  /// Both throw when out of range.
  Vec3 GetPosition(int index) const { return positions.at(index); }
  void SetPosition(int index, Vec3 position) { positions.at(index) = position; }
  const std::vector<Vec3>& GetPositions() const { return positions; }
  /// Also sets the count.
  void SetPositions(std::vector<Vec3> newPositions) { positions = std::move(newPositions); }

 private:
  VP_DESCRIBED(LineRenderer);

  void GatherPoints(std::vector<Vec3>& points) const override;

  std::vector<Vec3> positions{Vec3::Zero(), Vec3::Forward()};
};

/// A ribbon along the way that its object went. It starts at the object.
class TrailRenderer final : public RibbonRenderer {
 public:
  float time = 5.0f;               ///< Seconds that a point lasts.
  float minVertexDistance = 0.1f;  ///< Metres between points.
  bool emitting = true;

  int GetPositionCount() const { return static_cast<int>(samples.size()); }
  /// In world space, oldest first. Both throw when out of range.
  Vec3 GetPosition(int index) const { return samples.at(index).position; }
  void SetPosition(int index, Vec3 position) { samples.at(index).position = position; }
  void AddPosition(Vec3 position);
  void Clear() { samples.clear(); }

 private:
  VP_DESCRIBED(TrailRenderer);

  struct Sample {
    Vec3 position;
    float birthTime;
  };

  void WhenWoken() override;
  void AfterFrame() override;
  void GatherPoints(std::vector<Vec3>& points) const override;
  /// Room for a point a frame of that length, each living `time` seconds.
  size_t CountLiving(float frame) const;

  std::vector<Sample> samples;
};

}  // namespace vp
