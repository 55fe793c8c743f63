/*
 * Each time the hold time runs out, the listed objects are hidden and the next one is switched on.
 */
#include "game/core/components/visuals/frame_by_frame_animation.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(FrameByFrameAnimation, Component) {
  VP_FIELDS(frames, holdTime);
  VP_OPERATIONS(UpdateHoldTime);
}

void FrameByFrameAnimation::WhenWoken() { HideAll(); }

void FrameByFrameAnimation::EveryFrame() {
  if (frames.empty()) return;
  t += Time::Delta();
  if (t <= holdTime) return;

  t = 0.0f;
  HideAll();
  // The index was wrapped by the old list's size: 5 left over from eight pages is out of range for
  // three.
  if (frameIndex >= frames.size()) frameIndex = 0;
  const Ref<SceneObject> next = frames[frameIndex];
  frameIndex = (frameIndex + 1) % frames.size();
  next->SetActive(true);
}

void FrameByFrameAnimation::HideAll() {
  for (Ref<SceneObject> frame : frames) {
    if (frame && frame->IsActiveSelf()) frame->SetActive(false);
  }
}

}  // namespace vp
