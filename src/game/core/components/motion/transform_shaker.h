#pragma once

#include "engine/scene/component.h"
#include "game/core/math/shaker.h"

namespace vp {

/// Shakes its object about a local rest pose.
class TransformShaker final : public Component {
 public:
  bool usePosition = true;
  bool useRotation = true;
  bool useScale = false;
  Shaker position;
  Shaker rotation;
  Shaker scale;

  /// Makes the present pose the rest pose.
  void SetInitialValues();
  /// Back to rest, with new shakes to come.
  void DoReset();

 private:
  VP_DESCRIBED(TransformShaker);

  void WhenWoken() override;
  void EveryFrame() override;

  Vec3 initialPosition;
  Quat initialRotation;
  Vec3 initialScale = Vec3::One();
};

}  // namespace vp
