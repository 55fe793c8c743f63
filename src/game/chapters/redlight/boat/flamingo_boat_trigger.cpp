/*
 * Answers the mech's approach with an animation and a delayed honk. The trigger's enter event
 * leads to OnMechApproach, which applies the pause between honks and then hands over to C_Honk.
 */
#include "game/chapters/redlight/boat/flamingo_boat_trigger.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(FlamingoBoatTrigger, Component) {
  VP_FIELDS(_trigger, _flamingoAnimator, _honkSfx, _honkSfxDelay);
  VP_OPERATIONS(OnMechApproach);
}

namespace {

constexpr NameHash DoHonkTriggerId = "DoBark";

}  // namespace

void FlamingoBoatTrigger::WhenWoken() {
  if (_trigger) _trigger->OnPlayerEnter.Add(*this, &FlamingoBoatTrigger::OnMechApproach);
}

void FlamingoBoatTrigger::WhenDestroyed() {
  if (_trigger) _trigger->OnPlayerEnter.Clear();
}

void FlamingoBoatTrigger::OnMechApproach() {
  const float now = VPTimeInfo::Now();
  // The last honk starts at the lowest float, so the first approach passes. After a honk at 5 s,
  // approaches are ignored until 15 s.
  if (now < _lastHonkTime + _timeBetweenHonks) return;
  // Stamped before the sound's delay, so a second entry during that delay is ignored too.
  _lastHonkTime = now;
  GlobalCoroutineContainer::AddThread(C_Honk(), this);
}

Routine FlamingoBoatTrigger::C_Honk() {
  if (_flamingoAnimator) _flamingoAnimator->SetTrigger(DoHonkTriggerId);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(_honkSfxDelay, this);
  if (_honkSfx) _honkSfx->PlayOnSelf();
}

}  // namespace vp
