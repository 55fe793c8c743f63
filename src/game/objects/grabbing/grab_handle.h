#pragma once

#include "engine/scene/transform.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class IGrabber;

enum class HandAllow { left = 0, right = 1, both = 2 };
VP_ENUM(HandAllow, left, right, both);

constexpr bool Allows(HandAllow allowed, VPInput::Hand hand) {
  return allowed == HandAllow::both || ToInt(allowed) == ToInt(hand);
}

/// A preferred place to take hold of the `VPObject` above it, such as a lever's knob. While it is
/// held, the holding hand's trigger works it like a button.
class GrabHandle final : public Component {
 public:
  Event<> OnButtonPress;
  Event<> OnGrabUpdate;
  Event<> OnButtonRelease;
  float buttonActiveThreshold = 0.75f;
  bool toggle = false;  ///< Raises `OnButtonPress` again in every step of a press.
  float radius = 0.01f;
  bool alignRotationOnGrab = true;
  HandAllow hands = HandAllow::left;
  bool TwoHandedGripOnly = false;  ///< Offered only while a player's hand holds the object already.

  bool pressed = false;
  bool occupied = false;
  Ref<IGrabber> grabber;  ///< The last to take it.
  // 0..1, written by the object in each physics step.
  float gripStrength = 0.0f;
  float triggerInput = 0.0f;

  Vec3 GetPos() const { return GetTransform()->GetPosition(); }

  void Grab(IGrabber& newGrabber);
  void Drop(IGrabber& droppingGrabber);
  void GrabUpdate();

 private:
  VP_DESCRIBED(GrabHandle);

  void ReleaseButton();
};

}  // namespace vp
