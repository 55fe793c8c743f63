/*
 * Counts frames or seconds while enabled, then applies setActive in each later frame; disabling
 * starts the count again.
 */
#include "game/core/components/timing/set_active_on_delay.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SetActiveOnDelay, Component) {
  VP_FIELDS(setActive, useFrames, frameDelay, secondsDelay, toActivate);
}

void SetActiveOnDelay::EveryFrame() {
  // With a frameDelay of 2, two frames only count and the third one acts.
  if (useFrames && frameCounter < frameDelay) {
    ++frameCounter;
  } else if (!useFrames && timer <= secondsDelay) {
    timer += Time::Delta();
  } else {
    toActivate->SetActive(setActive);
  }
}

void SetActiveOnDelay::WhenDisabled() {
  frameCounter = 0;
  timer = 0.0f;
}

}  // namespace vp
