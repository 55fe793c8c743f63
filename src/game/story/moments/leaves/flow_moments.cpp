/*
 * Paces a sequence and ties it to the shell around the story: delays, stops, events, view
 * transitions, ability restrictions and milestone loads. A step holds the sequence up by yielding
 * a delay or another routine. One that merely makes its call and returns, like the stop or the
 * milestone load, lets the sequence go on without waiting for consequences.
 */
#include "game/story/moments/leaves/flow_moments.h"

#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/queue/transition_executable.h"
#include "game/shell/restrictions/restriction_controller.h"

namespace vp {

VP_DESCRIBE(DelaySequenceMoment, BaseSequenceMoment) { VP_FIELDS(_delayTime); }

Routine DelaySequenceMoment::C_RunMoment() { co_yield Delay(_delayTime); }

VP_DESCRIBE(RandomDelaySequenceMoment, BaseSequenceMoment) { VP_FIELDS(_delayRange); }

Routine RandomDelaySequenceMoment::C_RunMoment() {
  // Drawn at each run, so a delay inside a loop varies from round to round.
  co_yield Delay(ZoExtensions::GetRandomBetween(_delayRange));
}

VP_DESCRIBE(StopSequenceMoment, BaseSequenceMoment) { VP_FIELDS(_momentToStop); }

Routine StopSequenceMoment::C_RunMoment() {
  _momentToStop->StopMoment();
  co_return;
}

VP_DESCRIBE(OvelEventSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_predelay, _postDelay, _event);
}

Routine OvelEventSequenceMoment::C_RunMoment() {
  // Delays of zero are skipped, not yielded, so with both at zero the event is raised without any
  // wait.
  if (_predelay > 0.0f) co_yield Delay(_predelay);
  _event.Raise();
  if (_postDelay > 0.0f) co_yield Delay(_postDelay);
}

VP_DESCRIBE(TransitionSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_style, _args, _isTransitionOut);
}

Routine TransitionSequenceMoment::C_RunMoment() {
  const TransitionExecutable transition(_style, _args, _isTransitionOut);
  // The transition runs on the global container; this moment just waits for it there.
  co_yield GlobalCoroutineContainer::AddGlobalThread(transition.C_Execute());
}

VP_DESCRIBE(SetRestrictionSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_controller, _abilities, _areRestricted);
  // Lets the change be made directly, without running the moment as part of a sequence.
  VP_OPERATIONS(DoMoment);
}

Routine SetRestrictionSequenceMoment::C_RunMoment() {
  DoMoment();
  co_return;
}

void SetRestrictionSequenceMoment::DoMoment() {
  if (_areRestricted) {
    _controller->SetRestrictions(_abilities);
  } else {
    _controller->RemoveRestrictions(_abilities);
  }
}

VP_DESCRIBE(LoadMilestoneSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_loadMilestoneAction, _onTransitionOut);
}

Routine LoadMilestoneSequenceMoment::C_RunMoment() {
  // The callback can come after this routine has ended and the moment is gone, hence the test
  // before the event is raised.
  _loadMilestoneAction->LoadMilestone([self = Ref<LoadMilestoneSequenceMoment>(this)] {
    if (self) self->_onTransitionOut.Raise();
  });
  co_return;
}

}  // namespace vp
