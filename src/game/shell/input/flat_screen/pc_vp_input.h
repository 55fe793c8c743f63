#pragma once

#include "engine/input/key.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"

namespace vp {

/// Input from the keyboard and the mouse. The movement keys are the left stick and the mouse is the
/// right one; there are no triggers and no haptics.
class PcVPInput final : public FlatScreenInput {
 public:
  bool Get2DButtonDown(Intent2D intent) override;
  bool Get2DButton(Intent2D intent) override;
  bool Get2DButtonUp(Intent2D intent) override;

 private:
  VP_DESCRIBED(PcVPInput);

  void OnSetSingleton() override;
  bool Internal_GetButtonDown(Intent action, Hand hand) override;
  bool Internal_GetButtonUp(Intent action, Hand hand) override;
  bool Internal_GetButton(Intent action, Hand hand) override;
  float Internal_GetTrigger(Hand) override { return 0.0f; }
  float Internal_GetGripTrigger(Hand) override { return 0.0f; }
  Vec2 Internal_GetTouchPos(Hand hand) override;
  Vec2 Internal_GetTouchpadVelocity(Hand hand) override;
  void Internal_TriggerHaptic(float, Hand, HapticsPriority) override {}

  bool TestKey(Intent action, Hand hand, bool (*test)(Key)) const;

  std::map<Intent, Key> _keyMappingsLeft;
  std::map<Intent, Key> _keyMappingsRight;
  std::map<Intent2D, Key> _keyMappings;
};

}  // namespace vp
