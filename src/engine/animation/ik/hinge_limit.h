#pragma once

#include <optional>

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

/// Lets its bone turn about one axis only, within a range. Solvers obey it, enabled or not; by
/// itself it acts only on `Apply`. Angles are degrees from the local rotation that the bone woke
/// with.
class HingeLimit final : public Component {
 public:
  /// In the bone's own space.
  Vec3 axis = Vec3::Forward();
  /// The range may lie anywhere, such as 90..270. One of 360 or more lets the bone spin freely.
  float min = -45.0f;
  float max = 90.0f;

  /// Clamps the bone's rotation now.
  void Apply();

  /// How far a local rotation turns about the axis, within half a turn of the range's middle.
  float AngleOf(Quat localRotation);
  /// The local rotation at an angle, which is not clamped.
  Quat RotationAt(float degrees);
  bool SpinsFreely() const { return max - min >= 360.0f; }

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(HingeLimit);

  void WhenWoken() override { GetZeroRotation(); }
  Quat GetZeroRotation();

  std::optional<Quat> zeroRotation;
};

}  // namespace vp
