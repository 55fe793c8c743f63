/*
 * Moves a timer towards _goalTime while hovered and back to zero afterwards, and hands the
 * fraction to subclasses that turn it into a position, rotation or scale. One coroutine serves
 * both directions: SetHover turns it round while it runs, and starts it only if it has ended.
 */
#include "game/shell/menus/effects/animated_hover_effects.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(BaseAnimatedHoverEffect, Component) { VP_FIELDS(_onHoverTime, _unhoverTime); }

void BaseAnimatedHoverEffect::Init() {
  _goalTime = _onHoverTime;
  UpdateAnimation(0.0f, _isHovered);
}

void BaseAnimatedHoverEffect::SetHover(bool isHovered) {
  if (isHovered == _isHovered) return;
  const float progress = GetProgress();
  _isHovered = isHovered;
  _direction = isHovered ? 1 : -1;
  _goalTime = isHovered ? _onHoverTime : _unhoverTime;
  // Keeps the progress when the goal time changes: leaving 0.15 s into a 0.3 s hover is 0.5, so
  // the timer becomes 0.1 of the 0.2 s way back.
  _timer = progress * _goalTime;
  if (!animation.IsActive()) animation = GlobalCoroutineContainer::AddThread(C_Animate(), this);
}

float BaseAnimatedHoverEffect::GetProgress() const {
  if (_goalTime > 0.0f) return _timer / _goalTime;
  // A goal time of zero has no fraction, so the effect jumps to its end.
  return _isHovered ? 1.0f : 0.0f;
}

Routine BaseAnimatedHoverEffect::C_Animate() {
  float t;
  do {
    t = GetProgress();
    _timer += Time::Delta() * _direction;
    UpdateAnimation(t, _isHovered);
    co_yield Wait::NextFrame();
  } while (_isHovered ? t < 1.0f : t > 0.0f);
  // The timer has moved once more since the last t was read, so it is brought back in range for
  // the next turn to start from exactly 0 or 1.
  _timer = Math::Clamp(_timer, 0.0f, _goalTime);
}

void BaseAnimatedHoverEffect::WhenDisabled() {
  animation.StopIfActive();
  _isHovered = false;
}

VP_DESCRIBE(PositionOffsetHoverEffect, BaseAnimatedHoverEffect) {
  VP_FIELDS(_offsetRoot, _hoverOffset);
}

void PositionOffsetHoverEffect::UpdateAnimation(float t, bool /*isHovered*/) {
  _offsetRoot->SetLocalPosition(Lerp(Vec3::Zero(), _hoverOffset, t));
}

VP_DESCRIBE(RotationOffsetHoverEffect, BaseAnimatedHoverEffect) {
  VP_FIELDS(_rotationRoot, _rotationOffsetEuler);
}

void RotationOffsetHoverEffect::UpdateAnimation(float t, bool /*isHovered*/) {
  _rotationRoot->SetLocalRotation(Lerp(Quat::Identity(), Quat::Euler(_rotationOffsetEuler), t));
}

VP_DESCRIBE(ScaleHoverEffect, BaseAnimatedHoverEffect) {
  VP_FIELDS(_scaleOrigin, _defaultScale, _hoverScale);
}

void ScaleHoverEffect::UpdateAnimation(float t, bool /*isHovered*/) {
  _scaleOrigin->SetLocalScale(Lerp(_defaultScale, _hoverScale, t));
}

}  // namespace vp::Vennport::Menus
