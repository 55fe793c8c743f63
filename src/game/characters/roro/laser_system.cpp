/*
 * Redraws a beam between two transforms whenever UpdateLaser is called, with the line's width set
 * once on waking.
 */
#include "game/characters/roro/laser_system.h"

#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(LaserSystem, Component) {
  VP_FIELDS(_lineRenderer, _root, _end, _divisionsPerUnit, _maxDivisions, _widthCurve, _amplitude,
            _frequency, _scale);
  VP_OPERATIONS(UpdateLaser);
}

void LaserSystem::WhenWoken() {
  // Set once: copying the curve at every rebuild would allocate in every frame of a zap.
  _lineRenderer->widthCurve = _widthCurve;
  // At least two points, one for each end; UpdateLaser keeps the same floor so that its clamp
  // range stays valid.
  _lineRenderer->SetPositionCount(std::max(_maxDivisions, 2));
}

void LaserSystem::UpdateLaser() {
  const Vec3 root = _root->GetPosition();
  const Vec3 end = _end->GetPosition();
  const Vec3 along = end - root;
  const float length = along.Length();
  const Vec3 direction = along.Normalized();
  // At 2 points per metre, 3.2 m gives 6 + 1 = 7 points. A beam of zero length gets 2, which skips
  // the loop below.
  const int count =
      Math::Clamp(static_cast<int>(length * static_cast<float>(_divisionsPerUnit)) + 1, 2,
                  std::max(_maxDivisions, 2));
  const float spacing = length / static_cast<float>(count);
  const float now = Time::Now();
  LineRenderer& line = *_lineRenderer;
  line.SetPositionCount(count);
  line.SetPosition(0, root);
  line.SetPosition(count - 1, end);
  for (int i = 1; i < count - 1; ++i) {
    // The phase advances by point index, not by metres. The two ends stay out of the wave and so
    // remain attached.
    const float wave = std::sin(_frequency * now + _scale * static_cast<float>(i)) * _amplitude;
    line.SetPosition(i, root + Vec3::Up() * wave + direction * (spacing * static_cast<float>(i)));
  }
}

}  // namespace vp
