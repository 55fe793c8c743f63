/*
 * Gives keys and mouse buttons one shared enum, so a single value can name either. The values run
 * without a gap from None at 0, and the count derived from the last of them covers them all, None
 * included.
 */
#pragma once

#include "engine/base/enum.h"

namespace vp {

/// A key, by its place on a US keyboard, or a mouse button.
// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote,
  Comma, Period, Slash,
  // MouseMiddle has to stay last, since kKeyCount is its value plus one.
  MouseLeft, MouseRight, MouseMiddle,
};
// Repeats the enumerators by hand, so a key added above has to be added here too.
VP_ENUM(Key, None,
        A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
        F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
        Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
        Up, Down, Left, Right,
        LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
        Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote,
        Comma, Period, Slash,
        MouseLeft, MouseRight, MouseMiddle);
// clang-format on

inline constexpr int kKeyCount = ToInt(Key::MouseMiddle) + 1;

}  // namespace vp
