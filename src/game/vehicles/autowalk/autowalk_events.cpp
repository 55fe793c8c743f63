/*
 * Makes three small components reachable from scene events: one raises its own event, the others
 * pass a call on to the `AutowalkController`, dropping the success flag that its pause and resume
 * return.
 */
#include "game/vehicles/autowalk/autowalk_events.h"

#include "engine/scene/prelude.h"
#include "game/vehicles/autowalk/autowalk_controller.h"

namespace vp {

VP_DESCRIBE(OnEnterSegmentEvent, Component) {
  VP_FIELDS(_event);
  VP_OPERATIONS(OnEnterSegment);
}

VP_DESCRIBE(AutowalkNextBiomeEvent, Component) {
  VP_FIELDS(_controller);
  VP_OPERATIONS(ToNextBiome);
}

void AutowalkNextBiomeEvent::ToNextBiome() { _controller->ToNextBiome(); }

VP_DESCRIBE(AutowalkPauseEvent, Component) {
  VP_FIELDS(_controller);
  VP_OPERATIONS(Pause, Resume);
}

void AutowalkPauseEvent::Pause() { _controller->TryPause(); }

void AutowalkPauseEvent::Resume() { _controller->TryResume(); }

}  // namespace vp
