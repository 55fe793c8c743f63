/*
 * Defines text styles as powers of two, so that 3 reads as bold and italic together.
 */
#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Bits that combine.
enum class FontStyle {
  Normal = 0,
  Bold = 1,
  Italic = 2,
  Underline = 4,
  UpperCase = 8,
  Strikethrough = 16,
};
VP_ENUM(FontStyle, Normal, Bold, Italic, Underline, UpperCase, Strikethrough);
VP_FLAGS(FontStyle);

}  // namespace vp
