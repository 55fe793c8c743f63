#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/math/color.h"
#include "engine/ui/font_style.h"

namespace vp {

/// A character of a text, with the looks that the tags around it give.
struct StyledCharacter {
  char32_t code = 0;
  FontStyle style = FontStyle::Normal;
  std::optional<Color> color;  ///< None for the text's own.
  size_t sourceBegin = 0;      ///< Its bytes in the source text.
  size_t sourceEnd = 0;
};

/// Decodes UTF-8, in which a broken byte becomes U+FFFD. With `readTags` it also reads `<b>`,
/// `<i>`,
/// `<u>`, `<s>`, `<br>` and `<color=...>` (#RGB, #RRGGBB, #RRGGBBAA or a name) and their closing
/// tags. Anything else in angle brackets is ordinary text.
std::vector<StyledCharacter> ParseRichText(std::string_view text, FontStyle style, bool readTags);
/// The same, handing each character to `visit` in turn rather than listing them.
void ParseRichText(std::string_view text, FontStyle style, bool readTags,
                   FunctionRef<void(const StyledCharacter&)> visit);

}  // namespace vp
