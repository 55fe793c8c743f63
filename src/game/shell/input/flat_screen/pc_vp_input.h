#pragma once

#include <vector>

#include "engine/input/key.h"
#include "engine/scene/time.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"

namespace vp {

/// Input from the keyboard and the mouse. The movement keys are the left stick and the mouse is the
/// right one. An intent may have several keys, any of which holds it; the mouse buttons are the
/// triggers, pulled all the way while held. There are no haptics.
class PcVPInput final : public FlatScreenInput {
 public:
  using Keys = std::vector<Key>;

  /// Degrees that a view turns or tilts for each unit of the right stick that the mouse gives (a
  /// tenth of a pixel's travel): 1/16 of a degree a pixel, in every view at a desk, at any frame
  /// rate. Game time slowed down slows it alike.
  static constexpr float kLookDegrees = 0.625f;
  /// The turn or tilt, in degrees, for the part of this frame's mouse movement given.
  static Vec2 GetLookDegrees(Vec2 look) { return look * (kLookDegrees * Time::GetScale()); }

  bool Get2DButtonDown(Intent2D intent) override;
  bool Get2DButton(Intent2D intent) override;
  bool Get2DButtonUp(Intent2D intent) override;

  /// A key as hints name it: "Left click", "Shift", "Q".
  static std::string NameOfKey(Key key);

  std::string NameOf(Intent action, Hand hand) const override;
  std::string NameOf(Intent2D intent) const override;
  std::string NamesOf(Intent action, Hand hand) const override;
  std::string NameOfLetGo() const override;
  std::string NameOfCarriedUse() const override;
  std::string_view MoveControls() const override { return "WASD"; }
  std::string_view LookControls() const override { return "Mouse"; }
  std::string_view ThrottleControls() const override { return "W/S"; }
  std::string_view SideStepControls() const override { return "A/D"; }
  std::string_view PushUpControls(Hand hand) const override {
    return hand == Hand::right ? "Mouse up" : "W";
  }
  std::string_view PullDownControls(Hand hand) const override {
    return hand == Hand::right ? "Mouse down" : "S";
  }
  std::string_view PullAndPushControls(Hand hand) const override {
    return hand == Hand::right ? "Mouse down/up" : "S/W";
  }

 private:
  VP_DESCRIBED(PcVPInput);

  void OnSetSingleton() override;
  bool Internal_GetButtonDown(Intent action, Hand hand) override;
  bool Internal_GetButtonUp(Intent action, Hand hand) override;
  bool Internal_GetButton(Intent action, Hand hand) override;
  float Internal_GetTrigger(Hand hand) override;
  float Internal_GetGripTrigger(Hand) override { return 0.0f; }
  Vec2 Internal_GetTouchPos(Hand hand) override;
  /// The mouse is the right stick only while it moves, and a person pushes it up in strokes,
  /// lifting it between them: a push holds the stick up through the pause before the next stroke.
  bool Internal_IsTouchHeldUp(Hand hand, float threshold) override;
  Vec2 Internal_GetTouchpadVelocity(Hand hand) override;
  void Internal_TriggerHaptic(float, Hand, HapticsPriority) override {}

  /// The keys of a hand's intent, or of a flat-screen intent; empty when it has none.
  const Keys& KeysOf(Intent action, Hand hand) const;
  const Keys& KeysOf(Intent2D intent) const;

  std::map<Intent, Keys> _keyMappingsLeft;
  std::map<Intent, Keys> _keyMappingsRight;
  std::map<Intent2D, Keys> _keyMappings;
  float _lastPushUp = -Math::kInfinity;  // when the mouse last went up at a stroke's pace
};

}  // namespace vp
