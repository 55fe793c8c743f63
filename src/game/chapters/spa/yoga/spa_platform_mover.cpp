/*
 * Slides `platform` to this component's own position with a tween and can put it back where
 * Initialize found it, so Initialize has to run before ResetPosition.
 */
#include "game/chapters/spa/yoga/spa_platform_mover.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"

namespace vp {

VP_DESCRIBE(SpaPlatformMover, Component) {
  VP_FIELDS(platform);
  VP_OPERATIONS(Initialize, Move, ResetPosition);
  VP_READOUT("animated", self.IsAnimated());
}

void SpaPlatformMover::Initialize() {
  if (platform) initialPosition = platform->GetPosition();
}

void SpaPlatformMover::Move() {
  if (animated || !platform) return;
  animated = true;
  const Vec3 from = platform->GetPosition();
  ZoExtensions::zoTween(
      this,
      [this, from](float t) {
        // The target is read at each step, so the slide follows this component if it moves.
        platform->SetPosition(Lerp(from, GetTransform()->GetPosition(), t));
      },
      k_moveTime);
}

void SpaPlatformMover::ResetPosition() {
  if (platform) platform->SetPosition(initialPosition);
}

}  // namespace vp
