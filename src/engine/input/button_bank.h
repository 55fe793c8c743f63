#pragma once

#include <bitset>

#include "engine/base/enum.h"

namespace vp {

/// Buttons that a device changes at any time and the game reads once a frame. A press and release
/// between two frames still shows as held for one frame, so no tap is lost.
template <class Button, int kCount>
class ButtonBank {
 public:
  void Set(Button button, bool isDown) {
    if (!IsKnown(button)) return;
    live[ToInt(button)] = isDown;
    if (isDown) wentDown[ToInt(button)] = true;
  }

  void ReleaseAll() { live = wentDown = {}; }

  void BeginFrame() {
    previous = current;
    current = live | wentDown;
    wentDown = {};
  }

  bool IsHeld(Button button) const { return Test(current, button); }
  bool WasPressed(Button button) const { return Test(current, button) && !Test(previous, button); }
  bool WasReleased(Button button) const { return !Test(current, button) && Test(previous, button); }

 private:
  using Bits = std::bitset<kCount>;

  static bool IsKnown(Button button) { return ToInt(button) >= 0 && ToInt(button) < kCount; }
  static bool Test(const Bits& bits, Button button) {
    return IsKnown(button) && bits[ToInt(button)];
  }

  Bits live;
  Bits wentDown;
  Bits current;
  Bits previous;
};

}  // namespace vp
