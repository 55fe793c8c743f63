/*
 * Turns the trigger input of the holding hand into button events: GrabUpdate compares it with the
 * threshold, and Drop zeroes it and releases a button that is still down.
 */
#include "game/objects/grabbing/grab_handle.h"

#include "engine/scene/prelude.h"
#include "game/objects/grabbing/grabber.h"

namespace vp {

VP_DESCRIBE(GrabHandle, Component) {
  VP_FIELDS(OnButtonPress, OnGrabUpdate, OnButtonRelease, buttonActiveThreshold, toggle, radius,
            alignRotationOnGrab, hands, TwoHandedGripOnly);
}

void GrabHandle::Grab(IGrabber& newGrabber) {
  GrabUpdate();
  grabber = newGrabber;
  occupied = true;
}

void GrabHandle::Drop(IGrabber& droppingGrabber) {
  gripStrength = 0.0f;
  triggerInput = 0.0f;
  // If another grabber has taken the handle since, it stays occupied.
  if (grabber.Get() == &droppingGrabber) occupied = false;
  ReleaseButton();
}

void GrabHandle::GrabUpdate() {
  OnGrabUpdate.Raise();
  if (triggerInput <= buttonActiveThreshold) return ReleaseButton();
  if (!pressed || toggle) OnButtonPress.Raise();
  pressed = true;
}

void GrabHandle::ReleaseButton() {
  if (!pressed) return;
  // Raised before the flag is cleared, so listeners still see pressed as true.
  OnButtonRelease.Raise();
  pressed = false;
}

}  // namespace vp
