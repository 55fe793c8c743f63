#pragma once

#include "engine/scene/transform.h"
#include "game/shell/menus/effects/hover_effects.h"

namespace vp::Vennport::Menus {

/// A highlight that eases in and out, and turns round without a jump.
class BaseAnimatedHoverEffect : public BaseHoverEffectBehaviour {
 public:
  void Init() override;
  void SetHover(bool isHovered) override;

 protected:
  /// `t` runs from 0, at rest, to 1, and may overshoot either.
  virtual void UpdateAnimation(float t, bool isHovered) = 0;

 private:
  VP_DESCRIBED(BaseAnimatedHoverEffect);

  void WhenDisabled() override;
  float GetProgress() const;
  Routine C_Animate();

  // Seconds.
  float _onHoverTime = 0.3f;
  float _unhoverTime = 0.2f;
  float _goalTime = 0.0f;
  float _timer = 0.0f;

  int _direction = 1;
  bool _isHovered = false;
  RoutineHandle animation;
};

class PositionOffsetHoverEffect final : public BaseAnimatedHoverEffect {
  VP_DESCRIBED(PositionOffsetHoverEffect);

  void UpdateAnimation(float t, bool isHovered) override;

  Ref<Transform> _offsetRoot;  // at rest on its parent's origin
  Vec3 _hoverOffset = Vec3::Forward();
};

class RotationOffsetHoverEffect final : public BaseAnimatedHoverEffect {
  VP_DESCRIBED(RotationOffsetHoverEffect);

  void UpdateAnimation(float t, bool isHovered) override;

  Ref<Transform> _rotationRoot;
  Vec3 _rotationOffsetEuler;  // degrees
};

class ScaleHoverEffect final : public BaseAnimatedHoverEffect {
  VP_DESCRIBED(ScaleHoverEffect);

  void UpdateAnimation(float t, bool isHovered) override;

  Ref<Transform> _scaleOrigin;
  Vec3 _defaultScale = Vec3::One();
  Vec3 _hoverScale{1.1f, 1.1f, 1.0f};
};

}  // namespace vp::Vennport::Menus
