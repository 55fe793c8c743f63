#pragma once

#include "engine/math/curve.h"
#include "engine/scene/transform.h"

namespace vp {

class LineRenderer;

/// A wavy beam from its root to its end, drawn as a line whose points it rewrites in place.
class LaserSystem final : public Component {
 public:
  Ref<LineRenderer> _lineRenderer;
  Ref<Transform> _root;  ///< Where the beam starts.
  Ref<Transform> _end;
  int _divisionsPerUnit = 2;  ///< points per metre
  int _maxDivisions = 50;
  Curve _widthCurve = Curve::Constant(0.0f, 1.0f, 0.2f);
  float _amplitude = 0.5f;  ///< metres
  float _frequency = 0.5f;  ///< radians per second
  float _scale = 0.5f;      ///< radians per point

  Ref<Transform> GetRoot() const { return _root; }
  void SetEndPosition(Vec3 position) { _end->SetPosition(position); }
  /// The interior points are L / n apart for n points, so the last stretch is twice as long.
  void UpdateLaser();

 private:
  VP_DESCRIBED(LaserSystem);

  void WhenWoken() override;
};

}  // namespace vp
