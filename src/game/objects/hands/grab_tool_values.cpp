/*
 * Copies the component's described fields into static members of its class, where code without a
 * reference to the component can read them.
 */
#include "game/objects/hands/grab_tool_values.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(GrabToolValues, Component) {
  VP_FIELDS(ringCurve, ringPositionCurve, StrongSnapFinishDur, StrongSnapFinishCurve,
            WeakSnapFinishDur, WeakSnapFinishCurve, ResnapFinishCurve, QuickResnapDur,
            SlowResnapDur, PostSnapHoldDur);
}

// Until this runs the durations read 0, and a second instance would overwrite the values of the
// first.
void GrabToolValues::WhenStarted() {
  fxCurve = ringCurve;
  ringPosCurve = ringPositionCurve;
  strongSnapFinishDur = StrongSnapFinishDur;
  strongSnapFinishCurve = StrongSnapFinishCurve;
  weakSnapFinishDur = WeakSnapFinishDur;
  weakSnapFinishCurve = WeakSnapFinishCurve;
  resnapFinishCurve = ResnapFinishCurve;
  quickResnapDur = QuickResnapDur;
  slowResnapDur = SlowResnapDur;
  postSnapHoldDur = PostSnapHoldDur;
}

}  // namespace vp
