#pragma once

#include <map>
#include <string>

#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"

namespace vp {

/// What the keyboard and the gamepad inputs share: no hand moves, and the head is the camera.
class FlatScreenInput : public VPInput, public IVP2DInput {
 public:
  /// The name of the control of an intent that hints name, as the player reads it: "Left click".
  /// Empty when it has none.
  virtual std::string NameOf(Intent action, Hand hand) const = 0;
  virtual std::string NameOf(Intent2D intent) const = 0;
  /// Every control of the intent, as "Left click/E"; by default the one that `NameOf` names.
  virtual std::string NamesOf(Intent action, Hand hand) const { return NameOf(action, hand); }
  /// That of `first`, or else of the other hand.
  std::string NameOfEitherHand(Intent action, Hand first = Hand::right) const;
  /// The right hand's grab that pulls no trigger: it lets go of what the hands hold still.
  virtual std::string NameOfLetGo() const { return NameOf(Intent::Grab, Hand::right); }
  /// The right hand's tool that does not also grab: it uses what the hand carries without
  /// dropping it.
  virtual std::string NameOfCarriedUse() const {
    return NameOf(Intent::PrimaryToolAction, Hand::right);
  }
  /// What walks, and what looks about.
  virtual std::string_view MoveControls() const = 0;
  virtual std::string_view LookControls() const = 0;
  /// What pushes a throttle on and pulls it back: the walk's forward and back.
  virtual std::string_view ThrottleControls() const = 0;
  /// What steps to the left and the right: the walk's sideways.
  virtual std::string_view SideStepControls() const = 0;
  /// What pushes a hand's touchpad up, as a tool's second use reads it: the mouse for the right
  /// hand, the walk's forward for the left.
  virtual std::string_view PushUpControls(Hand hand) const = 0;
  /// What pulls it down, and both ways in one name, down first.
  virtual std::string_view PullDownControls(Hand hand) const = 0;
  virtual std::string_view PullAndPushControls(Hand hand) const = 0;

  /// A menu at a desk lets the pointer go, to choose in it, and takes it back once it has closed;
  /// while it is free the mouse turns no view.
  static void FreeCursor(bool isFree);

 protected:
  /// Puts `test` to the control that `intent` is mapped to; false when there is none.
  template <class AnyIntent, class Control>
  static bool TestMapped(const std::map<AnyIntent, Control>& mappings, AnyIntent intent,
                         bool (*test)(Control)) {
    const auto mapping = mappings.find(intent);
    return mapping != mappings.end() && test(mapping->second);
  }

  static void TurnHeadsetRenderingOff();
  static void CaptureCursor();

 private:
  VP_DESCRIBED(FlatScreenInput);

  Vec3 Internal_GetVelocity(Hand) final { return Vec3::Zero(); }
  Vec3 Internal_GetFinessedVelocity(Hand) final { return Vec3::Zero(); }
  Vec3 Internal_GetAngularVelocity(Hand) final { return Vec3::Zero(); }
  Ref<Transform> Internal_GetHandTransform(Hand hand) final;
  VPTransform Internal_GetHeadTransformInTrackingSpace() final;
};

}  // namespace vp
