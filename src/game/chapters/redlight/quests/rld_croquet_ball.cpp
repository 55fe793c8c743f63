/*
 * Starts a timed routine whenever its object is grabbed, and drops the object when the time is up.
 */
#include "game/chapters/redlight/quests/rld_croquet_ball.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(RLDCroquetBall, BaseLoopingSequence) { VP_FIELDS(vpO); }

void RLDCroquetBall::WhenStarted() {
  // Without an object nothing is subscribed, so the routine never starts and can use `vpO`
  // unchecked.
  if (vpO) vpO->onBecomeGrabbed.Add(*this, &RLDCroquetBall::OnGrabbed);
}

void RLDCroquetBall::WhenDisabled() {
  if (vpO) vpO->onBecomeGrabbed.Clear();
}

void RLDCroquetBall::OnGrabbed() { GlobalCoroutineContainer::AddThread(C_DropAfterHold(), this); }

Routine RLDCroquetBall::C_DropAfterHold() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHoldSeconds, this);
  vpO->DropMe();
}

}  // namespace vp
