#pragma once

#include "game/shell/input/drivers/joystick_flick_detector.h"
#include "game/shell/input/drivers/vr_driver.h"

namespace vp::PlatformInput::VrDriver {

/// The place for headsets with touchpad wands, which the game does not support: it answers as the
/// null driver does.
class DesktopVrDriver final : public NullDriver {
 public:
  DesktopVrDriver(Ref<Transform> /*leftHand*/, Ref<Transform> /*rightHand*/, VrVPInput& /*input*/) {
  }
};

/// The state of a swipe across a wand's touchpad. With no touchpad to read, it never sees one.
class TouchpadFlickDetector {
 public:
  /// The driver must outlive the detector.
  TouchpadFlickDetector(DesktopVrDriver& driver, VPInput::Hand hand) : driver(driver), hand(hand) {}

  void Tick() {}

  Util::FlickDirection LastDirection = Util::FlickDirection::None;
  Vec2 dragVec;
  Vec2 dragVelocity;
  Vec2 startPosition;
  Vec2 endPosition;
  bool trackingSwipe = false;
  bool checkSwipe = false;
  bool touchWasDown = false;
  float mSwipeStartTime = 0.0f;
  DesktopVrDriver& driver;
  VPInput::Hand hand;
  float mAngleRange = 0.0f;
  float mMinSwipeDist = 0.0f;
  float mMinVelocity = 0.0f;
  Vec2 mXAxis = Vec2::Right();
  Vec2 mYAxis = Vec2::Up();
};

namespace Util {

/// Its counterpart for drags, which keeps no state.
class TouchpadDragDetector {};

}  // namespace Util
}  // namespace vp::PlatformInput::VrDriver
