/*
 * Derives the local position from the clock alone, so no state is kept; sideways it swings half as
 * fast and twice as far as vertically.
 */
#include "game/tools/puppet/sock_puppet_tutorial_graphic.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SockPuppetTutorialGraphic, Component) { VP_FIELDS(_oscillateSpeed, magnitude); }

void SockPuppetTutorialGraphic::EveryFrame() {
  const float phase = Time::Now() * _oscillateSpeed;
  GetTransform()->SetLocalPosition(Vec3(Math::Cos(phase / 2.0f), Math::Sin(phase) / 2.0f, 0.0f) *
                                   magnitude);
}

}  // namespace vp
